#pragma once

// The bundle's font faces.
namespace Fonts {

// Registers every file in the bundle's "Fonts" folder whose extension,
// lower-cased, is "ttf". A missing folder or a refused file is no error: text
// then falls back to the system face.
void registerAll();

} // namespace Fonts
