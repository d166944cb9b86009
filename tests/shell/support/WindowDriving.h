#pragma once

#include "platform/x11/DesktopSupport.h"
#include "shell/support/ShellRig.h"

#include <QCoreApplication>
#include <QObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

// Drives the application's windows on a real X display as a person would:
// waits on the event loop, finds named items, clicks them with the pointer.
namespace WindowDriving {

// Runs the event loop until the condition holds, for at most `bound`; the
// result says so when it never did.
inline testing::AssertionResult waitFor(const std::function<bool()> &condition,
                                        std::chrono::milliseconds bound = waitBound)
{
    return DesktopSupport::waitUntil(condition, bound);
}

inline QQuickItem *find(QQuickWindow *window, const QString &name)
{
    return window ? ShellRig::findIn(window->contentItem(), name) : nullptr;
}

// Waits until the window has drawn a new frame, so layouts follow the
// latest state.
inline testing::AssertionResult waitForFrame(QQuickWindow *window)
{
    bool drawn = false;
    // The frame may be reported from the render thread, so the report is
    // queued to this one. Reports still queued when the wait ends (a window
    // often swaps twice) go with `scope`; queued to the window instead, they
    // would later write to `drawn` long after this frame of the stack is gone.
    QObject scope;
    QObject::connect(window, &QQuickWindow::frameSwapped, &scope, [&] { drawn = true; }, Qt::QueuedConnection);
    window->update();
    return waitFor([&] { return drawn; }) << ": the window drew no frame";
}

// Waits until the item exists, has been laid out on a shown window and drawn.
inline QQuickItem *waitForItem(QQuickWindow *window, const QString &name)
{
    QQuickItem *item = nullptr;
    const testing::AssertionResult shown = waitFor([&] {
        item = find(window, name);
        return window->isExposed() && item && item->isVisible() && item->width() > 0;
    });
    if (!shown) {
        ADD_FAILURE() << "\"" << name.toStdString() << "\" was never shown: " << shown.message();
        return nullptr;
    }
    if (const testing::AssertionResult drawn = waitForFrame(window); !drawn) {
        ADD_FAILURE() << drawn.message();
        return nullptr;
    }
    return item;
}

// A pointer click at a point of the screen.
inline void clickAt(QPoint point)
{
    ASSERT_EQ(DesktopSupport::run(QStringLiteral("xdotool"),
                                  {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(point.x()),
                                   QString::number(point.y()), QStringLiteral("click"), QStringLiteral("1")}),
              0);
}

// A pointer click in the middle of an item.
inline void click(QQuickItem *item)
{
    ASSERT_TRUE(item);
    const QPointF centre = item->mapToGlobal(QPointF(item->width() / 2, item->height() / 2));
    clickAt(centre.toPoint());
}

} // namespace WindowDriving
