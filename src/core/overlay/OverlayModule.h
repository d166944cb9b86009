#pragma once

class QQmlEngine;

// Makes the Korvani.Overlay QML module (OverlayView, NavChip and the other
// painted items) importable in `engine`: links its types in from this static
// library and adds the resource root, where its files live, to the import
// paths.
void addOverlayModule(QQmlEngine &engine);
