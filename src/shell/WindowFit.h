#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

// Where a new main window opens in the free area of its screen. Its pages
// take 1180 × 780 where the area holds them with the menu bar above and the
// window manager's frame around, else as much as the area leaves, never
// less than 940 × 640. The whole frame is centred in the area; a window
// larger than the area even at its least keeps its top left corner (title
// bar and menu bar) on it.
struct WindowFit
{
    static constexpr QSize pagesWanted{1180, 780};
    static constexpr QSize pagesLeast{940, 640};
    // Room for a title bar while the window manager has not yet told its
    // frame (it does once the window is mapped).
    static constexpr QMargins frameGuess{0, 32, 0, 0};

    QRect area;
    QMargins frame;
    int menuBar = 0;

    // The window's own area (menu bar included, frame not), in the screen's
    // coordinates.
    QRect geometry() const;
};
