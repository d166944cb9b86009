#pragma once

#include <QString>

// Which Qt Quick backend draws Korvani's windows. Where OpenGL itself is
// drawn by the processor (Mesa's llvmpipe and its kin: machines without a
// usable graphics driver, virtual machines, Xvfb), a presenter's laser over
// the whole screen cost most of a core; Qt Quick's own software renderer
// draws the same for a small fraction of that.
namespace QuickBackend {

// Whether the OpenGL renderer of this name rasterizes on the processor. An
// empty name (no OpenGL context could be made) counts as such.
bool rasterizesOnProcessor(const QString &glRenderer);

// The GL_RENDERER string of a small probe context, or empty.
QString probeGlRenderer();

// Picks Qt Quick's software renderer where OpenGL would rasterize on the
// processor, unless the user chose a backend (QT_QUICK_BACKEND or
// QSG_RHI_BACKEND). Called once, before the first window; says whether the
// software renderer was picked.
bool choose();

} // namespace QuickBackend
