/*
 * Drives the QML pages over a model held by a test rig and checks both directions: clicks and
 * signals have to reach the model and the store, and model changes have to reach visible items and
 * their texts. Each rig is made before its page and so outlives it, because the page refers to the
 * rig's model. Items are looked up by object name, so renaming one in QML breaks the tests that
 * use it. Where a change needs time to spread, the rig is pumped first and the page settled after
 * it. The link tests also install an opener through a static setter and have to take it out again.
 */
#include "core/model/ModelRig.h"
#include "pages/support/PageScene.h"
#include "pages/support/ShownTexts.h"

#include "pages/Links.h"
#include "pages/LinksQml.h"
#include "platform/IsolatedName.h"
#include "platform/UrlOpener.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

// Stands in for the desktop's browser and keeps each address it is given. LinksQml is handed a
// plain pointer to an object on the test's stack, so a test that installs one sets the opener back
// to null before it returns.
class RecordingOpener final : public UrlOpener
{
public:
    bool open(const QUrl &url) override
    {
        // Recorded before the answer is given, so a refused address counts too: with taken false
        // the list still grows by one.
        opened << url;
        return taken;
    }
    QList<QUrl> opened;
    // Whether a browser takes the address.
    bool taken = true;
};

// False for an item that does not exist as well as for a hidden one, so a negative check also
// holds when the page never creates the item. Visibility here is the effective one: an item inside
// a hidden parent counts as hidden.
bool shows(PageScene &page, const char *name)
{
    QQuickItem *item = page.find(QLatin1String(name));
    return item && item->isVisible();
}

// A missing item fails the test without ending it: EXPECT is used because ASSERT cannot stand in a
// function that returns a value, and the caller goes on with an empty string. Chips carry their
// words in "title"; buttons and labels need "text" passed.
QString text(PageScene &page, const char *name, const char *property = "title")
{
    QQuickItem *item = page.find(QLatin1String(name));
    EXPECT_NE(item, nullptr) << name;
    return item ? item->property(property).toString() : QString();
}

// The three chips: each menu's items, and a choice written through the model.
TEST(HomePage, ChipMenusListTheirChoicesAndWriteTheModel)
{
    ModelRig rig;
    // The false marks a camera that is not built in, so it gets a menu item of its own. The list
    // is filled before camerasChanged announces it.
    rig.camera->deviceList.push_back({QStringLiteral("/dev/video2"), QStringLiteral("Desk camera"), false});
    rig.camera->deviceList.push_back({QStringLiteral("/dev/video4"), QStringLiteral("Document camera"), false});
    rig.camerasChanged();
    PageScene page(*rig.model, QStringLiteral("HomeView.qml"));
    ASSERT_TRUE(page.loaded()) << page.error().toStdString();

    QQuickItem *camera = page.find(QStringLiteral("cameraChip"));
    QQuickItem *display = page.find(QStringLiteral("displayChip"));
    QQuickItem *mode = page.find(QStringLiteral("modeChip"));
    ASSERT_TRUE(camera && display && mode);
    EXPECT_EQ(camera->property("items").toList().size(), 3) << "built-in, then the two external cameras";
    EXPECT_EQ(text(page, "cameraChip"), "Built-in camera");
    EXPECT_EQ(text(page, "displayChip"), "Auto display");
    EXPECT_EQ(text(page, "modeChip"), "Smart control");

    // Invoking the signal stands for picking an entry, so the menu need not be open. It carries
    // the item's value, here the device path, and not the label.
    QMetaObject::invokeMethod(camera, "chosen", Q_ARG(QString, QStringLiteral("/dev/video4")));
    QMetaObject::invokeMethod(display, "chosen", Q_ARG(QString, QStringLiteral("main")));
    QMetaObject::invokeMethod(mode, "chosen", Q_ARG(QString, QStringLiteral("keys")));
    page.settle();
    EXPECT_EQ(rig.model->settings().cameraID, QStringLiteral("/dev/video4"));
    EXPECT_EQ(rig.model->settings().display, "main");
    EXPECT_EQ(rig.model->settings().controlMode, ControlMode::keys);
    // Read from the store and not from the model, to show that the choices were written and not
    // just held in memory.
    EXPECT_EQ(Store::settings(), rig.model->settings());
    EXPECT_EQ(text(page, "cameraChip"), isolatedName(QStringLiteral("Document camera")));
    EXPECT_EQ(text(page, "displayChip"), "Main display");
    EXPECT_EQ(text(page, "modeChip"), "Key presses");
    EXPECT_EQ(mode->property("items").toList().size(), 2) << "both modes stay listed";

    // Each menu ticks the choice in use, and only that one.
    const struct
    {
        QQuickItem *chip;
        // Object name of the one entry that may be ticked: "choice-" followed by the item's value,
        // so /dev/video4 becomes "choice-/dev/video4".
        const char *ticked;
    } menus[] = {{camera, "choice-/dev/video4"}, {display, "choice-main"}, {mode, "choice-keys"}};
    for (const auto &m : menus) {
        PageScene::click(m.chip);
        page.settle();
        auto *menu = m.chip->property("menu").value<QObject *>();
        ASSERT_TRUE(menu);
        // A popup's content is shown in the window's overlay and not beneath the chip, so the
        // entries are searched from the menu's own content item.
        auto *list = menu->property("contentItem").value<QQuickItem *>();
        int ticked = 0;
        for (const QVariant &item : m.chip->property("items").toList()) {
            QQuickItem *entry = PageScene::find(list, "choice-" + item.toMap().value("value").toString());
            ASSERT_TRUE(entry);
            const bool on = entry->property("ticked").toBool();
            // Adds 0 or 1. The comparison below names a wrongly ticked entry; the total also
            // catches the case where no entry bears the expected name, since every comparison
            // would then pass with nothing ticked.
            ticked += on;
            EXPECT_EQ(on, entry->objectName() == QLatin1String(m.ticked)) << entry->objectName().toStdString();
        }
        EXPECT_EQ(ticked, 1) << m.ticked;
        // A menu left open could take the next chip's click as a press outside itself, so it is
        // closed and the page settled first.
        QMetaObject::invokeMethod(menu, "close");
        page.settle();
    }

    // The menu stands for the built-in camera with an empty value, which the model has to turn
    // into no camera at all and not into an empty id.
    QMetaObject::invokeMethod(camera, "chosen", Q_ARG(QString, QString()));
    EXPECT_EQ(rig.model->settings().cameraID, std::nullopt) << "built-in: no camera stored";
}

// Start, Pause and Stop by button and by Ctrl+Return; the live panel takes
// the instructions' place while presenting.
TEST(HomePage, StartStopByButtonAndCtrlReturn)
{
    ModelRig rig;
    PageScene page(*rig.model, QStringLiteral("HomeView.qml"));
    ASSERT_TRUE(page.loaded()) << page.error().toStdString();
    EXPECT_TRUE(shows(page, "idleView"));
    EXPECT_FALSE(shows(page, "pauseButton"));

    PageScene::click(page.find(QStringLiteral("startStop")));
    rig.pump();
    page.settle();
    EXPECT_TRUE(rig.model->running());
    EXPECT_TRUE(shows(page, "livePanel"));
    EXPECT_FALSE(shows(page, "idleView"));
    EXPECT_TRUE(shows(page, "pauseButton"));
    EXPECT_EQ(text(page, "startStop", "text"), "Stop");

    PageScene::click(page.find(QStringLiteral("pauseButton")));
    page.settle();
    EXPECT_TRUE(rig.model->paused());
    EXPECT_EQ(text(page, "pauseButton", "text"), "Resume");
    EXPECT_EQ(text(page, "statusText", "text"), "Gestures paused");

    QQuickWindow *window = page.scene().window();
    // Keyboard shortcuts depend on their window being active, so activation is asked for before
    // the first key is sent.
    window->requestActivate();
    // The presentation is paused at this point but still running, so the key has to stop it and
    // not resume it.
    QTest::keyClick(window, Qt::Key_Return, Qt::ControlModifier);
    rig.pump();
    page.settle();
    EXPECT_FALSE(rig.model->running()) << "Ctrl+Return stops";
    EXPECT_TRUE(shows(page, "idleView"));
    QTest::keyClick(window, Qt::Key_Return, Qt::ControlModifier);
    rig.pump();
    EXPECT_TRUE(rig.model->running()) << "and starts again";
}

// The shortcuts write the tab before the page; the cheat sheet only the page.
TEST(HomePage, ShortcutChipsChooseTabThenPage)
{
    const struct
    {
        const char *chip;
        // Tab expected after the click. For the cheat sheet it is the starting tab, which shows
        // that the chip left it alone.
        const char *tab;
        const char *page;
    } cases[] = {
        {"practiceChip", "course", "practice"},
        {"sampleDeckChip", "sandbox", "practice"},
        {"cameraCheckChip", "check", "practice"},
        {"cheatSheetChip", "sandbox", "gestures"},
    };
    for (const auto &c : cases) {
        ModelRig rig;
        // A known starting tab, so that the practice and camera check chips have something to
        // change.
        rig.model->setPracticeTab(PracticeTab::sandbox);
        PageScene page(*rig.model, QStringLiteral("HomeView.qml"));
        ASSERT_TRUE(page.loaded()) << page.error().toStdString();
        QStringList order;
        QObject::connect(rig.model.get(), &AppModel::practiceTabChanged, [&] { order << QStringLiteral("tab"); });
        QObject::connect(rig.model.get(), &AppModel::pageChanged, [&] { order << QStringLiteral("page"); });
        PageScene::click(page.find(QLatin1String(c.chip)));
        EXPECT_EQ(rig.model->property("practiceTab").toString(), QLatin1String(c.tab)) << c.chip;
        EXPECT_EQ(rig.model->property("page").toString(), QLatin1String(c.page)) << c.chip;
        // Looks at the last change only, because a chip that keeps the sandbox tab need not report
        // a tab change. A chip that wrote the page first and then another tab would leave "tab"
        // here. The click has to cause some change, as last() needs a non-empty list.
        EXPECT_EQ(order.last(), "page") << c.chip;
    }
}

// The shortcut chips stay inside the page's centred column: one row where it
// fits, two in the page beside the sidebar of the smallest window.
TEST(HomePage, ShortcutChipsStayInsideTheCentredColumn)
{
    const struct
    {
        // Width of the page alone: 1180 - 253 = 927 in the first case and 940 - 253 = 687 in the
        // second.
        int width;
        int rows;
    } pages[] = {{1180 - 253, 1}, {940 - 253, 2}};
    for (const auto &p : pages) {
        SCOPED_TRACE(p.width);
        ModelRig rig;
        PageScene page(*rig.model, QStringLiteral("HomeView.qml"), {p.width, 780});
        ASSERT_TRUE(page.loaded()) << page.error().toStdString();
        QSet<int> tops;
        for (const char *name : {"practiceChip", "sampleDeckChip", "cameraCheckChip", "cheatSheetChip"}) {
            QQuickItem *chip = page.find(QLatin1String(name));
            ASSERT_TRUE(chip) << name;
            // Mapped to the scene because a chip's own position is relative to its parent, while
            // the margins below are counted from the page's edges.
            const QRectF at = chip->mapRectToScene(chip->boundingRect());
            EXPECT_GE(at.left(), 40) << name;
            // At width 687 a chip may reach from 40 to 647, at 927 from 40 to 887.
            EXPECT_LE(at.right(), p.width - 40) << name;
            // Chips in one row share a top edge, so the number of different tops is the number of
            // rows. Rounding keeps a fraction of a pixel from counting as another row.
            tops.insert(qRound(at.top()));
        }
        EXPECT_EQ(tops.size(), p.rows);
        QQuickItem *card = page.find(QStringLiteral("composerCard"));
        ASSERT_TRUE(card);
        const QRectF at = card->mapRectToScene(card->boundingRect());
        // The gap on the left has to equal the gap on the right within one pixel: with a left edge
        // at 40 and width 687, the right edge belongs at 647.
        EXPECT_NEAR(at.left(), p.width - at.right(), 1) << "the column stays centred";
    }
}

// Without XTEST nothing can be allowed: Home says why keys are not pressed
// once, in this desktop's words, before and after a presentation.
TEST(HomePage, WithoutXtestSaysOnceWhyNoKeysArePressed)
{
    ModelRig rig;
    rig.keys->allowed = false;
    // Changing the flag on the rig's keys is not enough; the refresh makes the model take it up
    // before the page is built.
    rig.model->refreshPermissions();
    PageScene page(*rig.model, QStringLiteral("HomeView.qml"));
    ASSERT_TRUE(page.loaded()) << page.error().toStdString();
    const QString sentence = QStringLiteral("Korvani cannot press keys here: this X11 session has no XTEST extension.");

    for (const char *when : {"before", "after presenting"}) {
        if (QLatin1String(when) != QLatin1String("before")) {
            rig.model->start();
            rig.pump();
            // Being unable to press keys does not keep a presentation from starting.
            ASSERT_TRUE(rig.model->running());
            rig.model->stop();
            rig.pump();
        }
        page.settle();
        const QStringList texts = shownTexts(page.scene().root());
        // Comparing the whole filtered list checks wording and number together: a second text that
        // mentions XTEST would make it two entries long.
        EXPECT_EQ(texts.filter(QStringLiteral("XTEST")), QStringList{sentence}) << when;
        // Words that would point to a permission the user could grant. The filter is case
        // sensitive, so only the capitalised "Allow" is caught.
        for (const char *mac : {"Accessibility", "permission", "Allow"})
            EXPECT_TRUE(texts.filter(QLatin1String(mac)).isEmpty()) << when << ": " << mac;
    }
}

// The rating prompt: due after three good presentations while not
// presenting; either answer ends it for good, "Rate Korvani" after opening
// the reviews page.
TEST(HomePage, RatingPromptShowsOnceDueAndEndsWithEitherAnswer)
{
    RecordingOpener opener;
    LinksQml::setOpener(&opener);
    for (const char *answer : {"rateButton", "notNowButton"}) {
        ModelRig rig;
        // Two good presentations and no answer yet, one short of the prompt. The relaunch lets the
        // model start from these stored figures.
        Store::setStats({2, false});
        rig.relaunch();
        {
            // Lives in a scope of its own so that the page is gone before the rig is relaunched
            // below.
            PageScene page(*rig.model, QStringLiteral("HomeView.qml"));
            EXPECT_FALSE(shows(page, "reviewCard")) << "two good presentations";
        }
        Store::setStats({3, false});
        rig.relaunch();
        PageScene page(*rig.model, QStringLiteral("HomeView.qml"));
        EXPECT_TRUE(shows(page, "reviewCard"));
        rig.model->start();
        rig.pump();
        EXPECT_FALSE(shows(page, "reviewCard")) << "hidden while presenting";
        rig.model->stop();
        EXPECT_TRUE(shows(page, "reviewCard"));

        // The opener is shared by both rounds, so the address from "rateButton" would otherwise
        // still be there when "notNowButton" expects none.
        opener.opened.clear();
        PageScene::click(page.find(QLatin1String(answer)));
        EXPECT_FALSE(shows(page, "reviewCard")) << answer;
        EXPECT_TRUE(Store::stats().reviewDone) << answer;
        // Turned into a std::string because comparing two char pointers would compare addresses
        // and not letters.
        if (answer == std::string("rateButton"))
            EXPECT_EQ(opener.opened, QList<QUrl>{*Links::storeReviews()});
        else
            EXPECT_TRUE(opener.opened.isEmpty());
    }
    LinksQml::setOpener(nullptr);
}

// A link that nothing on this computer opens says so under the button that
// was pressed, with the address to copy; the rating prompt then stays.
TEST(HomePage, ALinkNothingOpensSaysSoUnderItsButtonWithTheAddress)
{
    RecordingOpener opener;
    opener.taken = false;
    LinksQml::setOpener(&opener);
    const struct
    {
        const char *view;
        const char *button;
        // Name by which LinksQml looks the address up, not the address itself.
        const char *link;
    } links[] = {
        {"HomeView.qml", "rateButton", "storeReviews"}, {"PrivacyView.qml", "privacyEmail", "email"},
        {"PrivacyView.qml", "privacyPolicy", "privacy"}, {"AboutView.qml", "aboutSite", "site"},
        {"AboutView.qml", "aboutEmail", "email"},
    };
    for (const auto &l : links) {
        SCOPED_TRACE(l.button);
        ModelRig rig;
        // Makes the rating prompt due, without which the Home page would not show the rate button.
        Store::setStats({3, false});
        rig.relaunch();
        // Tall enough that every button shows without scrolling.
        PageScene page(*rig.model, QLatin1String(l.view), {1180, 3000});
        ASSERT_TRUE(page.loaded()) << page.error().toStdString();
        QQuickItem *button = page.find(QLatin1String(l.button));
        ASSERT_TRUE(button);
        // The notice has a content item of its own, as popups do, so it is found among the
        // button's QObject children and not as a visual item of the page.
        QObject *notice = button->findChild<QObject *>(QStringLiteral("linkNotice"));
        ASSERT_TRUE(notice) << "no notice under the button";
        EXPECT_FALSE(notice->property("visible").toBool());

        opener.opened.clear();
        PageScene::click(button);
        page.settle();
        EXPECT_EQ(opener.opened.size(), 1);
        EXPECT_TRUE(notice->property("visible").toBool());
        auto *content = notice->property("contentItem").value<QQuickItem *>();
        ASSERT_TRUE(content);
        const QStringList texts = shownTexts(content);
        ASSERT_EQ(texts.size(), 2) << texts.join(u'|').toStdString(); // the sentence and "Copy"
        EXPECT_TRUE(texts[0].startsWith(QStringLiteral("No "))) << texts[0].toStdString();
        // The address is not one of the two texts counted above, so it is found by name and
        // checked by itself.
        QQuickItem *address = PageScene::find(content, QStringLiteral("linkNoticeAddress"));
        ASSERT_TRUE(address && address->isVisible());
        EXPECT_EQ(address->property("text").toString(), LinksQml().address(QLatin1String(l.link)));
        EXPECT_EQ(notice->property("parent").value<QQuickItem *>(), button);
        // The notice's y is relative to its parent, shown above to be the button, so a value
        // beyond the button's height lies below it.
        EXPECT_GT(notice->property("y").toDouble(), button->height()) << "under the button";
    }
    EXPECT_FALSE(Store::stats().reviewDone) << "the prompt stays for another answer";
    LinksQml::setOpener(nullptr);
}

} // namespace
