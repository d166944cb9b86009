// The check the galleries run over every picture, on small scenes that each
// show one thing a person would find wrong, and one that shows none.

#include "QuickScene.h"
#include "ViewCheck.h"

#include <gtest/gtest.h>

namespace {

TEST(ViewCheck, FindsWhatAPersonWouldSee)
{
    const struct
    {
        const char *what;
        const char *qml;
        QStringList mustShow;
        const char *expected; // empty: no problem at all
    } cases[] = {
        {"plain text", R"(Rectangle { color: "white"; Text { text: "Plain words"; font.pixelSize: 14 } })", {}, ""},
        {"elided", R"(Rectangle { color: "white"
             Text { width: 60; text: "A line longer than its box"; elide: Text.ElideRight; font.pixelSize: 14 } })",
         {}, "is elided"},
        {"cut by a clip", R"(Rectangle { color: "white"
             Item { width: 60; height: 40; clip: true
                 Text { text: "A line longer than its box"; font.pixelSize: 14 } } })",
         {}, "is cut"},
        {"cut by the window", R"(Rectangle { color: "white"
             Text { x: 150; text: "A line running off"; font.pixelSize: 14 } })",
         {}, "is cut"},
        {"too small", R"(Rectangle { color: "white"; Text { text: "Fine print"; font.pixelSize: 7 } })", {},
         "too small to read"},
        {"faint", R"(Rectangle { color: "white"; Text { text: "Ghost words"; color: "#e4e4e4"; font.pixelSize: 16 } })",
         {}, "is faint"},
        {"faint on half its height", R"(Rectangle { color: "white"
             Rectangle { y: 20; width: 200; height: 40; color: "#c03030" }
             Text { text: "HALF"; color: "white"; font.pixelSize: 28; font.bold: true } })",
         {}, "is faint"},
        {"two texts over each other", R"(Rectangle { color: "white"
             Text { text: "First words"; font.pixelSize: 14 }
             Text { x: 20; y: 2; text: "Second words"; font.pixelSize: 14 } })",
         {}, "overlaps"},
        {"main action below the fold", R"(Rectangle { color: "white"
             Rectangle { objectName: "go"; y: 90; width: 40; height: 20; color: "black" } })",
         {QStringLiteral("go")}, "not wholly in view"},
    };
    for (const auto &c : cases) {
        QString error;
        auto scene = QuickScene::load(c.qml, {200, 100}, &error);
        ASSERT_TRUE(scene) << c.what << ": " << error.toStdString();
        scene->root()->setSize({200, 100});
        const QImage drawn = scene->grab();
        const QStringList found = ViewCheck::problems({scene->window(), drawn, false, c.mustShow});
        if (QLatin1String(c.expected).isEmpty()) {
            EXPECT_TRUE(found.isEmpty()) << c.what << ": " << found.join(QLatin1Char('\n')).toStdString();
        } else {
            EXPECT_TRUE(found.join(QLatin1Char('\n')).contains(QLatin1String(c.expected)))
                << c.what << ": " << found.join(QLatin1Char('\n')).toStdString();
        }
    }
}

} // namespace
