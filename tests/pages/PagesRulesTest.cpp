/*
 * Table-driven checks of the rules behind the pages, run without loading QML: how times, counts,
 * states, hot keys and addresses become text, which page name leads to which view, and what is
 * painted for a symbol or an application icon. Most tests walk an array of cases and compare a
 * static function's answer with the expected text, so a new rule usually means a new row. Symbols
 * are drawn into a transparent image and judged by how many pixels were touched. Links and icons
 * instead go through a process-wide opener and icon source, which a test sets to its own object
 * and clears again before that object goes out of scope.
 */
#include "pages/AppIconView.h"
#include "pages/Chords.h"
#include "pages/Links.h"
#include "pages/LinksQml.h"
#include "pages/PageViews.h"
#include "pages/PanelReadouts.h"
#include "pages/RelativeTime.h"
#include "pages/SidebarStates.h"
#include "pages/SymbolView.h"
#include "platform/AppIcons.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

// The largest unit that fits at least once is used and the remainder is dropped, never rounded up:
// 5 * 60 + 59 seconds is still 5 minutes, and 29 days is 29 / 7 = 4 weeks.
TEST(RelativeTime, UsesTheLargestWholeShortUnit)
{
    // Both moments are passed in, so the expected texts don't depend on the clock or the time zone
    // of the machine.
    const QDateTime now(QDate(2026, 3, 10), QTime(12, 0), Qt::UTC);
    const struct
    {
        // Negative values lie in the future: -300 becomes now.addSecs(300), which has to read "in
        // 5 min." rather than as an age.
        qint64 secondsAgo;
        const char *text;
    } cases[] = {
        {0, "0 sec. ago"},          {12, "12 sec. ago"},        {59, "59 sec. ago"},
        {60, "1 min. ago"},         {5 * 60 + 59, "5 min. ago"}, {3600, "1 hr. ago"},
        {23 * 3600, "23 hr. ago"},  {86400, "1 day ago"},        {2 * 86400 + 5, "2 days ago"},
        {7 * 86400, "1 wk. ago"},   {29 * 86400, "4 wk. ago"},   {60 * 86400, "2 mo. ago"},
        {400 * 86400, "1 yr. ago"}, {-300, "in 5 min."},         {-86400 * 3, "in 3 days"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(RelativeTime::shortText(now.addSecs(-c.secondsAgo), now), QLatin1String(c.text)) << c.secondsAgo;
}

TEST(PanelReadouts, ReadTheModelAsThePanelShowsIt)
{
    // Paused counts only while running, so the paused flag alone still gives OFF.
    EXPECT_EQ(PanelReadouts::badge(false, true), "OFF");
    EXPECT_EQ(PanelReadouts::badge(true, false), "ON");
    EXPECT_EQ(PanelReadouts::badge(true, true), "PAUSED");

    // The checks go in order: paused wins over gestures being off, and the hand's shape matters
    // only once neither applies.
    EXPECT_EQ(PanelReadouts::hand(true, false, "fist"), "Paused");
    EXPECT_EQ(PanelReadouts::hand(false, false, "fist"), "Gestures off");
    EXPECT_EQ(PanelReadouts::hand(false, true, "peace"), "Spotlight");
    // A shape without a wording of its own shows as an en dash, not as its raw name.
    EXPECT_EQ(PanelReadouts::hand(false, true, "wave"), QString::fromUtf8("\u2013"));

    // The slow range is 1 to 14 frames a second. Zero is left out of it, and 15 is the first rate
    // that is good enough.
    const struct
    {
        int fps;
        bool slow;
    } rates[] = {{0, false}, {1, true}, {14, true}, {15, false}, {30, false}};
    for (const auto &r : rates) {
        EXPECT_EQ(PanelReadouts::slowCamera(r.fps), r.slow) << r.fps;
        EXPECT_EQ(PanelReadouts::camera(r.fps), QStringLiteral("%1 fps").arg(r.fps));
    }

    // An invalid QVariant and one that holds a null pointer both mean that no target is known, and
    // have to read the same.
    EXPECT_EQ(PanelReadouts::target(QVariant()), "The app in front");
    EXPECT_EQ(PanelReadouts::target(QVariant::fromValue(nullptr)), "The app in front");
    // The name is wrapped in FIRST STRONG ISOLATE and POP DIRECTIONAL ISOLATE, so a right-to-left
    // name cannot reorder the words around it. Comparisons with the bare name would fail.
    EXPECT_EQ(PanelReadouts::target(QStringLiteral("Impress")), QStringLiteral("\u2068Impress\u2069"));
    EXPECT_EQ(PanelReadouts::lastGesture(QVariant()), "None yet");
    EXPECT_EQ(PanelReadouts::lastGesture(QStringLiteral("SWIPE_LEFT")), "Previous");
    // A gesture without a wording passes through unchanged, so a new one shows its identifier
    // instead of vanishing.
    EXPECT_EQ(PanelReadouts::lastGesture(QStringLiteral("WAVE")), "WAVE");
    // The list is compared in order, so rearranging the colours fails here too.
    EXPECT_EQ(PanelReadouts::laserColors(), QStringList({"#e5322d", "#2fbf5b", "#f2b705"}));
}

TEST(SidebarStates, FooterFollowsPresentingAndCamera)
{
    const QColor ink(0x1C, 0x1A, 0x14), ink2(0x5F, 0x5B, 0x4E), signal(0xF2, 0xB7, 0x05);
    const struct
    {
        // The second row sets paused without running, which must look exactly like the idle state.
        bool running, paused, practicing;
        const char *state;
        QColor tile;
        QColor symbol;
        const char *start;
    } cases[] = {
        {false, false, false, "Ready", QColor(0x1C, 0x1A, 0x14, 31), ink2, "Start presenting"},
        {false, true, false, "Ready", QColor(0x1C, 0x1A, 0x14, 31), ink2, "Start presenting"},
        {false, false, true, "Practising", QColor(0x1C, 0x1A, 0x14, 31), ink2, "Start presenting"},
        {true, false, false, "Presenting", QColor(0x2F, 0x9E, 0x5B), Qt::white, "Stop presenting"},
        {true, true, false, "Paused", signal, Qt::white, "Stop presenting"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(SidebarStates::state(c.running, c.paused, c.practicing), QLatin1String(c.state));
        // Comparing rgba() brings both colours to 8 bits a channel. QColor's own comparison works
        // on 16-bit channels, where an alpha computed as a fraction would differ slightly from the
        // integer 31.
        EXPECT_EQ(SidebarStates::tile(c.running, c.paused, ink, signal).rgba(), c.tile.rgba()) << c.state;
        EXPECT_EQ(SidebarStates::symbol(c.running, ink2), c.symbol);
        EXPECT_EQ(SidebarStates::startTitle(c.running), QLatin1String(c.start));
    }
    EXPECT_EQ(SidebarStates::cameraLine(true), QString::fromUtf8("Camera on \u00B7 stays local"));
    EXPECT_EQ(SidebarStates::cameraLine(false), QString::fromUtf8("Camera off \u00B7 free \u00B7 no account"));
}

TEST(SidebarStates, StartIsOfferedOnlyWhereItCanStart)
{
    const QStringList none;
    const QStringList toggleTaken{Chords::toggle()};
    const struct
    {
        // Stopping stays available while running. Otherwise consent is needed and practice must be
        // over, and a taken hot key does not matter, because the button works without it.
        bool consent, running, practicing;
        QStringList taken;
        bool available;
        const char *hint;
    } cases[] = {
        {true, false, false, none, true, "Alt+Shift+G"},
        {true, false, false, toggleTaken, true, ""},
        {true, true, false, none, true, "Alt+Shift+G"},
        {false, false, false, none, false, "Alt+Shift+G"},
        {true, false, true, none, false, "Leave practice first"},
        {true, false, true, toggleTaken, false, "Leave practice first"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "consent " << c.consent << " running " << c.running << " practising "
                                        << c.practicing << " taken " << c.taken.join(u' ').toStdString());
        EXPECT_EQ(SidebarStates::startAvailable(c.consent, c.running, c.practicing), c.available);
        // Consent is not passed to the hint, so the hint cannot tell a user without consent from
        // one with it. Practice is looked at before the taken keys: its message appears in both
        // practising rows.
        EXPECT_EQ(SidebarStates::startHint(c.running, c.practicing, c.taken), QLatin1String(c.hint));
    }
}

TEST(SidebarStates, GestureCountTakesTheSingularForOne)
{
    const struct
    {
        // The count is a double so that it can go past an int: 2147483648 is one more than the
        // largest 32-bit int, and must print in full, without an exponent or a minus sign.
        double count;
        const char *text;
    } cases[] = {{0, "0 gestures"}, {1, "1 gesture"}, {2, "2 gestures"}, {21, "21 gestures"},
                 {2147483648.0, "2147483648 gestures"}};
    for (const auto &c : cases)
        EXPECT_EQ(SidebarStates::gestureCount(c.count), QLatin1String(c.text));
}

// Stands in for the desktop's opener and keeps the addresses in order, so that the test starts no
// browser.
struct RecordingOpener : UrlOpener
{
    std::vector<QUrl> opened;
    bool open(const QUrl &url) override
    {
        opened.push_back(url);
        return true;
    }
};

// Addresses are optional values: a text that fails to parse gives an empty optional, and callers
// must check before dereferencing.
TEST(Links, AddressesKeepTheirFormsAndOpenOncePerPress)
{
    const QUrl store = *Links::store();
    EXPECT_EQ(store.scheme(), "https");
    EXPECT_EQ(Links::storeReviews()->toString(), store.toString() + "/reviews");
    EXPECT_TRUE(Links::site()->toString().endsWith('/'));
    EXPECT_EQ(Links::privacy()->toString(), Links::site()->toString() + "privacy.html");
    EXPECT_EQ(Links::email()->scheme(), "mailto");
    EXPECT_EQ(Links::brisel()->scheme(), "https");
    EXPECT_EQ(Links::store(), Links::store());
    EXPECT_EQ(Links::named("email"), Links::email());
    // Names are matched with their case, so a misspelt one in QML finds nothing.
    EXPECT_FALSE(Links::named("Email"));

    // Texts that are no absolute address leave a member without one.
    EXPECT_FALSE(Links::parse("korvani.example/path"));
    // A scheme without a host is not enough for a web address.
    EXPECT_FALSE(Links::parse("https://"));
    // With true as the second argument a mail address is wanted: one without a domain fails, and
    // so does a web address that would pass otherwise.
    EXPECT_FALSE(Links::parse("mailto:nobody", true));
    EXPECT_FALSE(Links::parse("https://korvani.example/", true));

    RecordingOpener opener;
    LinksQml links;
    links.open("site"); // no opener yet: nothing
    // The opener is shared by all LinksQml objects and kept as a bare pointer, so it must be reset
    // while the recorder still exists.
    LinksQml::setOpener(&opener);
    links.open("storeReviews");
    links.open("nothing");
    LinksQml::setOpener(nullptr);
    // Three calls to open, one address: the first came before there was an opener and the third
    // had an unknown name. The assertion follows the reset, so that a failure here does not leave
    // the pointer set.
    ASSERT_EQ(opener.opened.size(), 1u);
    EXPECT_EQ(opener.opened[0], *Links::storeReviews());
    // The mail address is shown without its mailto scheme, while a web address is shown whole.
    EXPECT_EQ(links.address("email"), "hello@korvani.example");
    EXPECT_EQ(links.address("site"), "https://korvani.example/");
    EXPECT_EQ(links.address("nothing"), "");
}

TEST(Chords, ReadAsThisDesktopWritesThem)
{
    EXPECT_EQ(Chords::text(Chords::toggle()), "Alt+Shift+G");
    EXPECT_EQ(Chords::text(Chords::pause()), "Alt+Shift+P");
    EXPECT_EQ(Chords::text(Chords::sidebar()), "Meta+Ctrl+S");
    EXPECT_EQ(Chords::keys(Chords::toggle()), QStringList({"Alt", "Shift", "G"}));
    // Plus is both separator and key, so plain splitting at each plus would lose the last key of
    // "Ctrl++".
    EXPECT_EQ(Chords::keys("Ctrl++"), QStringList({"Ctrl", "+"}));
    EXPECT_EQ(Chords::keys("Ctrl+,"), QStringList({"Ctrl", ","}));
}

// A hot key another program holds is never promised: every place that names
// it says it is taken and what works instead.
TEST(Chords, ATakenHotKeyIsSaidWhereverItWouldBePromised)
{
    const QString g = Chords::toggle();
    const QString p = Chords::pause();
    const struct
    {
        // The same list goes to all three functions, so each row also checks that the places agree
        // with each other.
        QStringList taken;
        const char *startHint, *pauseMenu, *home;
    } cases[] = {
        {{}, "Alt+Shift+G", "Alt+Shift+P", "Start or stop anytime with Alt+Shift+G, pause with Alt+Shift+P."},
        {{g}, "", "Alt+Shift+P",
         "Alt+Shift+G is taken by another program, so it does nothing here: the Start button works."},
        {{p}, "Alt+Shift+G", "Alt+Shift+P: taken by another program",
         "Alt+Shift+P is taken by another program, so it does nothing here."},
        {{g, p}, "", "Alt+Shift+P: taken by another program",
         "Alt+Shift+G and Alt+Shift+P are taken by another program, so they do nothing here: the Start button "
         "works."},
    };
    for (const auto &c : cases) {
        const std::string what = c.taken.join(u' ').toStdString();
        EXPECT_EQ(Chords::hint(g, c.taken), c.startHint) << what;
        // The menu keeps naming the chord when it is taken, but adds the reason.
        EXPECT_EQ(Chords::menuHint(p, c.taken), c.pauseMenu) << what;
        EXPECT_EQ(Chords::anytime(c.taken), c.home) << what;
    }
    // Other chords of the menus are never taken.
    EXPECT_EQ(Chords::menuHint(QStringLiteral("Ctrl+1"), {g, p}), "Ctrl+1");
}

// The note on taken hot keys names only a button that works in the state
// shown: Start while presenting can start, none while practising keeps Start
// unavailable, Stop and Pause or Resume while presenting.
TEST(Chords, TheTakenNoteNamesOnlyTheButtonsThatWorkNow)
{
    const QString g = Chords::toggle();
    const QString p = Chords::pause();
    // These are the openings of the sentence without its end. Each row adds either a full stop or
    // a colon and the buttons that work, which is the part this test is about.
    const QString gTaken = QStringLiteral("Alt+Shift+G is taken by another program, so it does nothing here");
    const QString pTaken = QStringLiteral("Alt+Shift+P is taken by another program, so it does nothing here");
    const QString both
        = QStringLiteral("Alt+Shift+G and Alt+Shift+P are taken by another program, so they do nothing here");
    const struct
    {
        // Used only in the failure message; the three flags after it are what the function gets.
        const char *state;
        bool running, paused, practicing;
        QStringList taken;
        QString notice;
    } cases[] = {
        {"ready", false, false, false, {}, {}},
        {"ready", false, false, false, {g}, gTaken + ": the Start button works."},
        {"ready", false, false, false, {p}, pTaken + "."},
        {"ready", false, false, false, {g, p}, both + ": the Start button works."},
        {"practising", false, false, true, {g}, gTaken + "."},
        {"practising", false, false, true, {p}, pTaken + "."},
        {"practising", false, false, true, {g, p}, both + "."},
        {"presenting", true, false, false, {}, {}},
        {"presenting", true, false, false, {g}, gTaken + ": the Stop button works."},
        {"presenting", true, false, false, {p}, pTaken + ": the Pause button works."},
        {"presenting", true, false, false, {g, p}, both + ": the Stop and Pause buttons work."},
        {"paused", true, true, false, {p}, pTaken + ": the Resume button works."},
        {"paused", true, true, false, {g, p}, both + ": the Stop and Resume buttons work."},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Chords::takenNotice(c.taken, c.running, c.paused, c.practicing), c.notice)
            << c.state << ", taken: " << c.taken.join(u' ').toStdString();
}

// An unknown name must still give a loadable view, so a wrong page value shows the placeholder and
// not an error.
TEST(PageViews, EveryPageShowsItsViewAnUnknownOneThePlaceholder)
{
    EXPECT_EQ(PageViews::source("home"), QUrl("qrc:/Korvani/Pages/HomeView.qml"));
    EXPECT_EQ(PageViews::source("practice"), QUrl("qrc:/Korvani/Practice/PracticeView.qml"));
    EXPECT_EQ(PageViews::source("gestures"), QUrl("qrc:/Korvani/Pages/GesturesView.qml"));
    EXPECT_EQ(PageViews::source("settings"), QUrl("qrc:/Korvani/Pages/SettingsView.qml"));
    EXPECT_EQ(PageViews::source("privacy"), QUrl("qrc:/Korvani/Pages/PrivacyView.qml"));
    EXPECT_EQ(PageViews::source("about"), QUrl("qrc:/Korvani/Pages/AboutView.qml"));
    EXPECT_EQ(PageViews::onboarding(), QUrl("qrc:/Korvani/Pages/OnboardingView.qml"));
    for (const char *page : {"unknown", ""})
        EXPECT_EQ(PageViews::source(QLatin1String(page)), PageViews::placeholder()) << page;
}

// Counts pixels that are not fully transparent, whatever their colour, so the faint edge pixels of
// antialiasing count as well.
int inked(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) > 0;
    return count;
}

TEST(SymbolView, DrawsEveryKnownSymbolAndNothingForOthers)
{
    const char *names[] = {"house",        "figure.wave", "hand.point.up.left", "slider.horizontal.3",
                           "lock.shield",  "person.crop.circle", "sidebar.left", "play.fill",
                           "stop.fill",    "video.fill",  "video.slash",        "rectangle.on.rectangle",
                           "camera.aperture", "hand.raised", "video", "display", "keyboard", "pause.fill",
                           "arrow.right", "exclamationmark.triangle.fill", "circle.dashed",
                           "checkmark.circle.fill", "exclamationmark.circle.fill", "chevron.down", "chevron.up", "checkmark"};
    for (const char *name : names) {
        // Each symbol gets a fresh image, since leftovers of the one before would add to the
        // count.
        QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        EXPECT_TRUE(SymbolView::draw(painter, image.rect(), QLatin1String(name), Qt::black)) << name;
        // The painter has to finish before the pixels are read.
        painter.end();
        const int count = inked(image);
        // Visible, yet a line drawing rather than a filled square.
        EXPECT_GT(count, 48) << name;
        // The upper bound is three quarters of the square: 48 * 48 * 3 / 4 = 1728 of 2304 pixels.
        EXPECT_LT(count, 48 * 48 * 3 / 4) << name;
    }
    QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // A name close to a known one is refused rather than replaced by the similar symbol.
    EXPECT_FALSE(SymbolView::draw(painter, image.rect(), "house.fill", Qt::black));
    // A rectangle without width is refused even for a known symbol.
    EXPECT_FALSE(SymbolView::draw(painter, QRectF(0, 0, 0, 10), "house", Qt::black));
    painter.end();
    // Both refused calls must have painted nothing, not merely returned false.
    EXPECT_EQ(inked(image), 0);
}

} // namespace

namespace {

// Icons that come in when the test says so.
class LateIcons final : public AppIcons
{
public:
    std::optional<QImage> icon(const QString &identifier) override
    {
        const auto known = m_known.find(identifier);
        // Two kinds of nothing are kept apart: no value means the answer has not come yet, while a
        // stored null image means that the lookup ended without an icon.
        return known != m_known.end() ? std::optional(known->second) : std::nullopt;
    }
    void arrive(const QString &identifier, const QImage &image)
    {
        // Stored before the signal goes out, so that a view asking for the icon from its handler
        // already gets it.
        m_known[identifier] = image;
        emit found(identifier);
    }

private:
    std::map<QString, QImage> m_known;
};

} // namespace

// An icon looked up elsewhere comes in after the row is drawn: the row shows
// the symbol meanwhile and the icon once it is there; a lookup that found
// nothing leaves the symbol.
TEST(AppIconView, ShowsTheIconOnceItHasComeIn)
{
    LateIcons icons;
    // The source is set for all views at once and has to be there before they are given an
    // identifier.
    AppIconView::setIcons(&icons);
    AppIconView deck, unknown;
    deck.setBundleID(QStringLiteral("Deck"));
    unknown.setBundleID(QStringLiteral("Unknown"));
    EXPECT_TRUE(deck.image().isNull());

    QImage green(48, 48, QImage::Format_ARGB32);
    green.fill(Qt::green);
    // A null image reports a finished lookup without a result, and the next line reports an icon
    // for an identifier no view has. Neither may change what deck shows.
    icons.arrive(QStringLiteral("Unknown"), QImage());
    icons.arrive(QStringLiteral("Other"), green);
    EXPECT_TRUE(deck.image().isNull());
    icons.arrive(QStringLiteral("Deck"), green);
    EXPECT_EQ(deck.image(), green);
    EXPECT_TRUE(unknown.image().isNull());
    // The views keep using a shared pointer, so it is cleared before icons is destroyed, or later
    // tests would reach a dead object.
    AppIconView::setIcons(nullptr);
}
