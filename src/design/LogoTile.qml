import QtQuick
import Korvani.Design

// The logo on its yellow tile, `size` points square.
Item {
    property real size: 28

    implicitWidth: size
    implicitHeight: size

    LogoTilePainter {
        width: Math.min(parent.width, parent.height)
        height: width
        anchors.centerIn: parent
    }
}
