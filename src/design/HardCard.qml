import QtQuick
import Korvani.Design
import QtQuick.Templates as T

// A card: its content padded, on paper2 with a 1.5-point ink border, over a
// solid ink block shifted right and down by `shadow`. It sizes itself to one
// child's implicit size; several children go in a layout.
T.Pane {
    id: card
    property real shadow: 8

    padding: 20
    implicitWidth: contentWidth + leftPadding + rightPadding
    implicitHeight: contentHeight + topPadding + bottomPadding

    background: Item {
        Rectangle {
            x: card.shadow
            y: card.shadow
            width: parent.width
            height: parent.height
            color: G.ink
        }
        Rectangle {
            anchors.fill: parent
            color: G.paper2
            border.width: 1.5
            border.color: G.ink
        }
    }
}
