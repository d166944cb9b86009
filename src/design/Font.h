#pragma once

#include <QFont>

// The three type roles. Each gives its face at the size the caller names, in
// points (one point is one device-independent pixel here); the size never
// follows the system's text-size setting. A face that is not registered falls
// back to the system face at the same size.
namespace Font {

// Display face for headlines, the wordmark and big numbers: black or bold.
QFont display(double size, bool black = true);
// Body face for running text, notices, ledes and button labels: regular or bold.
QFont body(double size, bool bold = false);
// Monospaced face for captions, key caps and readouts: medium or regular.
QFont mono(double size, bool medium = true);

} // namespace Font
