#pragma once

#include <QByteArray>
#include <QImage>

// The paper grain: a 160 × 160 light-grey noise tile, made once from a fixed
// xorshift sequence so every background shows the same texture.
namespace Grain {

constexpr int side = 160;

// The texture's bytes, row by row from the top left, each 150…255.
QByteArray bytes(int count = side * side);

// The tile as an 8-bit grey image, built on first use and shared; null when it
// could not be made.
const QImage &image();

} // namespace Grain
