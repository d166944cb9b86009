#include "design/Colors.h"
#include "shell/AppIconImages.h"
#include "shell/DesktopAppearance.h"
#include "shell/MenuTitles.h"
#include "shell/RelaunchRule.h"
#include "shell/SingleInstance.h"
#include "shell/StatusIconEngine.h"
#include "core/store/StoredDefaults.h"

#include <QCoreApplication>
#include <QPainter>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>

#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

TEST(MenuTitles, FollowThePresentingState)
{
    EXPECT_EQ(MenuTitles::toggle(false), "Start Korvani");
    EXPECT_EQ(MenuTitles::toggle(true), "Stop Korvani");
    EXPECT_EQ(MenuTitles::pause(false), "Pause Gestures");
    EXPECT_EQ(MenuTitles::pause(true), "Resume Gestures");
}

TEST(RelaunchRule, OnlyATerminalCopyInABundleWithoutOverridesRelaunches)
{
    const struct
    {
        bool terminal, stay, page;
        const char *suffix;
        bool relaunch;
    } cases[] = {
        {true, false, false, "app", true},
        {false, false, false, "app", false}, // started by the desktop
        {true, true, false, "app", false},   // KORVANI_STAY_IN_TERMINAL, any value
        {true, false, true, "app", false},   // a KorvaniPage default
        {true, false, false, "", false},     // a bare executable
        {true, false, false, "App", false},
    };
    for (const auto &c : cases) {
        const RelaunchRule rule{c.terminal, c.stay, c.page, QLatin1String(c.suffix)};
        EXPECT_EQ(rule.shouldRelaunch(), c.relaunch) << c.terminal << c.stay << c.page << c.suffix;
    }
    // An installed or built program never sits in an ".app" folder.
    EXPECT_FALSE(RelaunchRule::current().shouldRelaunch());
}

// Korvani.conf is read only when it is a plain file of sane size: a FIFO in
// its place would otherwise hold the start for ever.
TEST(StoredDefaults, AreReadOnlyFromAPlainSmallFile)
{
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    ASSERT_TRUE(QDir().mkpath(config.filePath(QStringLiteral("Korvani"))));
    const QString conf = config.filePath(QStringLiteral("Korvani/Korvani.conf"));
    const QByteArray text = "[General]\nKorvaniPage=settings\nKorvaniDemoConsent=true\n";
    auto write = [&conf](const QByteArray &bytes) {
        QFile file(conf);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    };

    write(text);
    StoredDefaults defaults = StoredDefaults::read();
    EXPECT_TRUE(defaults.demoConsent);
    EXPECT_EQ(defaults.page, QStringLiteral("settings"));
    EXPECT_TRUE(RelaunchRule::current().pageDefaultStored);

    write(text + QByteArray(StoredDefaults::maxBytes, '#'));
    defaults = StoredDefaults::read();
    EXPECT_FALSE(defaults.demoConsent) << "too large";
    EXPECT_EQ(defaults.page, std::nullopt);

    QFile::remove(conf);
    ASSERT_EQ(::mkfifo(QFile::encodeName(conf).constData(), 0600), 0);
    EXPECT_FALSE(RelaunchRule::current().pageDefaultStored);
    defaults = StoredDefaults::read();
    EXPECT_FALSE(defaults.demoConsent);
    EXPECT_EQ(defaults.page, std::nullopt);

    QFile::remove(conf);
    const QString outside = config.filePath(QStringLiteral("elsewhere.conf"));
    {
        QFile file(outside);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    ASSERT_TRUE(QFile::link(outside, conf));
    EXPECT_FALSE(StoredDefaults::read().demoConsent) << "a link";

    if (saved.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", saved);
}

// Runs the event loop until `done` or a generous bound of events; no clock
// decides the outcome.
template<typename Done>
void spinUntil(Done done)
{
    for (int i = 0; i < 2000 && !done(); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

TEST(SingleInstance, ASecondLaunchAsksTheFirstToShowItsWindow)
{
    const QString name = QStringLiteral("korvani-test-") + QUuid::createUuid().toString(QUuid::Id128);
    SingleInstance first(name);
    ASSERT_TRUE(first.claim());
    int shows = 0;
    QObject::connect(&first, &SingleInstance::showRequested, [&] { ++shows; });

    SingleInstance second(name);
    EXPECT_FALSE(second.claim());
    spinUntil([&] { return shows == 1; });
    EXPECT_EQ(shows, 1);

    SingleInstance third(name);
    EXPECT_FALSE(third.claim());
    spinUntil([&] { return shows == 2; });
    EXPECT_EQ(shows, 2);
}

TEST(SingleInstance, TakesOverASocketLeftByACopyThatDied)
{
    const QString name = QStringLiteral("korvani-test-") + QUuid::createUuid().toString(QUuid::Id128);
    // A socket file that nobody listens on, as a killed copy leaves it.
    const QByteArray path = QFile::encodeName(QDir::temp().filePath(name));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.constData(), sizeof(address.sun_path) - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)), 0);
    ::close(fd);
    ASSERT_TRUE(QFile::exists(QString::fromLocal8Bit(path)));

    SingleInstance next(name);
    EXPECT_TRUE(next.claim());
}

TEST(StatusIconEngine, DrawsAtTheSizeAskedInAnInkForThePanel)
{
    EXPECT_EQ(StatusIconEngine::inkFor(QColor(0x20, 0x20, 0x20)).lightness() > 128, true);
    EXPECT_EQ(StatusIconEngine::inkFor(QColor(0xEE, 0xEE, 0xEE)).lightness() < 128, true);

    for (const int side : {16, 22, 24, 48}) {
        const QIcon icon = StatusIconEngine::icon(RunState::on, QColor(0x20, 0x20, 0x20));
        const QImage image = icon.pixmap(side, side).toImage();
        ASSERT_EQ(image.size(), QSize(side, side));
        int light = 0, dark = 0;
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.alpha() > 200)
                    (c.lightness() > 128 ? light : dark) += 1;
            }
        }
        // Mostly the light ink, with a thin dark halo.
        EXPECT_GT(light, side) << side;
        EXPECT_GT(light, dark) << side;
    }
}

// Presenting lights the laser dot in the signal colour, on a dark panel and
// on a light one; off and paused stay in the panel's ink.
TEST(StatusIconEngine, OnlyPresentingLightsTheDotInTheSignalColour)
{
    const auto signalPixels = [](RunState state, const QColor &panel) {
        const QImage image = StatusIconEngine::icon(state, panel).pixmap(22, 22).toImage();
        int count = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                const bool yellow = c.alpha() > 200 && c.hsvSaturation() > 150 && qAbs(c.hsvHue() - 45) < 15;
                count += yellow ? 1 : 0;
            }
        }
        return count;
    };
    for (const QColor &panel : {QColor(0x20, 0x20, 0x20), QColor(0xEE, 0xEE, 0xEE)}) {
        SCOPED_TRACE(panel.name().toStdString());
        // At 22 pixels the dot is about three across.
        EXPECT_GE(signalPixels(RunState::on, panel), 4);
        EXPECT_EQ(signalPixels(RunState::off, panel), 0);
        EXPECT_EQ(signalPixels(RunState::paused, panel), 0);
    }
}

// The tray's colour is read from the edges of the icon's place on the screen,
// which the mark leaves empty.
TEST(StatusIconEngine, ReadsThePanelFromTheEdgesOfTheIconsPlace)
{
    const auto shot = [](QSize size, const QColor &panel, RunState state) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(panel);
        QPainter painter(&image);
        StatusIconEngine::draw(painter, image.rect(), state, panel);
        return image;
    };
    const struct
    {
        QSize size;
        QColor panel;
    } cases[] = {
        {{22, 22}, QColor(0x20, 0x20, 0x20)},
        {{22, 22}, QColor(0xEE, 0xEE, 0xEE)},
        {{32, 24}, QColor(0x3A, 0x5F, 0xA0)},
        {{16, 16}, QColor(0xF6, 0xF5, 0xF1)},
    };
    for (const auto &c : cases) {
        for (const RunState state : {RunState::off, RunState::on, RunState::paused}) {
            const std::optional<QColor> read = StatusIconEngine::panelIn(shot(c.size, c.panel, state));
            ASSERT_TRUE(read) << c.panel.name().toStdString();
            EXPECT_EQ(read->rgb(), c.panel.rgb()) << c.panel.name().toStdString();
        }
    }
    EXPECT_FALSE(StatusIconEngine::panelIn(QImage()));
    EXPECT_FALSE(StatusIconEngine::panelIn(QImage(2, 2, QImage::Format_RGB32)));
}

TEST(DesktopAppearance, AStatedPreferenceSetsItsToneNoPreferenceKeepsTheDesktops)
{
    QPalette light(QColor(0xF0, 0xF0, 0xF0));
    light.setColor(QPalette::WindowText, Qt::black);
    QPalette dark(QColor(0x20, 0x20, 0x20));
    dark.setColor(QPalette::WindowText, Qt::white);
    const struct
    {
        ColorScheme scheme;
        const QPalette &desktop;
        bool dark;
        bool kept;
    } cases[] = {
        {ColorScheme::noPreference, light, false, true}, {ColorScheme::noPreference, dark, true, true},
        {ColorScheme::dark, light, true, false},         {ColorScheme::dark, dark, true, true},
        {ColorScheme::light, dark, false, false},        {ColorScheme::light, light, false, true},
    };
    for (const auto &c : cases) {
        const QPalette palette = DesktopAppearance::paletteFor(c.scheme, c.desktop);
        EXPECT_EQ(isDarkPalette(palette), c.dark) << int(c.scheme);
        EXPECT_EQ(palette == c.desktop, c.kept) << int(c.scheme);
    }
}

TEST(AppIconImages, EveryThemeSizeIsTheLogoTile)
{
    for (const int pixels : AppIconImages::sizes()) {
        const QImage image = AppIconImages::image(pixels);
        ASSERT_EQ(image.size(), QSize(pixels, pixels));
        // The yellow tile fills the centre; the rounded corner stays clear.
        EXPECT_EQ(image.pixelColor(pixels / 2, pixels / 8).alpha(), 255) << pixels;
        EXPECT_LT(image.pixelColor(0, 0).alpha(), 128) << pixels;
    }
}

} // namespace
