import QtQuick
import QtQuick.Layouts
import Korvani.Design

// One live readout: the label on the left, the value on the right, the value
// in the signal ink when it warns.
RowLayout {
    property string label
    property string value
    property bool warn: false

    spacing: 8
    Layout.fillWidth: true

    Text {
        text: parent.label
        font: Fonts.body(12.5)
        color: G.ink2
        Layout.topMargin: 3
        Layout.bottomMargin: 3
    }
    Item { Layout.fillWidth: true }
    Text {
        text: parent.value
        font: Fonts.mono(12)
        color: parent.warn ? G.signalInk : G.ink
        elide: Text.ElideRight
        horizontalAlignment: Text.AlignRight
        Layout.maximumWidth: 180
    }
}
