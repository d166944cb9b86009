#include "platform/x11/DesktopSupport.h"

#include "support/Slideshow.h"

using namespace DesktopSupport;

namespace {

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
