import QtQuick
import QtQuick.Layouts
import Korvani.Design
import Korvani.Practice

// The cover over the course until the user has shown a hand: a dark cover,
// a waving hand, "SHOW ME YOUR HAND" (yellow while a hand is seen) and the
// model's advice line. Takes no clicks.
Item {
    id: gate
    property real c: width / 100
    property bool found: false
    property string sub

    // Opaque: the slide's own text under the gate's lines would read
    // through a veil and tangle with them.
    Rectangle {
        anchors.fill: parent
        color: G.hex(0x0E1626)
    }
    ColumnLayout {
        anchors.centerIn: parent
        spacing: 1.2 * gate.c

        WavingHand {
            c: gate.c
            running: gate.visible
            Layout.preferredWidth: implicitWidth
            Layout.preferredHeight: implicitHeight
            Layout.alignment: Qt.AlignHCenter
        }
        Text {
            textFormat: Text.PlainText
            objectName: "helloTitle"
            text: "SHOW ME YOUR HAND"
            color: gate.found ? G.flagYellow : G.flagWhite
            font: Fonts.display(6.4 * gate.c)
            Layout.alignment: Qt.AlignHCenter
        }
        Text {
            textFormat: Text.PlainText
            objectName: "helloSub"
            text: gate.sub
            color: G.hex(0xC9C6BC)
            font: Fonts.body(Math.max(1.7 * gate.c, 13))
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignTop
            Layout.preferredWidth: Math.min(implicitWidth, 46 * gate.c)
            Layout.maximumWidth: 46 * gate.c
            Layout.minimumHeight: 5 * gate.c
            Layout.alignment: Qt.AlignHCenter | Qt.AlignTop
        }
    }
}
