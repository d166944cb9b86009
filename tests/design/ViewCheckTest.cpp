// The check the galleries run over every picture, on small scenes that each
// show one thing a person would find wrong, and one that shows none, in the
// light and the dark appearance.

#include "DesignFixtures.h"
#include "QuickScene.h"
#include "ViewCheck.h"

#include <gtest/gtest.h>

namespace {

// Every scene in the table runs twice, once in each appearance, through load, grab and
// `ViewCheck::problems`. A row with an expected text passes when that text occurs among the
// problems found, even beside others; a row with an empty one passes only when nothing at all is
// found. The rows in pairs pin the limits: the same colour that fails at 19 px regular passes at
// 19 px bold and at 24 px.
TEST(ViewCheck, FindsWhatAPersonWouldSeeInEitherAppearance)
{
    // The scenes draw on the page's paper in its ink, so each reads in both
    // appearances; `nearlyEnough` is a colour 4.2:1 from the paper in either.
    const struct
    {
        const char *what;
        // A fragment without the Controls import, which the loop puts in front of it. The roots
        // give no size of their own.
        const char *qml;
        // Object names of items that have to lie wholly inside the window. Only the last row names
        // one: `go` starts at 90 and is 20 high, so it ends at 110 in a window 100 high.
        QStringList mustShow;
        const char *light; // empty: no problem at all
        // Kept apart from `light` because a row may fail in one appearance only: the white pop-up
        // is in order on light paper and a problem on dark.
        const char *dark;
    } cases[] = {
        {"plain text", R"(Rectangle { color: G.paper; Text { text: "Plain words"; color: G.ink; font.pixelSize: 14 } })",
         {}, "", ""},
        {"elided", R"(Rectangle { color: G.paper
             Text { width: 60; text: "A line longer than its box"; color: G.ink; elide: Text.ElideRight; font.pixelSize: 14 } })",
         {}, "is elided", "is elided"},
        {"cut by a clip", R"(Rectangle { color: G.paper
             Item { width: 60; height: 40; clip: true
                 Text { text: "A line longer than its box"; color: G.ink; font.pixelSize: 14 } } })",
         {}, "is cut", "is cut"},
        {"cut by the window", R"(Rectangle { color: G.paper
             Text { x: 150; text: "A line running off"; color: G.ink; font.pixelSize: 14 } })",
         {}, "is cut", "is cut"},
        {"too small", R"(Rectangle { color: G.paper; Text { text: "Fine print"; color: G.ink; font.pixelSize: 7 } })", {},
         "too small to read", "too small to read"},
        {"faint", R"(Rectangle { color: G.paper; Text { text: "Ghost words"; color: G.rule; font.pixelSize: 16 } })",
         {}, "is faint", "is faint"},
        {"faint on half its height", R"(Rectangle { color: G.paper
             Rectangle { y: 20; width: 200; height: 40; color: "#c03030" }
             Text { text: "HALF"; color: G.paper; font.pixelSize: 28; font.bold: true } })",
         {}, "is faint", "is faint"},
        {"body text below 4.5:1", R"(Rectangle { color: G.paper
             Text { text: "Allowed"; color: G.dark ? "#7a7a7a" : "#2f7d4f"; font.pixelSize: 14 } })",
         {}, "is faint", "is faint"},
        {"regular text of 19 px below 4.5:1", R"(Rectangle { color: G.paper
             Text { text: "Allowed"; color: G.dark ? "#7a7a7a" : "#2f7d4f"; font.pixelSize: 19 } })",
         {}, "is faint", "is faint"},
        {"large text needs only 3:1", R"(Rectangle { color: G.paper
             Text { text: "Allowed"; color: G.dark ? "#7a7a7a" : "#2f7d4f"; font.pixelSize: 24 } })",
         {}, "", ""},
        {"bold text from 18.7 px needs only 3:1", R"(Rectangle { color: G.paper
             Text { text: "Allowed"; color: G.dark ? "#7a7a7a" : "#2f7d4f"; font.pixelSize: 19; font.bold: true } })",
         {}, "", ""},
        {"a pop-up that keeps its own white", R"(Rectangle { color: G.paper
             Popup { visible: true; width: 120; height: 60; background: Rectangle { color: "white" } } })",
         {}, "", "stays light in the dark appearance"},
        {"two texts over each other", R"(Rectangle { color: G.paper
             Text { text: "First words"; color: G.ink; font.pixelSize: 14 }
             Text { x: 20; y: 2; text: "Second words"; color: G.ink; font.pixelSize: 14 } })",
         {}, "overlaps", "overlaps"},
        // A control's parts stand 3:1 from what lies behind them.
        {"a slider as the style draws it in the page's colours", R"(Rectangle { color: G.paper
             Slider { x: 20; y: 30; width: 160; from: 1; to: 5; value: 3
                 palette { window: G.paper; button: G.paper2; base: G.paper2; light: G.paper2; midlight: G.rule
                           mid: G.ink2; dark: G.signalInk; highlight: G.signalInk; shadow: G.ink } } })",
         {}, "the track of Slider is faint", "the track of Slider is faint"},
        {"a slider's handle in the page's colours", R"(Rectangle { color: G.paper
             Slider { id: s; x: 20; y: 30; width: 160; height: 24; value: 0.5
                 background: Rectangle { y: 10; width: s.width; height: 4; color: G.ink2 }
                 handle: Rectangle { x: s.visualPosition * (s.width - 20); y: 2; width: 20; height: 20; radius: 10
                                     color: G.paper2; border.width: 1; border.color: G.rule } } })",
         {}, "the handle of Slider is faint", "the handle of Slider is faint"},
        {"a slider in the inks", R"(Rectangle { color: G.paper
             Slider { id: s; x: 20; y: 30; width: 160; height: 24; value: 0.5
                 background: Rectangle { y: 10; width: s.width; height: 4; color: G.ink2 }
                 handle: Rectangle { x: s.visualPosition * (s.width - 20); y: 2; width: 20; height: 20; radius: 10
                                     color: G.ink } } })",
         {}, "", ""},
        {"a switch's knob in the page's colour on an inked track", R"(Rectangle { color: G.paper
             Switch { x: 20; y: 30; checked: true
                 indicator: Rectangle { width: 40; height: 20; radius: 10; color: G.ink
                     Rectangle { x: 22; y: 2; width: 16; height: 16; radius: 8; color: G.paper } } } })",
         {}, "", ""},
        {"a scroll bar's pale thumb", R"(Rectangle { color: G.paper
             ScrollBar { x: 20; height: 100; size: 0.3; position: 0.2; policy: ScrollBar.AlwaysOn; active: true
                 contentItem: Rectangle { implicitWidth: 6; color: G.rule } } })",
         {}, "the thumb of ScrollBar is faint", "the thumb of ScrollBar is faint"},
        {"main action below the fold", R"(Rectangle { color: G.paper
             Rectangle { objectName: "go"; y: 90; width: 40; height: 20; color: G.ink } })",
         {QStringLiteral("go")}, "not wholly in view", "not wholly in view"},
    };
    for (const bool dark : {false, true}) {
        // The appearance is set before the scene loads, so the colours it reads from `G` and the
        // `dark` passed to the check below agree.
        DesignFixtures::setAppearance(dark);
        for (const auto &c : cases) {
            const std::string where = std::string(c.what) + (dark ? " (dark)" : " (light)");
            QString error;
            // Each row gets a scene of its own, destroyed at the end of its turn, so no item or
            // pop-up of one row can show in the next. The window of 200 by 100 is part of the
            // cases: a text at x 150 has 50 px left before it runs off.
            auto scene = QuickScene::load(QByteArray("import QtQuick.Controls\n") + c.qml, {200, 100}, &error);
            // The lines below use the scene, so a fragment that fails to load ends the test here
            // and shows the QML error.
            ASSERT_TRUE(scene) << where << ": " << error.toStdString();
            // Makes the root's paper fill the whole window, so the texts are measured against it
            // out to the edges.
            scene->root()->setSize({200, 100});
            const QImage drawn = scene->grab();
            // The check gets both the live window and the picture just taken of it; nothing may
            // change the scene between the grab and this call.
            const QStringList found = ViewCheck::problems({scene->window(), drawn, dark, c.mustShow});
            const QLatin1String expected(dark ? c.dark : c.light);
            if (expected.isEmpty()) {
                EXPECT_TRUE(found.isEmpty()) << where << ": " << found.join(QLatin1Char('\n')).toStdString();
            } else {
                // Joined into one string, so the expected words may sit anywhere in any of the
                // problems. The match is on exact letter case, and a change to the check's wording
                // has to be made in the table too.
                EXPECT_TRUE(found.join(QLatin1Char('\n')).contains(expected))
                    << where << ": " << found.join(QLatin1Char('\n')).toStdString();
            }
        }
    }
    // The appearance outlives the scenes, so it goes back to light for whatever test runs next in
    // the same process.
    DesignFixtures::setAppearance(false);
}

} // namespace
