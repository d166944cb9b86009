/*
 * Computes a new window's rectangle by sizing the pages within the free area, then centring them
 * with frame and menu bar.
 */
#include "shell/WindowFit.h"

#include <algorithm>

QRect WindowFit::geometry() const
{
    // The frame's widths come from the window manager: nonsense there must
    // not overflow the sums below.
    const auto sane = [](int margin) { return std::clamp(margin, 0, 1 << 16); };
    const QMargins around(sane(frame.left()), sane(frame.top()) + sane(menuBar), sane(frame.right()),
                          sane(frame.bottom()));
    const int aroundWidth = around.left() + around.right();
    const int aroundHeight = around.top() + around.bottom();
    const QSize pages(std::clamp(area.width() - aroundWidth, pagesLeast.width(), pagesWanted.width()),
                      std::clamp(area.height() - aroundHeight, pagesLeast.height(), pagesWanted.height()));
    // In a 1920 × 1080 area with a 32 pixel title bar and a 30 pixel menu bar, the corner is (370,
    // 119) and the window 1180 × 810 at (370, 151).
    const QPoint corner(area.left() + std::max(0, (area.width() - pages.width() - aroundWidth) / 2),
                        area.top() + std::max(0, (area.height() - pages.height() - aroundHeight) / 2));
    const int bar = sane(menuBar);
    return {corner + QPoint(around.left(), around.top() - bar), QSize(pages.width(), pages.height() + bar)};
}
