import QtQuick
import Korvani.Design
import QtQuick.Layouts

// One line of a gesture list: the pictogram, the title and, when given, the
// detail under it; on the accent yellow when highlighted; a thin rule below.
Rectangle {
    id: row
    property string glyph
    property string title
    property string detail
    property bool highlighted: false
    property bool compact: false

    readonly property real verticalPadding: compact ? 6 : 10

    width: parent ? parent.width : implicitWidth
    implicitWidth: line.implicitWidth + 16
    implicitHeight: line.implicitHeight + 2 * verticalPadding
    color: highlighted ? G.signal : "transparent"
    Layout.fillWidth: true

    RowLayout {
        id: line
        x: 8
        y: row.verticalPadding
        width: parent.width - 16
        spacing: 14

        GlyphView {
            spec: row.glyph
            ink: row.highlighted ? G.onSignal : G.ink
            Layout.preferredWidth: row.compact ? 44 : 66
            Layout.preferredHeight: row.compact ? 33 : 50
            Layout.alignment: Qt.AlignVCenter
        }
        ColumnLayout {
            spacing: 2
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter

            Text {
                textFormat: Text.PlainText
                text: row.title
                font: Fonts.body(row.compact ? 13 : 15, true)
                color: row.highlighted ? G.onSignal : G.ink
                Layout.fillWidth: true
            }
            Text {
                textFormat: Text.PlainText
                objectName: "detail"
                visible: row.detail.length > 0
                text: row.detail
                font: Fonts.body(row.compact ? 11.5 : 13)
                color: row.highlighted ? G.onSignal : G.ink2
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
        }
    }
    Rule {
        anchors.bottom: parent.bottom
    }
}
