import QtQuick
import Korvani.Design
import QtQuick.Layouts
import QtQuick.Templates as T

// The secondary button: an ink outline, paper2 behind it while pressed.
T.Button {
    id: control
    // Stretches to the width a layout offers; otherwise hugs its label.
    property bool fill: false

    font: Fonts.body(13, true)
    leftPadding: 14
    rightPadding: 14
    topPadding: 9
    bottomPadding: 9
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    Layout.fillWidth: fill

    contentItem: Text {
        textFormat: Text.PlainText
        text: control.text
        font: control.font
        color: G.ink
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }

    background: Rectangle {
        color: control.down ? G.paper2 : "transparent"
        border.width: 1
        border.color: G.ink
    }

    FocusFrame {}
}
