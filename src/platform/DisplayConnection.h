#pragma once

// Whether the application's connection to the X server has broken (the
// server went away); false off X11.
bool displayConnectionBroken();
