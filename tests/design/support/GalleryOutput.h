#pragma once

#include <QImage>
#include <QString>

// What the galleries share: counting the problems QML reports while drawing,
// and writing pictures that must not come out blank.
namespace GalleryOutput {

// From now on every warning or error Qt reports is printed and counted (but
// the offscreen platform's notes on what it cannot do).
void countProblems();
int problems();

// True when every pixel has the first pixel's colour.
bool isBlank(const QImage &image);

// Writes the picture; false (with a message) when it is blank or cannot be
// written.
bool save(const QImage &image, const QString &path);

} // namespace GalleryOutput
