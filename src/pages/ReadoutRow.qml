import QtQuick
import QtQuick.Layouts
import Korvani.Design

// One live readout: the caption on the left, the value at the trailing edge
// on the caption's baseline (in the accent ink when it warns, cut at one
// line), a thin rule along the bottom. Rows stacked without spacing read as a
// ruled list.
Item {
    id: row
    property string label
    property string value
    property bool warn: false

    implicitWidth: caption.implicitWidth + 8 + reading.implicitWidth
    implicitHeight: Math.max(caption.implicitHeight, reading.implicitHeight) + 14
    Layout.fillWidth: true

    MonoLabel {
        id: caption
        objectName: "readoutLabel"
        anchors.left: parent.left
        anchors.baseline: reading.baseline
        text: row.label
    }
    Text {
        id: reading
        textFormat: Text.PlainText
        objectName: "readoutValue"
        anchors.right: parent.right
        y: 7
        width: Math.min(implicitWidth, Math.max(0, row.width - caption.implicitWidth - 8))
        text: row.value
        font: Fonts.body(14, true)
        color: row.warn ? G.signalInk : G.ink
        elide: Text.ElideRight
        maximumLineCount: 1
        horizontalAlignment: Text.AlignRight
    }
    Rule {
        anchors.bottom: parent.bottom
    }
}
