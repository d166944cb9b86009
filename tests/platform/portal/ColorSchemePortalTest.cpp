#include "platform/portal/ColorSchemePortal.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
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

// Runs the event loop until `done` holds; gives up after 10 s.
bool waitFor(const std::function<bool()> &done)
{
    const QDeadlineTimer limit(10000);
    while (!done()) {
        if (limit.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    }
    return true;
}

// The stand-in portal as a process of its own on the test's session bus,
// ended with the scope.
class StandIn
{
public:
    explicit StandIn(uint scheme)
    {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral(PORTAL_STAND_IN), {QString::number(scheme)});
        ready = waitFor([&] {
            m_output += m_process.readAllStandardOutput();
            return m_output.contains("ready\n") || m_process.state() == QProcess::NotRunning;
        }) && m_output.contains("ready\n");
    }
    ~StandIn() { stop(); }

    void announce(uint scheme) { m_process.write(QByteArray::number(scheme) + '\n'); }
    // Ends at the end of its input; killed if it does not.
    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished();
    }

    bool ready = false;

private:
    QProcess m_process;
    QByteArray m_output;
};

// The match rules the bus holds for the connection; absent when the bus does
// not tell (its statistics interface is off).
std::optional<QStringList> matchRulesOf(QDBusConnection &bus)
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus.Debug.Stats"), QStringLiteral("GetAllMatchRules"));
    const QDBusMessage reply = bus.call(call, QDBus::Block, 5000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    const auto rules = qdbus_cast<QMap<QString, QStringList>>(reply.arguments().constFirst());
    return rules.value(bus.baseService());
}

// Set in the fresh process that the case below runs its scenario in.
constexpr char freshProcess[] = "KORVANI_PORTAL_TEST_FRESH_PROCESS";
// Far longer than the scenario takes, whose every wait has its own bound.
constexpr int freshProcessBoundMs = 120000;

// The portal is a process of its own, as on a desktop: its signals reach
// Korvani only through a match rule held by the bus. It may come after
// Korvani, and it may end and come back.
void followAPortalThatComesAndGoes(QDBusConnection bus)
{
    std::vector<ColorScheme> seen;
    ColorSchemePortal portal(bus);
    portal.setChangeHandler([&](ColorScheme scheme) { seen.push_back(scheme); });
    EXPECT_FALSE(portal.current()) << "a portal answered before the stand-in came";

    if (const std::optional<QStringList> rules = matchRulesOf(bus)) {
        EXPECT_EQ(rules->filter(QStringLiteral("member='SettingChanged'")).size(), 1)
            << "no match rule for SettingChanged among: " << rules->join(u'\n').toStdString();
    }

    const auto nowShows = [&](ColorScheme scheme) {
        return waitFor([&] { return !seen.empty() && seen.back() == scheme; });
    };
    {
        StandIn standIn(2);
        ASSERT_TRUE(standIn.ready) << "the stand-in portal never owned its name";
        EXPECT_TRUE(nowShows(ColorScheme::light)) << "never told the light of a portal that came after it";
        standIn.announce(1);
        EXPECT_TRUE(nowShows(ColorScheme::dark)) << "never told dark after the portal announced it";
        standIn.announce(2);
        EXPECT_TRUE(nowShows(ColorScheme::light)) << "never told light after the portal announced it";
        EXPECT_EQ(portal.current(), ColorScheme::light);
    }
    {
        StandIn again(1);
        ASSERT_TRUE(again.ready) << "the second stand-in portal never owned its name";
        EXPECT_TRUE(nowShows(ColorScheme::dark)) << "never told the dark of the portal that came back";
        again.announce(2);
        EXPECT_TRUE(nowShows(ColorScheme::light)) << "never told light after the portal that came back announced it";
    }
}

// Run in a process of its own, as Korvani starts: nothing of D-Bus has been
// used there before. Once anything in a process has registered the change
// signal's argument type, the portal would hold its match rule even without
// registering it itself, and the case could not tell.
TEST(ColorSchemePortal, FollowsAPortalInAnotherProcessThatComesAndGoes)
{
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus (run under dbus-run-session)";
    if (qEnvironmentVariableIsSet(freshProcess)) {
        followAPortalThatComesAndGoes(QDBusConnection::sessionBus());
        return;
    }
    const testing::TestInfo &self = *testing::UnitTest::GetInstance()->current_test_info();
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QLatin1String(freshProcess), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=%1.%2").arg(self.test_suite_name(), self.name())});
    ASSERT_TRUE(child.waitForStarted()) << "the fresh process never started: " << child.errorString().toStdString();
    if (!child.waitForFinished(freshProcessBoundMs)) {
        child.kill();
        child.waitForFinished();
        FAIL() << "the case in a fresh process never ended within " << freshProcessBoundMs << " ms";
    }
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << "the fresh process crashed";
    EXPECT_EQ(child.exitCode(), 0) << "the case failed in a fresh process (its report is above)";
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

    // The signals come back over the bus: wait for them, but not forever.
    std::vector<ColorScheme> seen;
    QEventLoop bothSeen;
    QTimer::singleShot(10000, &bothSeen, &QEventLoop::quit);
    portal.setChangeHandler([&](ColorScheme scheme) {
        seen.push_back(scheme);
        if (seen.size() == 2)
            bothSeen.quit();
    });
    announce(bus, QStringLiteral("org.freedesktop.appearance"), QStringLiteral("accent-color"), 1u);
    announce(bus, QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("color-scheme"), 1u);
    announce(bus, QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"), 1u);
    announce(bus, QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"), 0u);
    if (seen.size() < 2)
        bothSeen.exec();
    EXPECT_EQ(seen, (std::vector<ColorScheme>{ColorScheme::dark, ColorScheme::noPreference}));

    bus.unregisterService(QStringLiteral("org.freedesktop.portal.Desktop"));
    bus.unregisterObject(QStringLiteral("/org/freedesktop/portal/desktop"));
}

} // namespace

#include "ColorSchemePortalTest.moc"
