import QtQuick
import Korvani.Design
import QtQuick.Layouts

// A full-width notice: a 3-point bar in its tone, then wrapping text.
Rectangle {
    id: notice
    property string text
    property color tone: G.signal

    width: parent ? parent.width : implicitWidth
    implicitWidth: 3 + label.implicitWidth
    implicitHeight: label.implicitHeight
    color: G.paper2
    Layout.fillWidth: true

    Rectangle {
        width: 3
        height: parent.height
        color: notice.tone
    }
    Text {
        id: label
        textFormat: Text.PlainText
        x: 3
        width: parent.width - 3
        leftPadding: 12
        rightPadding: 12
        topPadding: 9
        bottomPadding: 9
        text: notice.text
        wrapMode: Text.Wrap
        font: Fonts.body(13)
        color: G.ink
    }
}
