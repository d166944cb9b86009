#pragma once

#include "platform/WindowList.h"
#include "platform/x11/X11Connection.h"

// The window list of the X display the application runs on: the window
// manager's stacking list (_NET_CLIENT_LIST_STACKING), else the root window's
// children when no window manager keeps one. Read on Qt's own connection,
// where a window that vanishes meanwhile answers with errors as values.
class X11WindowList final : public WindowList
{
public:
    X11WindowList();

    std::optional<std::vector<OnScreenWindow>> onScreenWindows() const override;

private:
    struct Requests;

    // Bottom to top.
    std::optional<std::vector<xcb_window_t>> stackingOrder() const;
    Requests request(xcb_window_t window) const;
    // Absent for a window that is gone, hidden or not one the user sees.
    std::optional<OnScreenWindow> windowFrom(const Requests &requests) const;

    X11Connection m_x;
    xcb_atom_t m_stacking = XCB_ATOM_NONE;
    xcb_atom_t m_pid = XCB_ATOM_NONE;
    xcb_atom_t m_type = XCB_ATOM_NONE;
    xcb_atom_t m_desktopType = XCB_ATOM_NONE;
    xcb_atom_t m_state = XCB_ATOM_NONE;
    xcb_atom_t m_hiddenState = XCB_ATOM_NONE;
};
