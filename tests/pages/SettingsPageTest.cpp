/*
 * Works the settings page's controls as a user would, then compares what the control shows, what
 * the model holds and what the store holds. A ModelRig supplies the model and a PageScene built on
 * it finds items by name, so the rig has to outlive the page. Tests of single controls load
 * SettingsView.qml alone; those about layout and tint load RootView.qml after setting the model's
 * page property to settings. Refusals are provoked on the real file system, with a file where a
 * folder is needed or the reverse. Damaged records are written first and take effect through a
 * relaunch.
 */
#include "core/model/ModelRig.h"
#include "pages/support/PageScene.h"

#include "core/overlay/OverlayState.h"
#include "design/Colors.h"
#include "pages/ScreenEntry.h"
#include "platform/desktop/XdgLoginItem.h"
#include "tracking/GestureEngine.h"

#include "DesignFixtures.h"
#include "ViewCheck.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <functional>

namespace {

// An engine that reports, in every output's status, what it was configured
// with.
const char *const recordingEngine = R"JS(
var state = { present: { sens: 0, swipes: false }, practice: { sens: 0, swipes: false } };
var KorvaniHost = {
    configure: function (i, sens, swipes) { state[i].sens = sens; state[i].swipes = swipes; },
    reset: function (i) {},
    update: function (i, pts, score, now) {
        return JSON.stringify({ phase: i, status: "sens=" + state[i].sens + " swipes=" + state[i].swipes,
                                shape: "none", enabled: true, laser: false, events: [] });
    }
};
)JS";

// The Settings page on a model whose tracker runs the engine above with the
// camera on (the Practice Zone's use), whose login item writes a real
// autostart entry in a folder of its own, and which knows one external camera.
class SettingsRig
{
public:
    // The order matters: the login item factory goes into the options before the model is made,
    // the sink is in place before practice begins, and the page comes last, so it opens on a model
    // that already knows the extra camera.
    SettingsRig()
    {
        ModelRig::Options options;
        options.engineScript = QString::fromUtf8(recordingEngine);
        const QString autostart = autostartFolder();
        // The path is captured by value, so the factory does not depend on this object when it is
        // called.
        options.makeLoginItem = [autostart] {
            return std::make_unique<XdgLoginItem>(autostart, QStringLiteral("/usr/bin/korvani"));
        };
        rig = std::make_unique<ModelRig>(options);
        // This entry becomes index 1 of the camera picker, after the built-in camera at 0; the
        // desk camera case relies on that.
        rig->camera->deviceList.push_back({QStringLiteral("/dev/video2"), QStringLiteral("Desk camera"), false});
        rig->camerasChanged();
        // The sink keeps `this`, so the object must stay at its address. The unique_ptr members
        // rule out copying, and the declared destructor keeps the compiler from adding a move.
        rig->model->practiceSink = [this](const TrackerFrame &frame) { last = frame; };
        rig->model->beginPractice();
        rig->pump();
        page = std::make_unique<PageScene>(*rig->model, QStringLiteral("SettingsView.qml"));
    }
    // The page was built on a reference to the rig's model, so it must be gone before the rig is.
    ~SettingsRig() { page.reset(); }

    // Gives the path without creating the folder. The refusal test depends on that, since it opens
    // a plain file under this very name.
    QString autostartFolder() const { return files.filePath(QStringLiteral("autostart")); }
    // A folder that does not exist lists no files, so it counts as no entry.
    bool autostartEntry() const { return !QDir(autostartFolder()).entryList(QDir::Files).isEmpty(); }

    // What the practising engine was configured with, from the next frame.
    QString engine()
    {
        // With no session or no output there is nowhere to offer a frame. A readable string comes
        // back instead of a crash, and the failed comparison then prints the cause.
        FakeSession *session = rig->camera->session;
        if (!session || !session->output)
            return QStringLiteral("no camera");
        // A blank picture is enough, because the recording engine ignores the points and score and
        // reports its configuration whatever it is given.
        QImage image(64, 48, QImage::Format_ARGB32);
        image.fill(Qt::gray);
        const CameraFrame frame(image);
        // The frame is offered on the session queue rather than from this thread of calls; the
        // pump that follows lets it travel through the tracker to the sink before `last` is read.
        rig->sessionQueue->post([session, frame] { session->output->offer(frame); });
        rig->pump();
        return last && last->practice ? last->practice->status : QStringLiteral("no output");
    }
    QStringList cameraLog() const { return rig->camera->session ? rig->camera->session->log : QStringList(); }

    QQuickItem *control(const char *name)
    {
        QQuickItem *item = page->find(QLatin1String(name));
        // EXPECT rather than ASSERT, because gtest's fatal assertions need a function that returns
        // void. The caller still receives the null pointer.
        EXPECT_NE(item, nullptr) << name;
        return item;
    }

    // Declared first and so destroyed last: the folder outlasts the model whose login item writes
    // into it.
    QTemporaryDir files;
    std::unique_ptr<ModelRig> rig;
    std::unique_ptr<PageScene> page;
    // Empty until the first practice frame arrives, which engine() reports as "no output".
    std::optional<TrackerFrame> last;
};

// Starts from the defaults and applies one change, so a case compares a whole record and not just
// the field it touched.
KorvaniSettings with(const std::function<void(KorvaniSettings &)> &change)
{
    KorvaniSettings s;
    change(s);
    return s;
}

// Every control of the page, worked once from the defaults: the record the
// model holds and has stored, and what the running system does with it.
TEST(SettingsPage, EveryControlStoresItsFieldAndAppliesItAtOnce)
{
    const struct Case
    {
        // A label for the failure trace, not the name of an item on the page.
        const char *control;
        std::function<void(SettingsRig &)> act;
        // Worked out while the table is built, before any rig exists.
        KorvaniSettings stored;
        // May be left empty where the stored record is all there is to check.
        std::function<void(SettingsRig &)> effect;
    } cases[] = {
        {"green swatch", [](SettingsRig &r) { PageScene::click(r.control("swatch-#2fbf5b")); },
         with([](KorvaniSettings &s) { s.laserColor = QStringLiteral("#2fbf5b"); }),
         [](SettingsRig &r) { EXPECT_EQ(r.rig->model->overlay().state().laserColor(), QColor(0x2fbf5b)); }},
        {"next key Page Down", [](SettingsRig &r) { PageScene::click(r.control("segment-2")); },
         with([](KorvaniSettings &s) { s.nextKey = NextKey::pageDown; }), {}},
        {"sensitivity slider between 4 and 5",
         [](SettingsRig &r) { PageScene::drag(r.control("sensitivitySlider"), 4.6); },
         with([](KorvaniSettings &s) { s.sensitivity = 5; }),
         [](SettingsRig &r) {
             // 4.6 must land on the nearest whole level, 5; cutting off the fraction would give 4
             // and fail here.
             EXPECT_EQ(r.engine(), "sens=5 swipes=false");
             EXPECT_EQ(r.control("sensitivityLevel")->property("text").toString(), "Level 5");
         }},
        {"hand swipes on", [](SettingsRig &r) { PageScene::flip(r.control("swipesSwitch")); },
         with([](KorvaniSettings &s) { s.swipes = true; }),
         [](SettingsRig &r) { EXPECT_EQ(r.engine(), "sens=3 swipes=true"); }},
        {"gesture labels off", [](SettingsRig &r) { PageScene::flip(r.control("hudSwitch")); },
         with([](KorvaniSettings &s) { s.hud = false; }),
         [](SettingsRig &r) { EXPECT_FALSE(r.rig->model->overlay().state().hud()); }},
        {"key presses only", [](SettingsRig &r) { PageScene::click(r.control("mode-keys")); },
         with([](KorvaniSettings &s) { s.controlMode = ControlMode::keys; }),
         [](SettingsRig &r) {
             EXPECT_EQ(r.control("modeHelp")->property("text").toString(),
                       "Always press the arrow key in the app in front, like a clicker does.");
         }},
        {"hide on start off", [](SettingsRig &r) { PageScene::flip(r.control("hideOnStartSwitch")); },
         with([](KorvaniSettings &s) { s.hideOnStart = false; }), {}},
        {"main display", [](SettingsRig &r) { PageScene::choose(r.control("displayPicker"), 1); },
         with([](KorvaniSettings &s) { s.display = QStringLiteral("main"); }), {}},
        {"the first screen by name", [](SettingsRig &r) { PageScene::choose(r.control("displayPicker"), 2); },
         with([](KorvaniSettings &s) {
             // Index 0 of the picker is the default and 1 the main display, so index 2 is the
             // first named screen. front() needs a non-empty list, hence the test before it.
             s.display = ScreenEntry::current().empty() ? QString() : ScreenEntry::current().front().setting();
         }),
         {}},
        {"the desk camera", [](SettingsRig &r) { PageScene::choose(r.control("cameraPicker"), 1); },
         with([](KorvaniSettings &s) { s.cameraID = QStringLiteral("/dev/video2"); }),
         [](SettingsRig &r) { EXPECT_EQ(r.cameraLog().mid(r.cameraLog().size() - 2), (QStringList{"stop", "start /dev/video2"})); }},
        {"open at login", [](SettingsRig &r) { PageScene::flip(r.control("loginSwitch")); }, KorvaniSettings{},
         [](SettingsRig &r) {
             // Opening at login is not part of the settings record, which is why this case expects
             // plain defaults there; the autostart entry and the model's own answer carry the
             // state.
             EXPECT_TRUE(r.autostartEntry());
             EXPECT_TRUE(r.rig->model->launchAtLogin());
             PageScene::flip(r.control("loginSwitch"));
             EXPECT_FALSE(r.autostartEntry()) << "switched off again";
         }},
        {"reset settings after a change",
         [](SettingsRig &r) {
             // Two changes that end up in different places, the engine and the overlay, so the
             // reset has something to undo in both.
             PageScene::flip(r.control("swipesSwitch"));
             PageScene::click(r.control("swatch-#f2b705"));
             PageScene::click(r.control("resetSettings"));
         },
         KorvaniSettings{},
         [](SettingsRig &r) {
             // Rewriting the record is not enough: the reset must also reach the running engine
             // and overlay.
             EXPECT_EQ(r.engine(), "sens=3 swipes=false");
             EXPECT_EQ(r.rig->model->overlay().state().laserColor(), QColor(0xe5322d));
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.control);
        SettingsRig r;
        ASSERT_TRUE(r.page->loaded()) << r.page->error().toStdString();
        // Makes sure the case starts from defaults with a working camera path, so a later
        // difference comes from the control. A failure here ends the whole test, while the EXPECTs
        // below let the remaining cases run.
        ASSERT_EQ(r.engine(), "sens=3 swipes=false") << "the defaults reach the engine at start";
        c.act(r);
        r.rig->pump();
        EXPECT_EQ(r.rig->model->settings(), c.stored);
        EXPECT_EQ(Store::settings(), c.stored) << "stored at once";
        // Calling an empty std::function throws, so cases without an effect are skipped.
        if (c.effect)
            c.effect(r);
    }
}

// A change the system refused or the disk did not take: the control shows
// what the model holds, and the reason shows beside that control only.
TEST(SettingsPage, ARefusedOrUnsavedChangeSaysWhyBesideItsControl)
{
    SettingsRig r;
    ASSERT_TRUE(r.page->loaded()) << r.page->error().toStdString();
    // A hidden notice reads as an empty string even if it still holds text, so comparing with
    // QString() means "not on show".
    auto shows = [&r](const char *notice) {
        QQuickItem *item = r.control(notice);
        return item && item->isVisible() ? item->property("text").toString() : QString();
    };

    // With a plain file under that name the folder cannot be made, and the login item has nowhere
    // to write its entry.
    QFile blocker(r.autostartFolder()); // a file where the autostart folder belongs
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    PageScene::flip(r.control("loginSwitch"));
    r.page->settle();
    EXPECT_FALSE(r.control("loginSwitch")->property("checked").toBool()) << "follows the real status";
    // Just the fixed opening is compared; the reason after it is left open.
    EXPECT_TRUE(shows("notice-launchAtLogin").startsWith(QStringLiteral("Linux didn't allow that: ")))
        << shows("notice-launchAtLogin").toStdString();
    EXPECT_EQ(shows("notice-hud"), QString());

    // A folder named settings.json cannot be replaced by a saved record. This has to come before
    // the first save, since mkpath fails where a plain file already has the name.
    ASSERT_TRUE(QDir().mkpath(QDir(Store::folder()).filePath(QStringLiteral("settings.json"))));
    PageScene::flip(r.control("hudSwitch"));
    r.page->settle();
    // Unlike the login switch, which fell back, this one keeps the new value: labels are on by
    // default, so unchecked means the change stood although saving failed.
    EXPECT_FALSE(r.control("hudSwitch")->property("checked").toBool()) << "applied for this run";
    EXPECT_EQ(shows("notice-hud"),
              QStringLiteral("Korvani could not save your settings: settings.json is not a plain file"));
    // The login notice from the first half must have gone by now, not merely be joined by the new
    // one.
    EXPECT_EQ(shows("notice-launchAtLogin"), QString());
    EXPECT_EQ(shows("notice-swipes"), QString());
}

// A laser colour that cannot be saved while the start message about a record
// kept aside is up: the reason shows under the colours, which stay where they
// were, on the page as the window shows it.
TEST(SettingsPage, AnUnsavedLaserColourLeavesTheColoursInPlace)
{
    ModelRig rig;
    // QFile does not create missing folders, so the store's folder must exist before the open.
    QDir().mkpath(Store::folder());
    QFile recents(QDir(Store::folder()).filePath(QStringLiteral("recents.json")));
    ASSERT_TRUE(recents.open(QIODevice::WriteOnly));
    recents.write("]] not json");
    recents.close();
    rig.relaunch();
    // The layout check means something only while this message takes up room on the page, so the
    // test stops if it is missing.
    ASSERT_TRUE(rig.model->message() && rig.model->message()->contains(QStringLiteral("kept it as")));
    rig.model->setProperty("page", QStringLiteral("settings"));
    PageScene page(*rig.model, QStringLiteral("RootView.qml"));
    ASSERT_TRUE(page.loaded()) << page.error().toStdString();
    page.settle();

    ASSERT_TRUE(QDir().mkpath(QDir(Store::folder()).filePath(QStringLiteral("settings.json"))));
    // Neither colour is the default, so both clicks are real changes. The first makes the notice
    // appear; the second happens with it already up.
    for (const char *colour : {"swatch-#2fbf5b", "swatch-#f2b705"}) {
        SCOPED_TRACE(colour);
        PageScene::click(page.find(QLatin1String(colour)));
        page.settle();
        QQuickItem *notice = page.find(QStringLiteral("notice-laserColor"));
        ASSERT_NE(notice, nullptr);
        EXPECT_TRUE(notice->isVisible());
        EXPECT_TRUE(notice->property("text").toString().startsWith(QStringLiteral("Korvani could not save your settings")))
            << notice->property("text").toString().toStdString();
        const QRectF said = page.scene().rectOf(notice);
        for (const QString &value : {QStringLiteral("#e5322d"), QStringLiteral("#2fbf5b"), QStringLiteral("#f2b705")}) {
            QQuickItem *swatch = page.find(QStringLiteral("swatch-") + value);
            ASSERT_NE(swatch, nullptr) << value.toStdString();
            EXPECT_TRUE(swatch->isVisible()) << value.toStdString();
            const QRectF circle = page.scene().rectOf(swatch);
            // A swatch squeezed to no height could still pass the position check below, so its
            // size is checked first.
            EXPECT_GT(circle.height(), 0) << value.toStdString();
            // y grows downwards, so the swatch's lower edge may at most touch the notice's upper
            // edge: a circle ending at 120 passes with a notice starting at 120 and fails with one
            // at 119.
            EXPECT_LE(circle.bottom(), said.top()) << value.toStdString() << ": the notice covers the colour";
        }
    }
}

// The stored settings record replaced by what a hand edit left: the model
// starts on it, as at the next launch.
void damageSettings(ModelRig &rig, const QByteArray &record)
{
    QDir().mkpath(Store::folder());
    QFile file(QDir(Store::folder()).filePath(QStringLiteral("settings.json")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(record);
    // Closing flushes the buffered bytes, so the relaunch reads the complete record.
    file.close();
    rig.relaunch();
}

// A missing item yields an invalid QVariant, which converts to false, 0 or empty text. Some
// callers expect just those values, so it is the EXPECT that exposes the missing item.
QVariant shown(PageScene &page, const char *control, const char *property)
{
    QQuickItem *item = page.find(QLatin1String(control));
    EXPECT_NE(item, nullptr) << control;
    return item ? item->property(property) : QVariant();
}

// Unreadable values show their defaults; readable ones stand.
TEST(SettingsPage, OpensOnAHandEditedRecordWithDefaultsWhereValuesAreUnreadable)
{
    ModelRig rig;
    // Each field is judged by itself. Colour, swipes and display are valid and stay; the text
    // sensitivity falls back to 3, key 7 to the right arrow, "telepathy" to smart, the array
    // camera to the built-in one and the null to hiding on start. The unknown "extra" must not
    // upset the rest.
    damageSettings(rig, R"({"sensitivity": "loud", "laserColor": "#2fbf5b", "nextKey": 7, "hud": "yes",
                           "swipes": true, "controlMode": "telepathy", "display": "main", "cameraID": [1],
                           "hideOnStart": null, "extra": {"x": 1}})");
    PageScene page(*rig.model, QStringLiteral("SettingsView.qml"));
    ASSERT_TRUE(page.loaded()) << page.error().toStdString();

    EXPECT_TRUE(page.find(QStringLiteral("swatch-#2fbf5b"))->property("current").toBool()) << "readable colour";
    EXPECT_FALSE(page.find(QStringLiteral("swatch-#e5322d"))->property("current").toBool());
    EXPECT_TRUE(shown(page, "segment-0", "selected").toBool()) << "Right arrow";
    EXPECT_EQ(shown(page, "sensitivitySlider", "value").toDouble(), 3);
    EXPECT_EQ(shown(page, "sensitivityLevel", "text").toString(), "Level 3");
    EXPECT_TRUE(shown(page, "swipesSwitch", "checked").toBool()) << "readable switch";
    EXPECT_TRUE(shown(page, "hudSwitch", "checked").toBool());
    EXPECT_TRUE(shown(page, "mode-smart", "checked").toBool());
    EXPECT_TRUE(shown(page, "hideOnStartSwitch", "checked").toBool());
    EXPECT_EQ(shown(page, "displayPicker", "currentIndex").toInt(), 1) << "main display";
    EXPECT_EQ(shown(page, "cameraPicker", "currentIndex").toInt(), 0) << "built-in camera";

    // Whole-file nonsense: every control at its default.
    for (const QByteArray &nonsense : {QByteArray("]]} not json at all"), QByteArray("[3, 4]"), QByteArray()}) {
        // The three records fail differently: text that does not parse, valid JSON that is an
        // array instead of an object, and an empty file.
        damageSettings(rig, nonsense);
        PageScene again(*rig.model, QStringLiteral("SettingsView.qml"));
        ASSERT_TRUE(again.loaded()) << again.error().toStdString();
        EXPECT_EQ(rig.model->settings(), KorvaniSettings{}) << nonsense.toStdString();
        // The colour, display and swipes were all set away from their defaults by the record
        // above, so anything left over from it would show in these three checks.
        EXPECT_TRUE(again.find(QStringLiteral("swatch-#e5322d"))->property("current").toBool());
        EXPECT_EQ(shown(again, "displayPicker", "currentIndex").toInt(), 0);
        EXPECT_FALSE(shown(again, "swipesSwitch", "checked").toBool());
    }
}

// The slide-control choices in both appearances: the chosen one's dot in the
// page's tint, the other's ring plain to see against the page.
TEST(SettingsPage, SlideControlChoicesShowInThePagesTintInBothAppearances)
{
    for (const bool dark : {false, true}) {
        // Set before the model and page are built, so the whole scene is drawn in the appearance
        // under test.
        DesignFixtures::setAppearance(dark);
        ModelRig rig;
        rig.model->setProperty("page", QStringLiteral("settings"));
        PageScene page(*rig.model, QStringLiteral("RootView.qml"));
        ASSERT_TRUE(page.loaded()) << page.error().toStdString();
        const QImage image = page.scene().grab().convertToFormat(QImage::Format_RGB32);
        // Finds the round mark of a choice through the button's indicator property. The rectangle
        // is used directly as pixel positions in the grabbed image, so one scene unit must equal
        // one image pixel.
        const auto indicator = [&page](const char *name) {
            const auto *button = page.find(QLatin1String(name));
            EXPECT_NE(button, nullptr) << name;
            auto *shown = button ? button->property("indicator").value<QQuickItem *>() : nullptr;
            EXPECT_NE(shown, nullptr) << name;
            return shown ? page.scene().rectOf(shown) : QRectF();
        };

        const QRectF chosen = indicator("mode-smart");
        const QColor dot = image.pixelColor(chosen.center().toPoint());
        const QColor tint = G::signalInk();
        // Compares the channel that is furthest off, allowing 16 of 255: differences of 10, 4 and
        // 0 pass, while a single channel off by 17 fails.
        EXPECT_LE(std::max({std::abs(dot.red() - tint.red()), std::abs(dot.green() - tint.green()),
                            std::abs(dot.blue() - tint.blue())}),
                  16)
            << (dark ? "dark: " : "light: ") << dot.name().toStdString() << " is not the tint " << tint.name().toStdString();

        // The strongest contrast along the middle row of the other's ring.
        const QRectF other = indicator("mode-keys");
        // Sampled four pixels left of the ring on the same row, clear of its soft edge.
        const QColor behind = image.pixelColor(QPoint(qRound(other.left()) - 4, qRound(other.center().y())));
        // A contrast ratio of 1 means two equal colours, the lowest there is, so the search starts
        // there.
        double ring = 1;
        // The row crosses the ring's line just near its two ends and runs through the inside
        // between them, so the maximum is taken; an average would be diluted by the inside.
        for (int x = qRound(other.left()); x < qRound(other.right()); ++x)
            ring = std::max(ring, ViewCheck::contrast(image.pixelColor(QPoint(x, qRound(other.center().y()))), behind));
        EXPECT_GT(ring, 3.0) << (dark ? "dark" : "light") << ": the ring is hard to see";
    }
    // The appearance is set outside any rig and would carry over, so it goes back to light for the
    // tests that follow.
    DesignFixtures::setAppearance(false);
}

} // namespace
