import QtQuick
import Korvani.Overlay

// The overlay's content, back to front: the pointer, the black screen, and the
// heads-up layer with the label, the status dot and the navigation chip.
Item {
    id: root

    required property OverlayState overlayState
    property bool reduceMotion: false

    PointerCanvas {
        id: canvas
        anchors.fill: parent
        overlayState: root.overlayState
        reduceMotion: root.reduceMotion
    }

    FrameAnimation {
        running: root.overlayState.animating
        onTriggered: canvas.advance()
    }

    Rectangle {
        anchors.fill: parent
        color: "black"
        opacity: root.overlayState.blank ? 1 : 0
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: 250; easing.type: Easing.InOutQuad } }
    }

    Item {
        anchors.fill: parent
        visible: root.overlayState.hud

        Row {
            anchors.top: parent.top
            anchors.right: parent.right
            // The dot's item carries one point of room for its ring.
            anchors.topMargin: 13
            anchors.rightMargin: 13
            spacing: 7

            LabelChip {
                objectName: "labelChip"
                anchors.verticalCenter: parent.verticalCenter
                opacity: root.overlayState.hasLabel ? 1 : 0
                visible: opacity > 0
                // Keeps the last text while the chip fades out.
                Binding on text {
                    when: root.overlayState.hasLabel
                    value: root.overlayState.label
                    restoreMode: Binding.RestoreNone
                }
                Behavior on opacity { NumberAnimation { duration: 150; easing.type: Easing.OutQuad } }
            }

            StatusDot {
                objectName: "statusDot"
                anchors.verticalCenter: parent.verticalCenter
                fill: root.overlayState.statusFill
                opacity: root.overlayState.statusOpacity
                Behavior on fill { ColorAnimation { duration: 300; easing.type: Easing.OutQuad } }
                Behavior on opacity { NumberAnimation { duration: 300; easing.type: Easing.OutQuad } }
            }
        }

        // Two chips take turns, so that a new flash enters while the previous
        // one leaves: every flash has the next identity, whose parity picks
        // the chip.
        Repeater {
            model: 2

            NavChip {
                objectName: "navChip"
                required property int index
                readonly property bool current: root.overlayState.hasNav && root.overlayState.navId % 2 === index
                property real sink: current ? 0 : 6

                anchors.horizontalCenter: parent.horizontalCenter
                y: parent.height - 28 - height + sink
                opacity: current ? 1 : 0
                visible: opacity > 0
                Binding on previous {
                    when: current
                    value: root.overlayState.navPrevious
                    restoreMode: Binding.RestoreNone
                }
                Behavior on opacity { NumberAnimation { duration: 150; easing.type: Easing.OutQuad } }
                Behavior on sink { NumberAnimation { duration: 150; easing.type: Easing.OutQuad } }
            }
        }
    }
}
