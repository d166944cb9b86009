/*
 * Runs a real SlideController against a KeyWindow on the desktop and checks which window ends up
 * with the key press. The tests wait for the deck's "focus" line before they build the controller,
 * so the deck is already in front when the controller starts. Commands go through the fixture's
 * perform, which turns the callback answer into a return value. The deck's own lines then show
 * what arrived, and the NavResult shows what the controller reports.
 */
#include "platform/x11/DesktopSupport.h"

#include "core/slides/SlideController.h"
#include "shell/SystemParts.h"

#include <QSlider>
#include <QWidget>

using namespace DesktopSupport;

namespace {

KorvaniSettings withNextKey(NextKey key)
{
    KorvaniSettings s;
    s.nextKey = key;
    return s;
}

struct SlideDesktopTest : DesktopTest
{
    // The callback writes into a local, so this waits for the answer before returning. If none
    // comes, the expectation fails and a default NavResult goes back, which spares the caller from
    // reading an empty optional.
    NavResult perform(SlideController &controller, NavCommand cmd, const KorvaniSettings &settings)
    {
        std::optional<NavResult> result;
        controller.perform(cmd, settings, [&](NavResult r) { result = r; });
        EXPECT_TRUE(waitUntil([&] { return result.has_value(); })) << "the controller never answered";
        return result.value_or(NavResult{});
    }
};

} // namespace

TEST_F(SlideDesktopTest, theWindowInFrontReceivesTheKeyOfEachSetting)
{
    KeyWindow deck(QStringLiteral("KorvaniSlides"));
    ASSERT_TRUE(deck.waitFor(QStringLiteral("focus")));
    SlideController controller(SystemParts().slideServices());
    ASSERT_TRUE(controller.canPressKeys());

    // Going back is Left for both arrowRight and space; only pageDown has a counterpart of its
    // own. Next and Prior are the X11 names for Page Down and Page Up.
    const struct
    {
        NextKey nextKey;
        NavCommand cmd;
        QString line;
    } cases[] = {
        {NextKey::arrowRight, NavCommand::next, "key Right"}, {NextKey::arrowRight, NavCommand::prev, "key Left"},
        {NextKey::pageDown, NavCommand::next, "key Next"},    {NextKey::pageDown, NavCommand::prev, "key Prior"},
        {NextKey::space, NavCommand::next, "key space"},      {NextKey::space, NavCommand::prev, "key Left"},
    };
    for (const auto &c : cases) {
        // "key Left" is expected twice, so the deck may already have logged it: the second time,
        // before is 1 and the wait asks for 2. Waiting for the bare line would accept the old one.
        const int before = deck.count(c.line);
        const NavResult result = perform(controller, c.cmd, withNextKey(c.nextKey));
        EXPECT_EQ(result, (NavResult{true, "KorvaniSlides", "key press", std::nullopt})) << c.line.toStdString();
        ASSERT_TRUE(deck.waitFor(c.line, before + 1));
    }
}

TEST_F(SlideDesktopTest, withThisAppInFrontTheDeckIsActivatedThenGetsTheKey)
{
    KeyWindow deck(QStringLiteral("KorvaniSlides"));
    ASSERT_TRUE(deck.waitFor(QStringLiteral("focus")));
    SlideController controller(SystemParts().slideServices());

    QWidget own;
    own.setWindowTitle(QStringLiteral("Korvani"));
    own.resize(200, 100);
    own.show();
    own.activateWindow();
    ASSERT_TRUE(deck.waitFor(QStringLiteral("unfocus")));
    const std::unique_ptr<Workspace> workspace = makeSystemWorkspace();
    // The deck losing focus does not yet mean the workspace reports this application in front, so
    // both are awaited before the target is checked.
    ASSERT_TRUE(waitUntil([&] { return isThisApp(workspace->frontApp().value_or(RunningApp{})); }));
    ASSERT_TRUE(controller.target().has_value());
    EXPECT_EQ(controller.target()->pid, deck.pid());

    const NavResult result = perform(controller, NavCommand::next, KorvaniSettings());
    EXPECT_EQ(result, (NavResult{true, "KorvaniSlides", "key press", std::nullopt}));
    ASSERT_TRUE(deck.waitFor(QStringLiteral("key Right")));
    // The key came after the deck had the focus back.
    EXPECT_LT(deck.lines().lastIndexOf(QStringLiteral("focus")), deck.lines().indexOf(QStringLiteral("key Right")));
}

TEST_F(SlideDesktopTest, whenTheDeckQuitsNoKeyReachesOurFocusedSlider)
{
    KeyWindow deck(QStringLiteral("KorvaniSlides"));
    ASSERT_TRUE(deck.waitFor(QStringLiteral("focus")));
    SlideController controller(SystemParts().slideServices());

    // Our settings window is in front, its slider focused: a Right key would
    // move it.
    QSlider slider(Qt::Horizontal);
    slider.setWindowTitle(QStringLiteral("Korvani"));
    slider.setRange(1, 5);
    // In the middle of the range a stray key shows in either direction: Right would make it 4,
    // Left 2.
    slider.setValue(3);
    slider.resize(300, 60);
    slider.show();
    slider.activateWindow();
    slider.setFocus();
    ASSERT_TRUE(deck.waitFor(QStringLiteral("unfocus")));
    ASSERT_TRUE(waitUntil([&] { return slider.hasFocus(); }));
    ASSERT_TRUE(controller.target().has_value());

    deck.quit();
    // The target goes some time after the quit, so perform has to wait until the controller has
    // dropped it.
    ASSERT_TRUE(waitUntil([&] { return !controller.target(); }));
    const NavResult result = perform(controller, NavCommand::next, KorvaniSettings());
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.noTarget);
    EXPECT_TRUE(result.problem.has_value());
    // Give a stray key time to arrive.
    waitUntil([] { return false; }, std::chrono::milliseconds(200));
    EXPECT_EQ(slider.value(), 3);
}
