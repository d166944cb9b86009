#include "platform/portal/ColorSchemePortal.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <gtest/gtest.h>

#include <vector>

namespace {

// A stand-in for the desktop portal's settings on the test's own session bus.
class FakePortal : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public:
    QVariant scheme = 1u;

public slots:
    QDBusVariant Read(const QString &group, const QString &key)
    {
        if (group != QLatin1String("org.freedesktop.appearance") || key != QLatin1String("color-scheme"))
            return QDBusVariant(QVariant());
        // The portal wraps the value twice.
        return QDBusVariant(QVariant::fromValue(QDBusVariant(scheme)));
    }
};

void announce(QDBusConnection &bus, const QString &group, const QString &key, const QVariant &value)
{
    QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/portal/desktop"),
                                                     QStringLiteral("org.freedesktop.portal.Settings"),
                                                     QStringLiteral("SettingChanged"));
    signal << group << key << QVariant::fromValue(QDBusVariant(value));
    bus.send(signal);
}

TEST(ColorSchemePortal, ReadsThePortalNumber)
{
    const struct
    {
        QVariant value;
        std::optional<ColorScheme> scheme;
    } cases[] = {
        {0u, ColorScheme::noPreference}, {1u, ColorScheme::dark},   {2u, ColorScheme::light},
        {7u, ColorScheme::noPreference}, {QVariant::fromValue(QDBusVariant(1u)), ColorScheme::dark},
        {QStringLiteral("dark"), std::nullopt}, {QVariant(), std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ColorSchemePortal::fromPortal(c.value), c.scheme) << c.value.toString().toStdString();
}

TEST(ColorSchemePortal, FollowsThePortalOnTheSessionBus)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        GTEST_SKIP() << "no session bus (run under dbus-run-session)";

    {
        // No portal on the bus: the desktop does not say.
        ColorSchemePortal portal(bus);
        EXPECT_FALSE(portal.current());
    }

    FakePortal fake;
    ASSERT_TRUE(bus.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), &fake,
                                   QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));

    ColorSchemePortal portal(bus);
    EXPECT_EQ(portal.current(), ColorScheme::dark);
    fake.scheme = 2u;
    EXPECT_EQ(portal.current(), ColorScheme::light);

    std::vector<ColorScheme> seen;
    portal.setChangeHandler([&](ColorScheme scheme) { seen.push_back(scheme); });
    announce(bus, QStringLiteral("org.freedesktop.appearance"), QStringLiteral("accent-color"), 1u);
    announce(bus, QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("color-scheme"), 1u);
    announce(bus, QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"), 1u);
    announce(bus, QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"), 0u);
    for (int i = 0; i < 2000 && seen.size() < 2; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_EQ(seen, (std::vector<ColorScheme>{ColorScheme::dark, ColorScheme::noPreference}));

    bus.unregisterService(QStringLiteral("org.freedesktop.portal.Desktop"));
    bus.unregisterObject(QStringLiteral("/org/freedesktop/portal/desktop"));
}

} // namespace

#include "ColorSchemePortalTest.moc"
