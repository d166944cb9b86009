#pragma once

#include <QIcon>
#include <QImage>
#include <QList>

// The application's icon: the logo tile, drawn at the sizes the desktop's
// icon theme (hicolor) holds.
namespace AppIconImages {

// 16, 22, 24, 32, 48, 64, 128, 256 and 512 pixels.
QList<int> sizes();
// The logo tile filling a square of `pixels`, on a transparent ground.
QImage image(int pixels);
// Every size in one icon, for the windows.
QIcon icon();

} // namespace AppIconImages
