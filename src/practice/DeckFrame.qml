import QtQuick
import Korvani.Design

// A deck's frame: a 16:9 box fitted and centred in the space offered, over
// a hard ink shadow 10 points right and down, with a 1.5-point ink border on
// top.
Item {
    id: frame
    default property alias content: box.data
    readonly property real deckWidth: Math.max(0, Math.min(width, height * 16 / 9))
    readonly property real deckHeight: deckWidth * 9 / 16

    Rectangle {
        x: box.x + 10
        y: box.y + 10
        width: box.width
        height: box.height
        color: G.ink
    }
    Item {
        id: box
        objectName: "deck"
        width: frame.deckWidth
        height: frame.deckHeight
        anchors.centerIn: parent
    }
    Rectangle {
        anchors.fill: box
        color: "transparent"
        border.width: 1.5
        border.color: G.ink
    }
}
