#include "platform/x11/DesktopSupport.h"

#include "core/slides/SlideController.h"
#include "shell/SystemParts.h"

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
    NavResult perform(SlideController &controller, NavCommand cmd, const KorvaniSettings &settings)
    {
        std::optional<NavResult> result;
        controller.perform(cmd, settings, [&](NavResult r) { result = r; });
        waitUntil([&] { return result.has_value(); });
        return *result;
    }
};

} // namespace

TEST_F(SlideDesktopTest, theWindowInFrontReceivesTheKeyOfEachSetting)
{
    KeyWindow deck(QStringLiteral("KorvaniSlides"));
    deck.waitFor(QStringLiteral("focus"));
    SlideController controller(SystemParts().slideServices());
    ASSERT_TRUE(controller.canPressKeys());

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
        const int before = deck.count(c.line);
        const NavResult result = perform(controller, c.cmd, withNextKey(c.nextKey));
        EXPECT_EQ(result, (NavResult{true, "KorvaniSlides", "key press", std::nullopt})) << c.line.toStdString();
        deck.waitFor(c.line, before + 1);
    }
}

TEST_F(SlideDesktopTest, withThisAppInFrontTheDeckIsActivatedThenGetsTheKey)
{
    KeyWindow deck(QStringLiteral("KorvaniSlides"));
    deck.waitFor(QStringLiteral("focus"));
    SlideController controller(SystemParts().slideServices());

    QWidget own;
    own.setWindowTitle(QStringLiteral("Korvani"));
    own.resize(200, 100);
    own.show();
    own.activateWindow();
    deck.waitFor(QStringLiteral("unfocus"));
    const std::unique_ptr<Workspace> workspace = makeSystemWorkspace();
    waitUntil([&] { return workspace->frontApp() && isThisApp(*workspace->frontApp()); });
    ASSERT_TRUE(controller.target().has_value());
    EXPECT_EQ(controller.target()->pid, deck.pid());

    const NavResult result = perform(controller, NavCommand::next, KorvaniSettings());
    EXPECT_EQ(result, (NavResult{true, "KorvaniSlides", "key press", std::nullopt}));
    deck.waitFor(QStringLiteral("key Right"));
    // The key came after the deck had the focus back.
    EXPECT_LT(deck.lines().lastIndexOf(QStringLiteral("focus")), deck.lines().indexOf(QStringLiteral("key Right")));
}
