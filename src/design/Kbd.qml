import QtQuick
import Korvani.Design

// A key-cap badge; the key text keeps its case.
Rectangle {
    property string key

    implicitWidth: label.implicitWidth + 10
    implicitHeight: label.implicitHeight + 4
    color: "transparent"
    radius: 3
    border.width: 1
    border.color: G.opacity(G.ink2, 0.6)

    Text {
        id: label
        textFormat: Text.PlainText
        anchors.centerIn: parent
        text: parent.key
        font: Fonts.mono(11)
        color: G.ink
    }
}
