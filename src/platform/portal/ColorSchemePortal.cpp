#include "platform/portal/ColorSchemePortal.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>

namespace {

const QString service = QStringLiteral("org.freedesktop.portal.Desktop");
const QString path = QStringLiteral("/org/freedesktop/portal/desktop");
const QString settings = QStringLiteral("org.freedesktop.portal.Settings");
const QString group = QStringLiteral("org.freedesktop.appearance");
const QString key = QStringLiteral("color-scheme");
// A portal that hangs must not hold the start-up for long.
constexpr int replyMs = 500;

QDBusMessage readCall()
{
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, settings, QStringLiteral("Read"));
    call << group << key;
    return call;
}

// Read answers a variant inside a variant; peel every layer.
QVariant unwrap(QVariant value)
{
    while (value.metaType() == QMetaType::fromType<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value;
}

} // namespace

ColorSchemePortal::ColorSchemePortal(QDBusConnection bus, QObject *parent)
    : QObject(parent)
    , m_bus(std::move(bus))
{
    // The slot's argument type must be known by name, or the connection is
    // refused without a word and no match rule reaches the bus.
    qRegisterMetaType<QDBusVariant>();
    // Matched on the portal's well-known name, the bus holds the rule for
    // whichever process owns that name, now or later.
    m_bus.connect(service, path, settings, QStringLiteral("SettingChanged"), this,
                  SLOT(settingChanged(QString, QString, QDBusVariant)));
    auto *arrivals = new QDBusServiceWatcher(service, m_bus, QDBusServiceWatcher::WatchForRegistration, this);
    connect(arrivals, &QDBusServiceWatcher::serviceRegistered, this, &ColorSchemePortal::readWhenItComes);
}

std::optional<ColorScheme> ColorSchemePortal::fromPortal(const QVariant &value)
{
    bool ok = false;
    const uint number = unwrap(value).toUInt(&ok);
    if (!ok)
        return std::nullopt;
    switch (number) {
    case 1:
        return ColorScheme::dark;
    case 2:
        return ColorScheme::light;
    default:
        return ColorScheme::noPreference;
    }
}

std::optional<ColorScheme> ColorSchemePortal::current()
{
    if (!m_bus.isConnected())
        return std::nullopt;
    const QDBusMessage reply = m_bus.call(readCall(), QDBus::Block, replyMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    return fromPortal(reply.arguments().constFirst());
}

void ColorSchemePortal::setChangeHandler(std::function<void(ColorScheme)> handler)
{
    m_handler = std::move(handler);
}

void ColorSchemePortal::settingChanged(const QString &changedGroup, const QString &changedKey,
                                       const QDBusVariant &value)
{
    if (changedGroup == group && changedKey == key)
        tell(QVariant::fromValue(value));
}

// A portal that starts (or starts again) announces no change: its value is
// read without waiting for it here.
void ColorSchemePortal::readWhenItComes()
{
    auto *reply = new QDBusPendingCallWatcher(m_bus.asyncCall(readCall(), replyMs), this);
    connect(reply, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *call) {
        call->deleteLater();
        const QDBusMessage message = call->reply();
        if (message.type() == QDBusMessage::ReplyMessage && !message.arguments().isEmpty())
            tell(message.arguments().constFirst());
    });
}

void ColorSchemePortal::tell(const QVariant &value)
{
    if (!m_handler)
        return;
    if (const std::optional<ColorScheme> scheme = fromPortal(value))
        m_handler(*scheme);
}
