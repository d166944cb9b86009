import QtQuick
import Korvani.Design
import QtQuick.Layouts
import QtQuick.Templates as T

// The primary button: yellow with an ink border over a hard shadow. Pressed,
// the whole button sinks by (4, 4) onto its shadow; disabled it is an outline
// in the rule colour of the same size, with no fill and no shadow.
T.Button {
    id: control
    property bool big: false
    // Stretches to the width a layout offers; otherwise hugs its label.
    property bool fill: true
    // How far the button has sunk towards its shadow.
    property real sink: down ? 4 : 0
    Behavior on sink {
        NumberAnimation { duration: 80; easing.type: Easing.OutQuad }
    }

    font: Fonts.body(big ? 17 : 14, true)
    leftPadding: big ? 22 : 16
    rightPadding: big ? 22 : 16
    topPadding: big ? 15 : 10
    bottomPadding: big ? 15 : 10
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    Layout.fillWidth: fill

    contentItem: Text {
        textFormat: Text.PlainText
        text: control.text
        font: control.font
        color: control.enabled ? G.onSignal : G.ink2
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        transform: Translate { x: control.sink; y: control.sink }
    }

    background: Item {
        transform: Translate { x: control.sink; y: control.sink }
        Rectangle {
            objectName: "shadow"
            x: 4 - control.sink
            y: 4 - control.sink
            width: parent.width
            height: parent.height
            color: G.ink
            visible: control.enabled
        }
        Rectangle {
            anchors.fill: parent
            color: control.enabled ? G.signal : "transparent"
            border.width: 1.5
            border.color: control.enabled ? G.flagInk : G.rule
        }
    }

    FocusFrame {}
}
