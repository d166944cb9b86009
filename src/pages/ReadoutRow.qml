import QtQuick
import QtQuick.Layouts
import Korvani.Design

// One live readout: the caption on the left, the value at the trailing edge
// (in the accent ink when it warns), a thin rule along the bottom. Rows
// stacked without spacing read as a ruled list.
Item {
    id: row
    property string label
    property string value
    property bool warn: false

    // From the texts themselves: the value's width limit follows the row's
    // width, so the row's own width must not follow it back.
    implicitWidth: caption.implicitWidth + 8 + reading.implicitWidth
    implicitHeight: line.implicitHeight + 14
    Layout.fillWidth: true

    RowLayout {
        id: line
        y: 7
        width: parent.width
        spacing: 8

        MonoLabel {
            id: caption
            objectName: "readoutLabel"
            text: row.label
            Layout.alignment: Qt.AlignBaseline
        }
        Item { Layout.fillWidth: true }
        Text {
            id: reading
            objectName: "readoutValue"
            text: row.value
            font: Fonts.body(14, true)
            color: row.warn ? G.signalInk : G.ink
            elide: Text.ElideRight
            maximumLineCount: 1
            horizontalAlignment: Text.AlignRight
            Layout.alignment: Qt.AlignBaseline
            Layout.maximumWidth: Math.max(0, row.width - 120)
        }
    }
    Rule {
        anchors.bottom: parent.bottom
    }
}
