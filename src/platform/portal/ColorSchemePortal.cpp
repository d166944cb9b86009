#include "platform/portal/ColorSchemePortal.h"

#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>

namespace {

const QString service = QStringLiteral("org.freedesktop.portal.Desktop");
const QString path = QStringLiteral("/org/freedesktop/portal/desktop");
const QString settings = QStringLiteral("org.freedesktop.portal.Settings");
const QString group = QStringLiteral("org.freedesktop.appearance");
const QString key = QStringLiteral("color-scheme");
// A portal that hangs must not hold the start-up for long.
constexpr int replyMs = 500;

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
    m_bus.connect(service, path, settings, QStringLiteral("SettingChanged"), this,
                  SLOT(settingChanged(QString, QString, QDBusVariant)));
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
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, settings, QStringLiteral("Read"));
    call << group << key;
    const QDBusMessage reply = m_bus.call(call, QDBus::Block, replyMs);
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
    if (changedGroup != group || changedKey != key || !m_handler)
        return;
    if (const std::optional<ColorScheme> scheme = fromPortal(QVariant::fromValue(value)))
        m_handler(*scheme);
}
