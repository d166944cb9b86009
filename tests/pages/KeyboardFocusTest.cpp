// Keyboard focus on every view, light and dark: Tab reaches each control that
// shows, in reading order, scrolls it into view, and the control it is on
// draws a mark that the same control without focus does not.

#include "pages/support/OffscreenView.h"

#include "shell/support/DesktopPreference.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>

namespace {

bool shows(const QQuickItem *item)
{
    for (const QQuickItem *up = item; up; up = up->parentItem()) {
        if (!up->isVisible() || up->opacity() < 0.01)
            return false;
    }
    return item->isEnabled() && item->width() > 0 && item->height() > 0;
}

// Every control a person could reach from the keyboard under `item`.
void takers(QQuickItem *item, std::vector<QQuickItem *> &found)
{
    if (item->activeFocusOnTab() && shows(item))
        found.push_back(item);
    for (QQuickItem *child : item->childItems())
        takers(child, found);
}

QString name(const QQuickItem *item)
{
    const QString text = item->property("text").toString();
    const QString what = !item->objectName().isEmpty() ? item->objectName() : QString::fromLatin1(item->metaObject()->className()).section(QLatin1Char('_'), 0, 0);
    return text.isEmpty() ? what : what + QStringLiteral(" \"") + text + QLatin1Char('"');
}

// Pixels a person tells apart between two drawings of the same place.
int changed(const QImage &a, const QImage &b, const QRect &area)
{
    int count = 0;
    const QRect rect = area.intersected(a.rect()).intersected(b.rect());
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            if (std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))}) > 60)
                ++count;
        }
    }
    return count;
}

// Reading order: the later control is not wholly above the earlier one, and
// on a shared line it is not wholly to its left.
bool readsBefore(const QRectF &a, const QRectF &b)
{
    if (b.bottom() <= a.top() + 1)
        return false;
    const bool sameLine = b.top() < a.bottom() - 1 && a.top() < b.bottom() - 1;
    return !(sameLine && b.right() <= a.left() + 1);
}

QRectF sceneRect(const QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// Clicks a button and waits until the next step has faded in whole.
void clickOn(OffscreenView &view, const char *button, const char *next)
{
    view.click(QLatin1String(button));
    EXPECT_TRUE(QTest::qWaitFor([&] {
        const QQuickItem *item = view.shown(QLatin1String(next));
        for (const QQuickItem *up = item; up; up = up->parentItem()) {
            if (up->opacity() < 1)
                return false;
        }
        return item != nullptr;
    })) << next;
}

struct ViewCase
{
    const char *what;
    const char *view;
    std::function<void(ShellRig &)> state;
    // The parts read one after the other, each top to bottom; a control
    // outside them all is read last.
    std::vector<const char *> parts;
    std::function<void(OffscreenView &)> act = {};
    // A panel is as high as its content, whatever the window.
    bool ownHeight = false;
};

// Every view a person can reach, each in the state that shows its controls.
std::vector<ViewCase> viewCases()
{
    const auto page = [](const char *name) { return [name](ShellRig &rig) { rig.show(QLatin1String(name)); }; };
    const auto practiceTab = [](const char *tab) {
        return [tab](ShellRig &rig) {
            rig.model().setProperty("practiceTab", QLatin1String(tab));
            rig.show(QStringLiteral("practice"));
        };
    };
    const std::vector<const char *> window = {"sidebar", "pageArea"};
    return {
        {"home", "RootView", page("home"), window},
        {"practice", "RootView", page("practice"), window},
        {"gestures", "RootView", page("gestures"), window},
        {"settings", "RootView", page("settings"), window},
        {"privacy", "RootView", page("privacy"), window},
        {"about", "RootView", page("about"), window},
        {"first run", "RootView", [](ShellRig &rig) { rig.withdrawConsent(); }, {"onboardingSlot"}},
        {"first run, slide control", "RootView", [](ShellRig &rig) { rig.withdrawConsent(); }, {"onboardingSlot"},
         [](OffscreenView &view) { clickOn(view, "turnOnCamera", "continueToPractice"); }},
        {"first run, practice", "RootView", [](ShellRig &rig) { rig.withdrawConsent(); }, {"onboardingSlot"},
         [](OffscreenView &view) {
             clickOn(view, "turnOnCamera", "continueToPractice");
             clickOn(view, "continueToPractice", "finishSetup");
         }},
        {"sample deck", "RootView", practiceTab("sandbox"), window},
        {"camera check", "RootView", practiceTab("check"), window},
        {"home, sidebar hidden", "RootView", page("home"), {"pageArea"},
         [](OffscreenView &view) {
             QMetaObject::invokeMethod(view.scene->root(), "setSidebar", Q_ARG(QVariant, false));
             EXPECT_TRUE(QTest::qWaitFor([&] { return !view.shown(QStringLiteral("sidebar")); }));
         }},
        {"tray panel", "MenuBarPanel", [](ShellRig &rig) { rig.present(false); }, {}, {}, true},
    };
}

// The case's view in its state at that size, its window active and drawn;
// null when it cannot be shown.
std::unique_ptr<OffscreenView> open(const ViewCase &c, ShellRig &rig, QSize size)
{
    c.state(rig);
    auto view = std::make_unique<OffscreenView>(c.view, size);
    if (!view->scene)
        return nullptr;
    if (c.act)
        c.act(*view);
    QQuickWindow *window = view->scene->window();
    if (c.ownHeight) {
        const QSize panel(330, qCeil(view->scene->root()->implicitHeight()));
        window->resize(panel);
        view->scene->root()->setSize(panel);
    }
    window->requestActivate();
    if (!QTest::qWaitForWindowActive(window))
        return nullptr;
    view->scene->grab();
    return view;
}

TEST(KeyboardFocus, TabReachesEveryControlInReadingOrderAndMarksIt)
{
    const std::vector<ViewCase> cases = viewCases();
    for (const bool dark : {false, true}) {
      preferAppearance(dark);
      for (const QSize size : {QSize(1180, 780), QSize(940, 640)}) {
        for (const ViewCase &c : cases) {
            const std::string where = std::string(c.what) + (dark ? " (dark, " : " (light, ") + std::to_string(size.width()) + ")";
            ShellRig rig;
            const std::unique_ptr<OffscreenView> shown = open(c, rig, size);
            ASSERT_TRUE(shown) << where;
            OffscreenView &view = *shown;
            QQuickWindow *window = view.scene->window();

            // Each control and the part it is read in, before anything scrolls.
            std::vector<QQuickItem *> controls;
            takers(view.scene->root(), controls);
            ASSERT_FALSE(controls.empty()) << where;
            const auto partOf = [&](const QQuickItem *item) {
                for (size_t p = 0; p < c.parts.size(); ++p) {
                    const QQuickItem *part = ShellRig::findIn(view.scene->root(), QLatin1String(c.parts[p]));
                    if (part && part->isAncestorOf(item))
                        return int(p);
                }
                return int(c.parts.size());
            };
            std::map<QQuickItem *, std::pair<int, QRectF>> place;
            for (QQuickItem *control : controls)
                place[control] = {partOf(control), sceneRect(control)};

            std::vector<QQuickItem *> reached;
            for (size_t press = 0; press < 2 * controls.size() + 2; ++press) {
                QTest::keyClick(window, Qt::Key_Tab);
                QQuickItem *focused = window->activeFocusItem();
                ASSERT_TRUE(focused) << where;
                if (!reached.empty() && focused == reached.front())
                    break;
                ASSERT_TRUE(place.count(focused)) << where << ": Tab went to " << name(focused).toStdString();
                if (!reached.empty()) {
                    const auto &[part, rect] = place[focused];
                    const auto &[lastPart, lastRect] = place[reached.back()];
                    EXPECT_TRUE(part > lastPart || (part == lastPart && readsBefore(lastRect, rect)))
                        << where << ": " << name(focused).toStdString() << " comes after "
                        << name(reached.back()).toStdString() << " but reads before it";
                }
                reached.push_back(focused);

                // In view, and marked: the same place drawn without the focus differs.
                const QImage marked = view.scene->grab();
                const QRectF at = sceneRect(focused);
                EXPECT_TRUE(QRectF(QPointF(0, 0), window->size()).contains(at))
                    << where << ": " << name(focused).toStdString() << " is out of view at " << at.y();
                focused->setFocus(false);
                const QImage plain = view.scene->grab();
                const int marks = changed(marked, plain, at.toAlignedRect().adjusted(-8, -8, 8, 8));
                EXPECT_GE(marks, int(at.width() + at.height()))
                    << where << ": " << name(focused).toStdString() << " draws no mark of focus (" << marks << " px)";
                focused->forceActiveFocus(Qt::TabFocusReason);
            }
            for (QQuickItem *control : controls) {
                EXPECT_NE(std::find(reached.begin(), reached.end(), control), reached.end())
                    << where << ": Tab never reaches " << name(control).toStdString();
            }
        }
      }
    }
    preferAppearance(false);
}

// Return and Enter go down on every button Tab reaches, as Space does; the
// focus then moves away, which lets go of the button without pressing it,
// so the view stays as it is for the next one.
TEST(KeyboardFocus, ReturnAndEnterPressEveryButtonTabReaches)
{
    const struct
    {
        const char *name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {{"Return", Qt::Key_Return, Qt::NoModifier}, {"Enter", Qt::Key_Enter, Qt::KeypadModifier}};
    for (const ViewCase &c : viewCases()) {
        ShellRig rig;
        const std::unique_ptr<OffscreenView> view = open(c, rig, {1180, 780});
        ASSERT_TRUE(view) << c.what;
        QQuickWindow *window = view->scene->window();
        int buttons = 0;
        QQuickItem *first = nullptr;
        for (int press = 0; press < 400; ++press) {
            QTest::keyClick(window, Qt::Key_Tab);
            QQuickItem *focused = window->activeFocusItem();
            ASSERT_TRUE(focused) << c.what;
            if (focused == first)
                break;
            first = first ? first : focused;
            if (!focused->inherits("QQuickAbstractButton"))
                continue;
            ++buttons;
            for (const auto &key : keys) {
                QTest::keyPress(window, key.key, key.modifiers);
                EXPECT_TRUE(focused->property("pressed").toBool())
                    << c.what << ": " << key.name << " does not press " << name(focused).toStdString();
                focused->setFocus(false);
                EXPECT_FALSE(focused->property("pressed").toBool()) << c.what << ": " << name(focused).toStdString();
                QTest::keyRelease(window, key.key, key.modifiers);
                focused->forceActiveFocus(Qt::TabFocusReason);
            }
        }
        EXPECT_GT(buttons, 0) << c.what << ": Tab reaches no button";
    }
}

} // namespace
