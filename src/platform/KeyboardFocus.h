#pragma once

class QWindow;

// Whether the display's keyboard focus is in the window now, as the display
// server has it (Qt's idea of the active window may lag behind it on a busy
// desktop). False without an X display.
bool keyboardFocusIn(const QWindow &window);
