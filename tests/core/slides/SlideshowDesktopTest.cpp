#include "platform/x11/DesktopSupport.h"

#include "core/slides/SlideController.h"
#include "core/slides/SlidePrinters.h"
#include "shell/SystemParts.h"
#include "support/Slideshow.h"

#include <QKeyEvent>
#include <QWidget>

#include <cstdio>
#include <functional>

using namespace DesktopSupport;
using namespace std::chrono_literals;

namespace {

// A window of this application that counts the keys it is given.
struct OwnWindow : QWidget
{
    int keys = 0;
    OwnWindow()
    {
        setWindowTitle(QStringLiteral("Korvani"));
        // Away from the middle of the screen, where the slide is read.
        setGeometry(40, 40, 320, 200);
    }
    void keyPressEvent(QKeyEvent *) override { ++keys; }
};

bool thisAppInFront(const Workspace &workspace)
{
    const std::optional<RunningApp> front = workspace.frontApp();
    return front && isThisApp(*front);
}

QString targetName(const SlideController &controller)
{
    return controller.target().value_or(RunningApp{}).name.value_or(QStringLiteral("no target"));
}

// One LibreOffice for the whole file: it takes seconds to come up.
struct SlideshowDesktopTest : DesktopTest
{
    static inline Slideshow *show = nullptr;

    static void TearDownTestSuite()
    {
        delete show;
        show = nullptr;
    }

    void SetUp() override
    {
        DesktopTest::SetUp();
        if (IsSkipped())
            return;
        if (const std::optional<QString> why = Slideshow::unavailable())
            GTEST_SKIP() << why->toStdString();
        if (!show) {
            show = new Slideshow;
            if (!show->start())
                FAIL() << show->error().toStdString();
        }
        ASSERT_NE(show->showWindow(), 0u) << show->error().toStdString();
        // Each test starts on the first slide with the show in front.
        show->activate(show->showWindow());
        ASSERT_TRUE(show->waitUntilActive(show->showWindow()));
        for (int i = 0; i < 3 * Slideshow::slideCount && show->slideOnScreen() != 0; ++i) {
            const int slide = show->slideOnScreen();
            run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Left")});
            show->waitForSlide(slide - 1, std::chrono::seconds(1));
        }
        ASSERT_EQ(show->slideOnScreen(), 0);
    }
};

} // namespace

TEST_F(SlideshowDesktopTest, theShowMovesWithTheArrowKeys)
{
    EXPECT_NE(show->editorWindow(), 0u);
    EXPECT_GT(show->pid(), 0);
    run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Right")});
    EXPECT_TRUE(show->waitForSlide(1));
    run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Right")});
    EXPECT_TRUE(show->waitForSlide(2));
    run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Left")});
    EXPECT_TRUE(show->waitForSlide(1));
}

TEST_F(SlideshowDesktopTest, theShowGoesByItsEditorsNameAndBothAreOneTarget)
{
    SlideController controller(SystemParts().slideServices());
    std::vector<RunningApp> targets;
    controller.onTargetChange = [&](const std::optional<RunningApp> &app) { targets.push_back(*app); };
    const std::unique_ptr<Workspace> workspace = makeSystemWorkspace();

    // The show's class ("Soffice") has no desktop entry; its editor's has.
    // Entries are read away from the main thread, so the name may come later.
    ASSERT_TRUE(waitUntil([&] {
        const std::optional<RunningApp> front = workspace->frontApp();
        return front && front->name == QStringLiteral("LibreOffice Impress");
    }));
    const std::optional<RunningApp> showApp = workspace->frontApp();
    ASSERT_TRUE(showApp);
    EXPECT_EQ(showApp->pid, show->pid());
    EXPECT_EQ(showApp->identifier, "Soffice");
    EXPECT_EQ(showApp->name, "LibreOffice Impress");
    EXPECT_EQ(showApp->icon, "libreoffice-impress");

    // The controller's own look-up tells it the show's name once, as a change
    // of its target; only switches between the show and its editor count
    // from here.
    ASSERT_TRUE(waitUntil([&] { return !targets.empty() && targets.back().name == QStringLiteral("LibreOffice Impress"); }));
    targets.clear();
    for (int i = 0; i < 2; ++i) {
        show->activate(show->editorWindow());
        ASSERT_TRUE(show->waitUntilActive(show->editorWindow()));
        EXPECT_EQ(workspace->frontApp().value_or(RunningApp{}).name, "LibreOffice Impress");
        show->activate(show->showWindow());
        ASSERT_TRUE(show->waitUntilActive(show->showWindow()));
    }
    // Another application's activation comes after every switch above.
    KeyWindow other(QStringLiteral("KorvaniOther"));
    ASSERT_TRUE(waitUntil([&] { return !targets.empty() && targets.back().pid == other.pid(); }));
    ASSERT_EQ(targets.size(), 1u) << targets.front().name.value_or("").toStdString();
}

// Just after LibreOffice starts, the show may come forward before its editor
// is listed, and is then known only by its window's class.
TEST_F(SlideshowDesktopTest, fromOurWindowTheTargetGoesByTheNameItHasNow)
{
    const auto xdotool = [](const char *command, xcb_window_t window) {
        run(QStringLiteral("xdotool"), {QLatin1String(command), QStringLiteral("--sync"), QString::number(window)});
    };
    const std::unique_ptr<Workspace> workspace = makeSystemWorkspace();
    struct EditorBack
    {
        std::function<void()> restore;
        ~EditorBack() { restore(); }
    } editorBack{[&] { xdotool("windowmap", show->editorWindow()); }};
    xdotool("windowunmap", show->editorWindow());
    ASSERT_TRUE(waitUntil([&] { return workspace->frontApp().value_or(RunningApp{}).name == "Soffice"; }))
        << workspace->frontApp().value_or(RunningApp{}).name.value_or("nothing in front").toStdString();
    SlideController controller(SystemParts().slideServices());
    std::vector<RunningApp> told;
    controller.onTargetChange = [&](const std::optional<RunningApp> &app) { told.push_back(app.value_or(RunningApp{})); };

    // The editor is back; the show comes forward again, then our window.
    xdotool("windowmap", show->editorWindow());
    show->activate(show->showWindow());
    ASSERT_TRUE(show->waitUntilActive(show->showWindow()));
    OwnWindow own;
    own.show();
    own.activateWindow();
    ASSERT_TRUE(waitUntil([&] { return thisAppInFront(*workspace); }));

    // The controller's own look-up answers when it will, before or after our
    // window came forward: either way the target goes by its name, and those
    // who show it were told that name.
    ASSERT_TRUE(waitUntil([&] { return targetName(controller) == "LibreOffice Impress"; }))
        << targetName(controller).toStdString();
    EXPECT_EQ(controller.target()->pid, show->pid());
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.back().pid, show->pid());
    EXPECT_EQ(told.back().name, "LibreOffice Impress");
}

TEST_F(SlideshowDesktopTest, fromOurWindowTheShowComesForwardNotItsEditor)
{
    // The editor, maximized, is in front of the show and is the last
    // application seen.
    show->activate(show->editorWindow());
    ASSERT_TRUE(show->waitUntilActive(show->editorWindow()));
    SlideController controller(SystemParts().slideServices());
    ASSERT_TRUE(controller.target());
    ASSERT_EQ(controller.target()->window, show->editorWindow());

    const std::unique_ptr<Workspace> workspace = makeSystemWorkspace();
    OwnWindow own;
    own.show();
    own.activateWindow();
    ASSERT_TRUE(waitUntil([&] { return thisAppInFront(*workspace); }));
    // The controller's own look-up gives the name, a moment after the
    // editor came forward.
    ASSERT_TRUE(waitUntil([&] { return targetName(controller) == "LibreOffice Impress"; }))
        << targetName(controller).toStdString();

    std::optional<NavResult> result;
    controller.perform(NavCommand::next, KorvaniSettings(), [&](NavResult r) { result = r; });
    ASSERT_TRUE(waitUntil([&] { return result.has_value(); }));
    EXPECT_EQ(*result, (NavResult{true, "LibreOffice Impress", "key press", std::nullopt}));
    // The middle of the screen shows the show's next slide: the show is on top.
    EXPECT_TRUE(show->waitForSlide(1));
    EXPECT_EQ(show->activeWindow(), show->showWindow());
    EXPECT_EQ(own.keys, 0);
}

// Our window, just shown, may take the focus back from the show right after
// the window manager handed it over: each key then reaches the show or comes
// back with a problem, and is never reported as done when it went elsewhere.
TEST_F(SlideshowDesktopTest, aKeyFromAJustShownWindowOfOursReachesTheShowOrComesBackAsAProblem)
{
    SlideController controller(SystemParts().slideServices());
    int delivered = 0;
    for (int i = 0; i < 20; ++i) {
        // The show repaints where our last window was.
        ASSERT_TRUE(waitUntil([&] { return show->slideOnScreen() >= 0; })) << "try " << i;
        const int slide = show->slideOnScreen();
        const NavCommand cmd = slide == 0 ? NavCommand::next : NavCommand::prev;
        OwnWindow own;
        own.show();
        own.activateWindow();
        waitUntil([] { return false; }, std::chrono::milliseconds(i % 4 * 5)); // 0 to 15 ms later

        std::optional<NavResult> result;
        controller.perform(cmd, KorvaniSettings(), [&](NavResult r) { result = r; });
        ASSERT_TRUE(waitUntil([&] { return result.has_value(); })) << "try " << i;
        // Give a stray key time to arrive.
        waitUntil([] { return false; }, 100ms);
        if (result->ok) {
            EXPECT_EQ(result->problem, std::nullopt) << "try " << i;
            EXPECT_EQ(own.keys, 0) << "try " << i << ": reported done, but the key went to our own window";
            EXPECT_TRUE(show->waitForSlide(cmd == NavCommand::next ? slide + 1 : slide - 1))
                << "try " << i << ": reported done, but the show did not move";
            ++delivered;
        } else {
            EXPECT_TRUE(result->problem.has_value()) << "try " << i;
        }
        own.close();
        waitUntil([] { return false; }, 100ms);
    }
    std::printf("%d of 20 keys reached the show, %d came back as a problem\n", delivered, 20 - delivered);
}
