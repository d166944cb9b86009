#include "core/overlay/OverlayModule.h"

#include <QQmlEngine>

// Generated with the QML module; a static library drops it unless it is
// referred to.
void qml_register_types_Korvani_Overlay();

void addOverlayModule(QQmlEngine &engine)
{
    volatile auto registerTypes = &qml_register_types_Korvani_Overlay;
    Q_UNUSED(registerTypes);
    engine.addImportPath(QStringLiteral("qrc:/"));
}
