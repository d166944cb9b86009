/*
 * Checks the functions behind the wording, menus and status looks of the Home and Settings pages
 * by comparing inputs with written-out results, without building a model or a page. Tables hold
 * the related cases, and their loops stream a value from the row so that a failure can be traced
 * to it. Since the expected texts are literal, a change of wording has to be made here as well.
 * Camera and target app names are expected inside the isolate that isolatedName adds, while the
 * program's own words stand plain.
 */
#include "pages/ComposerChoices.h"
#include "pages/Greeting.h"
#include "pages/IfEmpty.h"
#include "pages/LiveReadouts.h"
#include "pages/SettingsChoices.h"
#include "platform/IsolatedName.h"
#include "platform/UserAccount.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// A middle dot with a space on each side, placed between two parts of a readout. A part that
// stands alone must come without it.
const QString dot = QStringLiteral(" \u00B7 ");

TEST(Greeting, PhraseByHourAndFirstName)
{
    // The hours sit on both sides of each change of phrase: 4 and 5, 11 and 12, 17 and 18, and 23
    // and 0, where evening turns into working late.
    const struct
    {
        int hour;
        // Only the first word is used, after any leading spaces: "  Ada  Lovelace" gives "Ada". A
        // name that is empty or all spaces drops the comma along with the name.
        const char *fullName;
        const char *text;
    } cases[] = {
        {0, "Ada Lovelace", "Working late, Ada"},
        {4, "Ada Lovelace", "Working late, Ada"},
        {5, "Ada Lovelace", "Good morning, Ada"},
        {11, "", "Good morning"},
        {12, "  Ada  Lovelace", "Good afternoon, Ada"},
        {17, "Grace", "Good afternoon, Grace"},
        {18, "   ", "Good evening"},
        {23, "Ada", "Good evening, Ada"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Greeting::text(c.hour, QString::fromUtf8(c.fullName)), QLatin1String(c.text)) << c.hour;
}

TEST(UserAccount, FullNameIsTheCommentUpToItsFirstComma)
{
    EXPECT_EQ(UserAccount::fullNameOf(QStringLiteral("Ada Lovelace,Room 1,,")), "Ada Lovelace");
    EXPECT_EQ(UserAccount::fullNameOf(QStringLiteral("Ada Lovelace")), "Ada Lovelace");
    // The first comma is at position 0, so nothing stands before it and the name is empty.
    EXPECT_EQ(UserAccount::fullNameOf(QStringLiteral(",,,")), "");
    EXPECT_EQ(UserAccount::fullNameOf(QString()), "");
}

TEST(IfEmpty, OnlyNoCharactersTakesTheFallback)
{
    // A null string and an empty one both take the fallback.
    EXPECT_EQ(ifEmpty(QString(), QStringLiteral("x")), "x");
    EXPECT_EQ(ifEmpty(QStringLiteral(""), QStringLiteral("x")), "x");
    // A space is a character, so the text is kept as it is and not trimmed first.
    EXPECT_EQ(ifEmpty(QStringLiteral(" "), QStringLiteral("x")), " ");
    EXPECT_EQ(ifEmpty(QStringLiteral("Impress"), QStringLiteral("x")), "Impress");
}

TEST(LiveReadouts, StatusCaptionAndHandFollowPauseAndShape)
{
    const struct
    {
        bool paused;
        // Matters to the status line alone, and only while not paused: both paused rows read
        // "Gestures paused" whatever its value.
        bool enabled;
        const char *shape;
        const char *status;
        // Follows the pause alone, so gestures that are turned off keep the same colour as
        // gestures that are on. QColor ignores the missing alpha and makes the colour opaque.
        QRgb dot;
        const char *caption;
        // Same as the caption except for a shape without a label: "wave" is captioned "Tracked"
        // but shown here by its raw name.
        const char *hand;
        // Depends on the shape alone. A fist counts as found even while paused, and only "none"
        // counts as not found.
        bool found;
    } cases[] = {
        {true, true, "fist", "Gestures paused", 0xF2B705, "Paused", "Paused", true},
        {true, false, "none", "Gestures paused", 0xF2B705, "Paused", "Paused", false},
        {false, true, "peace", "Korvani is on", 0x2F9E5B, "Spotlight", "Spotlight", true},
        {false, true, "none", "Korvani is on", 0x2F9E5B, "Not in view", "Not in view", false},
        {false, false, "three", "Gestures off: three fingers to turn on", 0x2F9E5B, "Three fingers", "Three fingers",
         true},
        {false, true, "wave", "Korvani is on", 0x2F9E5B, "Tracked", "wave", true},
    };
    for (const auto &c : cases) {
        const QString shape = QLatin1String(c.shape);
        EXPECT_EQ(LiveReadouts::status(c.paused, c.enabled), QLatin1String(c.status)) << c.shape;
        EXPECT_EQ(LiveReadouts::statusColor(c.paused), QColor(c.dot)) << c.shape;
        EXPECT_EQ(LiveReadouts::caption(c.paused, shape), QLatin1String(c.caption)) << c.shape;
        EXPECT_EQ(LiveReadouts::hand(c.paused, shape), QLatin1String(c.hand)) << c.shape;
        EXPECT_EQ(LiveReadouts::found(shape), c.found) << c.shape;
    }
}

TEST(LiveReadouts, CameraTargetAndLastGestureValues)
{
    // Zero is shown as a number and not treated as a missing reading.
    EXPECT_EQ(LiveReadouts::camera(0, 0), "0 fps" + dot + "0 ms");
    EXPECT_EQ(LiveReadouts::camera(30, 12), "30 fps" + dot + "12 ms");

    const QVariant none;
    const struct
    {
        // Absent in three forms that must read alike: an invalid variant, a variant holding a null
        // pointer, and an empty string. With neither app nor way given, the general phrase takes
        // over.
        QVariant app;
        QVariant via;
        QString text;
    } targets[] = {
        {QStringLiteral("Keynote"), QStringLiteral("Keynote control"),
         isolatedName(QStringLiteral("Keynote")) + dot + "Keynote control"},
        {QStringLiteral("Impress"), none, isolatedName(QStringLiteral("Impress"))},
        {none, QStringLiteral("key press"), QStringLiteral("key press")},
        {none, none, QStringLiteral("The app in front")},
        {QVariant::fromValue(nullptr), none, QStringLiteral("The app in front")},
        {QStringLiteral(""), none, QStringLiteral("The app in front")},
    };
    for (const auto &t : targets)
        EXPECT_EQ(LiveReadouts::target(t.app, t.via), t.text) << t.text.toStdString();

    EXPECT_EQ(LiveReadouts::lastGesture(none, 0), "None yet");
    // A known gesture is shown by what it does, so SWIPE_RIGHT becomes "Next". An unknown one,
    // such as WAVE below, keeps its raw name instead of being dropped.
    EXPECT_EQ(LiveReadouts::lastGesture(QStringLiteral("SWIPE_RIGHT"), 5), "Next" + dot + "5 total");
    EXPECT_EQ(LiveReadouts::lastGesture(QStringLiteral("WAVE"), 2), "WAVE" + dot + "2 total");
}

TEST(LiveReadouts, LightAdviceOnlyForDarkOrBright)
{
    // Leaves "bright" out so that three results can be told apart: advice found, an empty line for
    // a light that calls for advice but has no entry, and no value for a light that calls for
    // none.
    const LightAdviceTable table{{QStringLiteral("dark"), QStringLiteral("Turn on a light.")}};
    EXPECT_EQ(LiveReadouts::lightAdvice(QStringLiteral("dark"), table), QStringLiteral("Turn on a light."));
    EXPECT_EQ(LiveReadouts::lightAdvice(QStringLiteral("bright"), table), QString()) << "no entry: an empty line";
    for (const char *light : {"ok", "flat", "unknown", ""})
        EXPECT_EQ(LiveReadouts::lightAdvice(QLatin1String(light), table), std::nullopt) << light;
}

TEST(ComposerChoices, CameraChipTitleAndItems)
{
    // The fields are the id, the device's own name and whether the camera is built in.
    const std::vector<CameraInfo> builtInOnly{{QStringLiteral("b"), QStringLiteral("Laptop camera"), true}};
    const std::vector<CameraInfo> three{{QStringLiteral("b"), QStringLiteral("Laptop camera"), true},
                                        {QStringLiteral("u1"), QStringLiteral("USB cam"), false},
                                        {QStringLiteral("u2"), QStringLiteral("Desk cam"), false}};
    // The built-in camera is listed in the program's words with an empty value; neither its name
    // "Laptop camera" nor its id "b" appears.
    EXPECT_EQ(ComposerChoices::cameraItems(builtInOnly), (std::vector<MenuChoice>{{"Built-in camera", ""}}));
    // Names from outside stand isolated from the text around them.
    const auto named = [](const char *name) { return isolatedName(QLatin1String(name)); };
    EXPECT_EQ(ComposerChoices::cameraItems(three),
              (std::vector<MenuChoice>{{"Built-in camera", ""}, {named("USB cam"), "u1"}, {named("Desk cam"), "u2"}}));

    const struct
    {
        // No value means that no camera was chosen. A stored id is looked up even when it is the
        // built-in camera's, so "b" gives the device's name, while an id that is no longer present
        // falls back to the general title.
        std::optional<QString> stored;
        QString title;
    } titles[] = {
        {std::nullopt, "Built-in camera"},
        {QStringLiteral("u2"), named("Desk cam")},
        {QStringLiteral("b"), named("Laptop camera")},
        {QStringLiteral("gone"), "Built-in camera"},
    };
    for (const auto &t : titles)
        EXPECT_EQ(ComposerChoices::cameraTitle(t.stored, three), t.title) << t.title.toStdString();
}

TEST(ComposerChoices, DisplayChipTitleAndItems)
{
    // The numbers are ids and not positions: "id:42" finds the projector although it is second in
    // the list.
    const std::vector<ScreenEntry> screens{{QStringLiteral("Laptop"), 7}, {QStringLiteral("Projector"), 42}};
    // A screen that is gone reads, and is ticked, as the automatic choice the
    // overlay then makes; the menus tick what the chip says.
    const struct
    {
        // Only "id:" followed by the number of a listed screen counts. 9 is not listed, "id:" has
        // no number and "x7" is not one, so all three end up as the automatic choice.
        const char *display;
        const char *title;
        const char *ticked;
    } titles[] = {
        {"auto", "Auto display", "auto"}, {"main", "Main display", "main"}, {"id:42", "Projector", "id:42"},
        {"id:7", "Laptop", "id:7"},       {"id:9", "Auto display", "auto"}, {"id:", "Auto display", "auto"},
        {"id:x7", "Auto display", "auto"},
    };
    for (const auto &t : titles) {
        EXPECT_EQ(ComposerChoices::displayName(QLatin1String(t.display), screens), QLatin1String(t.title)) << t.display;
        EXPECT_EQ(ScreenEntry::settingInEffect(QLatin1String(t.display), screens), QLatin1String(t.ticked)) << t.display;
    }

    EXPECT_EQ(ComposerChoices::displayItems(screens),
              (std::vector<MenuChoice>{{"Automatic (where the slideshow is)", "auto"},
                                       {"Main display", "main"},
                                       {"Laptop", "id:7"},
                                       {"Projector", "id:42"}}));
    // Settings words the automatic choice differently from the chip's menu but uses the same
    // values, so both write the same setting.
    EXPECT_EQ(SettingsChoices::displayChoices(std::vector<ScreenEntry>{{QStringLiteral("Laptop"), 7}}),
              (std::vector<MenuChoice>{{"Automatic: the display showing the slideshow", "auto"},
                                       {"Main display", "main"},
                                       {"Laptop", "id:7"}}));
}

// A screen reads as something a person can tell apart from its neighbours,
// whatever its monitor or an X client calls it.
TEST(ScreenEntry, TitleNamesTheMonitorItsConnectorAndSize)
{
    // Far longer than the limit: the expected title keeps 59 letters and adds an ellipsis, 60
    // characters in all.
    const QString longName(3000, QLatin1Char('W'));
    const struct
    {
        // Runs of white space such as the newline and the tab become plain spaces, and a name of
        // spaces alone counts as missing. Markup stays literal text. A direction override is
        // closed by U+202C inside the isolate, so it cannot turn the text that follows.
        QString model;
        // Left out when empty or when it only repeats the model, as in the "eDP-1" row.
        QString connector;
        // A default QSize is invalid and is left out. Without a connector as well, the parentheses
        // go too, which leaves just "Display 2".
        QSize size;
        // Used only when there is no model name: the DELL row has place 2, yet its title shows no
        // number.
        int place;
        QString title;
    } cases[] = {
        {"DELL U2720Q", "HDMI-1", {2560, 1440}, 2, "[DELL U2720Q] ([HDMI-1], 2560 \u00D7 1440)"},
        {"", "screen", {1920, 1080}, 1, "Display 1 ([screen], 1920 \u00D7 1080)"},
        {"  ", "HDMI-1", {1920, 1080}, 3, "Display 3 ([HDMI-1], 1920 \u00D7 1080)"},
        {"", "", {1180, 780}, 1, "Display 1 (1180 \u00D7 780)"},
        {"", "", {}, 2, "Display 2"},
        {"eDP-1", "eDP-1", {1440, 900}, 1, "[eDP-1] (1440 \u00D7 900)"},
        {"", "<img src=x>", {800, 1000}, 2, "Display 2 ([<img src=x>], 800 \u00D7 1000)"},
        {"Two\nlines\tand tabs", "DP-2", {800, 600}, 1, "[Two lines and tabs] ([DP-2], 800 \u00D7 600)"},
        {"", longName, {800, 600}, 1, "Display 1 ([" + QString(59, QLatin1Char('W')) + "\u2026], 800 \u00D7 600)"},
        {"\u202Eevil", "DP-1", {800, 600}, 1, "[\u202Eevil\u202C] ([DP-1], 800 \u00D7 600)"},
    };
    // Brackets stand for the isolate around each name from outside.
    const auto isolates = [](QString title) {
        // U+2068 opens an isolate and U+2069 closes it. Every bracket in the expected titles is
        // replaced, so no name in the table may contain a bracket of its own.
        return title.replace(u'[', QChar(0x2068)).replace(u']', QChar(0x2069));
    };
    for (const auto &c : cases)
        EXPECT_EQ(ScreenEntry::title(c.model, c.connector, c.size, c.place), isolates(c.title)) << c.title.toStdString();
}

TEST(ComposerChoices, ModeChipTitleAndItems)
{
    EXPECT_EQ(ComposerChoices::modeTitle(QStringLiteral("smart")), "Smart control");
    EXPECT_EQ(ComposerChoices::modeTitle(QStringLiteral("keys")), "Key presses");
    // The menu's labels are longer than the chip's titles, but its values are the same names that
    // modeTitle takes.
    EXPECT_EQ(ComposerChoices::modeItems(),
              (std::vector<MenuChoice>{{"Smart (recommended)", "smart"}, {"Key presses only", "keys"}}));
}

TEST(SettingsChoices, SliderPositionsBecomeWholeLevels)
{
    const struct
    {
        // Halves go up, so 1.5 gives 2 and 2.5 gives 3, and the result is held within 1 to 5: 0
        // becomes 1 and 9 becomes 5. NaN has no nearest level and gets the middle one, 3.
        double position;
        int level;
    } cases[] = {{1, 1},   {1.49, 1}, {1.5, 2}, {2.5, 3},  {3, 3},
                 {4.51, 5}, {5, 5},   {0, 1},   {9, 5},    {std::numeric_limits<double>::quiet_NaN(), 3}};
    for (const auto &c : cases)
        EXPECT_EQ(SettingsChoices::level(c.position), c.level) << c.position;
}

TEST(SettingsChoices, PermissionRowLookByStatus)
{
    using Look = SettingsChoices::PermissionLook;
    // The parts are the icon, the colour's name and the button's text. An unknown status offers
    // the settings, a refusal offers "Allow", and a granted permission has no button at all.
    EXPECT_EQ(SettingsChoices::permissionLook(std::nullopt), (Look{"circle.dashed", "ink2", QStringLiteral("Open settings")}));
    EXPECT_EQ(SettingsChoices::permissionLook(std::optional<bool>(true)), (Look{"checkmark.circle.fill", "good", std::nullopt}));
    EXPECT_EQ(SettingsChoices::permissionLook(std::optional<bool>(false)),
              (Look{"exclamationmark.circle.fill", "signalInk", QStringLiteral("Allow")}));

    // Camera authorisation: not determined 0, restricted 1, denied 2, authorised 3.
    for (int auth = 0; auth <= 3; ++auth) {
        // Asking is possible only at 0. At 1 and 2 the camera is neither allowed nor open to a
        // question, so both functions have to say no.
        EXPECT_EQ(SettingsChoices::cameraAllowed(auth), auth == 3) << auth;
        EXPECT_EQ(SettingsChoices::cameraAsks(auth), auth == 0) << auth;
    }
}

} // namespace
