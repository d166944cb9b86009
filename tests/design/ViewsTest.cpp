/*
 * Loads small QML scenes made of the design system's components and checks their sizes, positions,
 * colours and reaction to keys. A test loads its scene through `scene()`, finds items by object
 * name, and compares either their properties or single pixels of the grabbed window with the
 * colours in `G`. Pixels are addressed from an item's rectangle in the window, so the checks hold
 * wherever the item is placed. Tests that measure laid-out items grab first, because layouts
 * settle when a frame is prepared. The key and focus tests need an active window before they give
 * focus to anything.
 */
#include "design/Colors.h"

#include "DesignFixtures.h"
#include "QuickScene.h"

#include <QQmlProperty>
#include <QTest>

#include <functional>

// The scenes are drawn on the window's white.
#include <gtest/gtest.h>

namespace {

// Returns null when the QML does not load, so every caller asserts on the result before using it.
// The size is the window's, which need not be the root item's.
std::unique_ptr<QuickScene> scene(const QByteArray &qml, QSize size = {600, 400})
{
    QString error;
    auto loaded = QuickScene::load(qml, size, &error);
    // EXPECT and not ASSERT, since a fatal assertion returns without a value and cannot stand in a
    // function that returns one. The failure with its QML error is recorded here, and the caller's
    // own assertion stops the test.
    EXPECT_TRUE(loaded) << error.toStdString();
    return loaded;
}

// Reads a property by its QML name. A name that does not exist gives an invalid QVariant, which
// converts to 0, false or null without complaint, so a misspelt name can look like a real value.
QVariant read(QObject *object, const char *property)
{
    return QQmlProperty::read(object, QString::fromLatin1(property));
}

// Tells whether a fully opaque pixel of exactly this colour lies in the area. The area has to lie
// inside the image, and blended edge pixels do not count as a match.
bool anyPixel(const QImage &image, const QRect &area, const QColor &color)
{
    // Both loops include their last value, because a QRect's bottom() and right() are the last row
    // and column inside it, not one past them.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            // QColor::rgb() drops the alpha and reports the colour as opaque, so the alpha needs a
            // test of its own.
            if (image.pixelColor(x, y).rgb() == color.rgb() && image.pixelColor(x, y).alpha() == 255)
                return true;
        }
    }
    return false;
}

// The two buttons differ only in `enabled`, so the first serves as the measure for the second.
TEST(PrimaryButton, DisabledItIsAnOutlineOfTheSameSize)
{
    auto s = scene(R"(
        Item {
            PrimaryButton { objectName: "on"; x: 20; y: 20; text: "Start"; fill: false }
            PrimaryButton { objectName: "off"; x: 20; y: 120; text: "Start"; fill: false; enabled: false }
        })");
    ASSERT_TRUE(s);
    QQuickItem *on = s->find(QStringLiteral("on"));
    QQuickItem *off = s->find(QStringLiteral("off"));
    const QImage image = s->grab();
    EXPECT_EQ(on->size(), off->size());
    // Two buttons of no size would also be equal; this makes sure that there is something to
    // compare.
    EXPECT_GT(on->width(), 32);

    const QRect onRect = s->rectOf(on).toRect();
    const QRect offRect = s->rectOf(off).toRect();
    EXPECT_EQ(image.pixelColor(onRect.left() + 4, onRect.top() + 4).rgb(), G::signal().rgb());
    // The shadow block shows 4 points right of and below the face.
    EXPECT_EQ(image.pixelColor(onRect.right() + 3, onRect.center().y()).rgb(), G::ink().rgb());
    // right() and bottom() are the last pixels inside the face, so adding 3 lands on the third of
    // the shadow's 4 pixels. A face 100 wide at x 20 ends at 119, its shadow covers 120 to 123,
    // and the sample is at 122.
    EXPECT_EQ(image.pixelColor(onRect.center().x(), onRect.bottom() + 3).rgb(), G::ink().rgb());

    // The search reaches 6 px past the right and bottom edges, so it covers the place of the
    // shadow as well as the face.
    EXPECT_FALSE(anyPixel(image, offRect.adjusted(0, 0, 6, 6), G::signal()));
    EXPECT_EQ(image.pixelColor(offRect.right() + 3, offRect.center().y()), QColor(Qt::white));
    // The outermost column at the left is the outline itself, drawn in the rule colour.
    EXPECT_EQ(image.pixelColor(offRect.left(), offRect.center().y()).rgb(), G::rule().rgb());
}

// `down` is set in the QML, so the pressed look is tested without sending a mouse event. The
// button's own rectangle stays at (20, 20) while its face moves, and all samples are counted from
// the unmoved rectangle.
TEST(PrimaryButton, PressedItSinksOntoItsShadow)
{
    auto s = scene(R"(
        Item {
            PrimaryButton { objectName: "pressed"; x: 20; y: 20; text: "Start"; fill: false; down: true }
        })");
    ASSERT_TRUE(s);
    QQuickItem *pressed = s->find(QStringLiteral("pressed"));
    const QImage image = s->grab();
    const QRect rect = s->rectOf(pressed).toRect();
    // The face now covers (4, 4) … (w + 4, h + 4): where the shadow was.
    EXPECT_EQ(image.pixelColor(rect.left() + 1, rect.center().y()), QColor(Qt::white));
    // 4 px for the shift and 4 more into the face, the same spot that is sampled on a button at
    // rest.
    EXPECT_EQ(image.pixelColor(rect.left() + 8, rect.top() + 8).rgb(), G::signal().rgb());
    // The last column of the shifted face, where its edge is drawn: a button 100 wide at x 20 ends
    // at 119, and its sunken face at 123.
    EXPECT_EQ(image.pixelColor(rect.right() + 4, rect.center().y()).rgb(), G::flagInk().rgb());
    EXPECT_EQ(image.pixelColor(rect.right() + 6, rect.center().y()), QColor(Qt::white)) << "no shadow shows";
    QQuickItem *label = qvariant_cast<QQuickItem *>(read(pressed, "contentItem"));
    // mapToItem gives where the label really ends up, with every transform on the way, while x and
    // y give only its laid-out place. The difference is therefore the shift alone, and it shows
    // that the label moves along with the face.
    EXPECT_EQ(label->mapToItem(pressed, QPointF(0, 0)) - QPointF(label->x(), label->y()), QPointF(4, 4));
}

TEST(FocusFrame, ButtonsShowItForTheKeyboardsFocusOnly)
{
    auto s = scene(R"(
        Item {
            PrimaryButton { objectName: "primary"; x: 20; y: 20; text: "Start"; fill: false }
            GhostButton { objectName: "ghost"; x: 20; y: 90; text: "Reset" }
            LinkButton { objectName: "link"; x: 20; y: 160; text: "Privacy policy" }
        })");
    ASSERT_TRUE(s);
    s->window()->requestActivate();
    // The platform activates a window in its own time, and key focus counts only in an active one,
    // so the test waits here.
    ASSERT_TRUE(QTest::qWaitForWindowActive(s->window()));
    for (const char *name : {"primary", "ghost", "link"}) {
        QQuickItem *button = s->find(QLatin1String(name));
        QQuickItem *frame = button->findChild<QQuickItem *>(QStringLiteral("focusFrame"));
        ASSERT_TRUE(frame) << name;
        // The frame depends on how the focus came, so the same button is focused twice, with
        // nothing changed but the reason.
        button->forceActiveFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(button->hasActiveFocus()) << name;
        const QImage clicked = s->grab();
        EXPECT_FALSE(frame->isVisible()) << name << ": a click leaves no frame";
        // Focus is given up first because an item that already has it gets no new focus event, and
        // the Tab reason would never reach it.
        button->setFocus(false);
        button->forceActiveFocus(Qt::TabFocusReason);
        const QImage tabbed = s->grab();
        EXPECT_TRUE(frame->isVisible()) << name;
        // Ink, 3 px clear of the button's left edge, in the middle of its height.
        const QRect rect = s->rectOf(button).toRect();
        EXPECT_EQ(tabbed.pixelColor(rect.left() - 4, rect.center().y()).rgb(), G::ink().rgb()) << name;
        // The same pixel in the picture after the click: it shows that the ink comes from the
        // frame and not from something else drawn there. For a button at x 20 it is column 16,
        // with 17 to 19 left clear.
        EXPECT_NE(clicked.pixelColor(rect.left() - 4, rect.center().y()).rgb(), G::ink().rgb()) << name;
    }
}

// Each way of pressing is tried on every control in one shared scene. A plain key has to press the
// focused control once and stay hidden from the handlers around it, while a chord has to pass the
// control by and reach them.
TEST(Buttons, ReturnAndEnterPressTheFocusedButtonOnceAndNothingElse)
{
    // Around the buttons a window-wide Return shortcut and a key handler
    // stand for a default action; each counts what reaches it.
    auto s = scene(R"(import QtQuick.Controls
        FocusScope {
            id: root
            property int defaults: 0
            width: 600; height: 400
            focus: true
            Keys.onReturnPressed: defaults++
            Keys.onEnterPressed: defaults++
            Shortcut { sequence: "Return"; onActivated: root.defaults++ }
            Column {
                spacing: 16; x: 20; y: 20
                PrimaryButton { objectName: "primary"; property int presses: 0; text: "Start"; fill: false; onClicked: presses++ }
                GhostButton { objectName: "ghost"; property int presses: 0; text: "Reset"; onClicked: presses++ }
                LinkButton { objectName: "link"; property int presses: 0; text: "Privacy policy"; onClicked: presses++ }
                Switch { objectName: "switch"; property int presses: 0; text: "Swipes"; onToggled: presses++ }
                Item { objectName: "plain"; property int presses: 0; width: 20; height: 20; activeFocusOnTab: true }
            }
        })");
    ASSERT_TRUE(s);
    s->window()->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(s->window()));
    QQuickItem *root = s->root();
    const struct
    {
        const char *what;
        // Sends its events to the window and not to the button, so they take the real route
        // through shortcuts and focus.
        std::function<void(QWindow *)> keys;
        int presses;  // of a focused button
        // Ctrl+Return does not match the shortcut for plain Return, so its one count comes from
        // the root's key handler, which looks at the key and not at the modifiers.
        int defaults; // of the handlers around it
    } cases[] = {
        {"Return", [](QWindow *w) { QTest::keyClick(w, Qt::Key_Return); }, 1, 0},
        {"Enter", [](QWindow *w) { QTest::keyClick(w, Qt::Key_Enter, Qt::KeypadModifier); }, 1, 0},
        {"Return held until it repeats", [](QWindow *w) {
             // The last argument marks an automatic repeat; this first press is a real one.
             QTest::simulateEvent(w, true, Qt::Key_Return, {}, QStringLiteral("\r"), false);
             for (int i = 0; i < 3; ++i) {
                 // A held key arrives here as release and press pairs, both marked as repeats.
                 // With the real press and release that makes four presses and four releases,
                 // which still have to count as one.
                 QTest::simulateEvent(w, false, Qt::Key_Return, {}, QStringLiteral("\r"), true);
                 QTest::simulateEvent(w, true, Qt::Key_Return, {}, QStringLiteral("\r"), true);
             }
             // The real release ends the hold, so that the next control does not start with the
             // key down.
             QTest::simulateEvent(w, false, Qt::Key_Return, {}, QStringLiteral("\r"), false);
         }, 1, 0},
        {"Space", [](QWindow *w) { QTest::keyClick(w, Qt::Key_Space); }, 1, 0},
        {"Ctrl+Return, a chord", [](QWindow *w) { QTest::keyClick(w, Qt::Key_Return, Qt::ControlModifier); }, 0, 1},
    };
    for (const auto &c : cases) {
        for (const char *name : {"primary", "ghost", "link", "switch"}) {
            QQuickItem *button = s->find(QLatin1String(name));
            button->forceActiveFocus(Qt::TabFocusReason);
            ASSERT_TRUE(button->hasActiveFocus()) << name;
            // The counters run on through the whole table, so each step compares with the value
            // just before it.
            const int before = read(button, "presses").toInt();
            const int defaultsBefore = read(root, "defaults").toInt();
            c.keys(s->window());
            EXPECT_EQ(read(button, "presses").toInt() - before, c.presses) << c.what << " on " << name;
            EXPECT_EQ(read(root, "defaults").toInt() - defaultsBefore, c.defaults) << c.what << " on " << name;
            // A click can be counted while the button stays down, which the two counts above would
            // not show.
            EXPECT_FALSE(read(button, "pressed").toBool()) << c.what << " on " << name << ": left down";
        }
    }
    // With no button focused the default action keeps Return and Enter.
    s->find(QStringLiteral("plain"))->forceActiveFocus(Qt::TabFocusReason);
    const int defaultsBefore = read(root, "defaults").toInt();
    QTest::keyClick(s->window(), Qt::Key_Return);
    QTest::keyClick(s->window(), Qt::Key_Enter, Qt::KeypadModifier);
    // One count for each key. A Return seen by both the shortcut and the root's key handler would
    // make it 3.
    EXPECT_EQ(read(root, "defaults").toInt() - defaultsBefore, 2);
}

// `plain` leaves `fill` and `big` alone, so it shows the defaults beside the big button in the
// same layout.
TEST(PrimaryButton, BigHugsItsLabelAndTheDefaultStretches)
{
    auto s = scene(R"(
        ColumnLayout {
            width: 400
            PrimaryButton { objectName: "big"; text: "Start presenting"; big: true; fill: false }
            PrimaryButton { objectName: "plain"; text: "Start" }
        })");
    ASSERT_TRUE(s);
    // The picture is not needed, but drawing it makes the layout give the buttons their final
    // sizes.
    s->grab();
    QQuickItem *big = s->find(QStringLiteral("big"));
    QQuickItem *label = qvariant_cast<QQuickItem *>(read(big, "contentItem"));
    ASSERT_TRUE(label);
    EXPECT_EQ(read(big, "font").value<QFont>().pixelSize(), 17);
    // Measured from the label's own implicit size, so the check does not depend on the font's
    // metrics; the tolerance of 1 takes up rounding.
    EXPECT_NEAR(big->width(), label->implicitWidth() + 44, 1);
    EXPECT_NEAR(big->height(), label->implicitHeight() + 30, 1);
    EXPECT_LT(big->width(), 400);
    EXPECT_EQ(s->find(QStringLiteral("plain"))->width(), 400);
    EXPECT_EQ(read(s->find(QStringLiteral("plain")), "font").value<QFont>().pixelSize(), 14);
}

TEST(PageScaffold, TheRuleSits34BelowTheHeadlineOr24BelowTheLede)
{
    const QByteArray page = R"(
        PageScaffold {
            width: 1100; height: 700
            eyebrow: "Settings"; title: "Make it yours"; maxWidth: 860
            %1
            Rule { objectName: "first" }
        })";
    for (const bool withLede : {false, true}) {
        // replace() changes the array it is called on, so each turn fills in a copy and the
        // template keeps its %1. Without a lede the line is simply left blank.
        auto s = scene(QByteArray(page).replace(
                           "%1", withLede ? "lede: 'A longer introduction that runs well past one line of text at "
                                            "sixteen points in a frame at most six hundred and twenty points wide.'"
                                          : ""),
                       {1100, 700});
        ASSERT_TRUE(s);
        s->grab();
        const QRectF headline = s->rectOf(s->find(QStringLiteral("headline")));
        const QRectF rule = s->rectOf(s->find(QStringLiteral("rule")));
        const QRectF content = s->rectOf(s->find(QStringLiteral("first")));
        EXPECT_EQ(content.top(), rule.bottom()) << "content starts right under the rule";
        // The column keeps maxWidth and is centred.
        EXPECT_EQ(rule.left(), (1100 - 860) / 2.0);
        EXPECT_EQ(rule.width(), 860);
        EXPECT_EQ(s->rectOf(s->find(QStringLiteral("eyebrow"))).top(), 48);
        if (!withLede) {
            // These are QRectF values, whose bottom() is the true edge and not the last pixel, so
            // the difference is the exact gap.
            EXPECT_EQ(rule.top() - headline.bottom(), 34);
        } else {
            const QRectF lede = s->rectOf(s->find(QStringLiteral("lede")));
            EXPECT_EQ(lede.top() - headline.bottom(), 10);
            EXPECT_EQ(rule.top() - lede.bottom(), 24);
            // The lede keeps to its own limit of 620 although the column around it is 860 wide.
            EXPECT_EQ(lede.width(), 620);
            EXPECT_GT(lede.height(), 30) << "the lede wraps";
        }
    }
}

// With 500 to share, the column gets 412 and a margin of 44 on each side.
TEST(PageScaffold, ANarrowWindowNarrowsTheColumnTo88Less)
{
    auto s = scene(R"(PageScaffold { width: 500; height: 400; eyebrow: "E"; title: "T" })", {500, 400});
    ASSERT_TRUE(s);
    s->grab();
    const QRectF rule = s->rectOf(s->find(QStringLiteral("rule")));
    EXPECT_EQ(rule.left(), 44);
    EXPECT_EQ(rule.width(), 500 - 88);
}

// The sections differ in their captions only. A caption too long for its column has to grow
// downwards and may not push the content to the right.
TEST(RuledSection, ContentStartsAt170WhateverTheLabel)
{
    auto s = scene(R"(
        Column {
            width: 600
            RuledSection { objectName: "short"; width: 600; label: "Camera"; Rectangle { objectName: "a"; height: 10; width: 10 } }
            RuledSection { objectName: "long"; width: 600; label: "A very long caption that cannot fit in its column";
                           Rectangle { objectName: "b"; height: 10; width: 10 } }
        })");
    ASSERT_TRUE(s);
    s->grab();
    for (const char *name : {"a", "b"})
        EXPECT_EQ(s->rectOf(s->find(QString::fromLatin1(name))).left(), 170) << name;
    QQuickItem *shortSection = s->find(QStringLiteral("short"));
    QQuickItem *longSection = s->find(QStringLiteral("long"));
    EXPECT_GT(longSection->height(), shortSection->height()) << "the long caption wraps";
    EXPECT_EQ(s->rectOf(s->find(QStringLiteral("a"))).top() - s->rectOf(shortSection).top(), 22);
}

TEST(HardCard, TheShadowBlockFollowsTheShadowSetting)
{
    auto s = scene(R"(
        Item {
            HardCard { objectName: "card"; x: 20; y: 20; Item { implicitWidth: 100; implicitHeight: 60 } }
            HardCard { objectName: "flat"; x: 20; y: 200; shadow: 0; Item { implicitWidth: 100; implicitHeight: 60 } }
        })");
    ASSERT_TRUE(s);
    const QImage image = s->grab();
    const QRect card = s->rectOf(s->find(QStringLiteral("card"))).toRect();
    const QRect flat = s->rectOf(s->find(QStringLiteral("flat"))).toRect();
    // The content is 100 by 60, so the card adds 40 each way. The shadow is not part of this size
    // and is looked for outside the rectangle.
    EXPECT_EQ(card.size(), QSize(140, 100));
    EXPECT_EQ(image.pixelColor(card.right() + 6, card.center().y()).rgb(), G::ink().rgb());
    // Together with the sample at 6 px this bounds the shadow: it reaches at least 6 px past the
    // card and ends before 10.
    EXPECT_EQ(image.pixelColor(card.right() + 10, card.center().y()), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(card.center().x(), card.bottom() + 6).rgb(), G::ink().rgb());
    EXPECT_EQ(image.pixelColor(card.center()).rgb(), G::paper2().rgb());
    // Only 2 px out, where any shadow would show first.
    EXPECT_EQ(image.pixelColor(flat.right() + 2, flat.center().y()), QColor(Qt::white));
}

TEST(Notice, ALongTextWrapsAndGrows)
{
    auto s = scene(R"(
        Column {
            width: 300
            Notice { objectName: "short"; text: "Short." }
            Notice { objectName: "long"; tone: G.flagRed
                     text: "A long notice that says a great deal more than fits on one line of three hundred points." }
        })");
    ASSERT_TRUE(s);
    const QImage image = s->grab();
    QQuickItem *shortNotice = s->find(QStringLiteral("short"));
    QQuickItem *longNotice = s->find(QStringLiteral("long"));
    // The notice states no width itself and takes the column's 300.
    EXPECT_EQ(longNotice->width(), 300);
    // Compared with a one-line notice and not with a number of pixels, so the check holds for
    // other font metrics.
    EXPECT_GT(longNotice->height(), shortNotice->height() * 1.5);
    const QRect bar = s->rectOf(longNotice).toRect();
    EXPECT_EQ(image.pixelColor(bar.left() + 1, bar.center().y()).rgb(), G::flagRed().rgb());
    // With the sample at 1 px this shows that the tone fills only a narrow bar at the left edge.
    // It is taken near the top, away from the text.
    EXPECT_EQ(image.pixelColor(bar.left() + 4, bar.top() + 2).rgb(), G::paper2().rgb());
}

TEST(Labels, CaptionsAreUpperCaseAndTrackedKeyCapsKeepTheirCase)
{
    auto s = scene(R"(
        Column {
            MonoLabel { objectName: "caption"; text: "ready" }
            Headline { objectName: "headline"; text: "hello" }
            Kbd { objectName: "key"; key: "⌥⇧G" }
        })");
    ASSERT_TRUE(s);
    const QFont caption = read(s->find(QStringLiteral("caption")), "font").value<QFont>();
    EXPECT_EQ(caption.capitalization(), QFont::AllUppercase);
    // 0.14 of the 11 px size is 1.54. QFont keeps the spacing in coarser steps, so the value read
    // back can differ slightly.
    EXPECT_NEAR(caption.letterSpacing(), 0.14 * 11, 0.02);
    EXPECT_EQ(caption.pixelSize(), 11);
    EXPECT_EQ(read(s->find(QStringLiteral("caption")), "color").value<QColor>(), G::ink2());
    const QFont headline = read(s->find(QStringLiteral("headline")), "font").value<QFont>();
    EXPECT_EQ(headline.capitalization(), QFont::AllUppercase);
    EXPECT_EQ(headline.pixelSize(), 48);
    QQuickItem *key = s->find(QStringLiteral("key"));
    // value(0) gives null for an item without children, which the next line catches, where at(0)
    // would abort. The cap's text has to stay the first child.
    QQuickItem *keyText = key->childItems().value(0);
    ASSERT_TRUE(keyText);
    EXPECT_EQ(read(keyText, "text").toString(), QStringLiteral("⌥⇧G"));
    EXPECT_EQ(read(keyText, "font").value<QFont>().capitalization(), QFont::MixedCase);
}

TEST(GestureRow, HighlightFillsWithSignalAndAnEmptyDetailIsLeftOut)
{
    auto s = scene(R"(
        Column {
            width: 400
            GestureRow { objectName: "plain"; glyph: "peace"; title: "Spotlight"; detail: "" }
            GestureRow { objectName: "full"; glyph: "peace"; title: "Spotlight"; detail: "Peace sign"; highlighted: true }
            GlyphView { objectName: "glyph"; spec: "fist"; ink: G.flagNavy; signal: G.flagRed; faint: G.rule }
        })");
    ASSERT_TRUE(s);
    const QImage image = s->grab();
    QQuickItem *plain = s->find(QStringLiteral("plain"));
    QQuickItem *full = s->find(QStringLiteral("full"));
    // The row keeps its detail item when there is no text and only hides it, so it can still be
    // found by name.
    EXPECT_FALSE(plain->findChild<QQuickItem *>(QStringLiteral("detail"))->isVisible());
    EXPECT_TRUE(full->findChild<QQuickItem *>(QStringLiteral("detail"))->isVisible());
    const QRect fullRect = s->rectOf(full).toRect();
    // Taken in the top right corner, away from the glyph and the texts.
    EXPECT_EQ(image.pixelColor(fullRect.right() - 2, fullRect.top() + 2).rgb(), G::signal().rgb());
    // The row's last line of pixels stays in the rule colour even when the rest is highlighted.
    EXPECT_EQ(image.pixelColor(fullRect.right() - 2, fullRect.bottom()).rgb(), G::rule().rgb());
    EXPECT_EQ(read(s->find(QStringLiteral("glyph")), "signal").value<QColor>(), G::flagRed());
    const QRect plainRect = s->rectOf(plain).toRect();
    EXPECT_EQ(image.pixelColor(plainRect.right() - 2, plainRect.top() + 2), QColor(Qt::white));
}

TEST(Tokens, QmlBindingsFollowTheAppearance)
{
    DesignFixtures::setAppearance(false);
    auto s = scene(R"(Rectangle { color: G.paper; border.color: G.signal })");
    ASSERT_TRUE(s);
    EXPECT_EQ(read(s->root(), "color").value<QColor>(), colorFromHex(0xECEBE5));
    // The scene is not loaded again, so the new colour can only come from the binding being
    // evaluated anew.
    DesignFixtures::setAppearance(true);
    EXPECT_EQ(read(s->root(), "color").value<QColor>(), colorFromHex(0x16150F));
    DesignFixtures::setAppearance(false);
    // Shows that the way back works too, and leaves the light appearance for the tests that
    // follow.
    EXPECT_EQ(read(s->root(), "color").value<QColor>(), colorFromHex(0xECEBE5));
}

} // namespace
