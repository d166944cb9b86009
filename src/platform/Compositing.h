#pragma once

// Whether a compositing manager runs on the display, so that a transparent
// window shows what lies beneath it (without one it shows black). False
// without an X display.
bool compositorRunning();
