import QtQuick
import Korvani.Design
import QtQuick.Layouts

// One labelled block of a page: the caption in a 170-point column on the
// left, the content stacked on the right, a thin rule under it.
Item {
    id: section
    property string label
    default property alias content: body.data

    implicitWidth: 170 + body.implicitWidth
    implicitHeight: row.implicitHeight + 44
    Layout.fillWidth: true

    RowLayout {
        id: row
        y: 22
        width: parent.width
        spacing: 0

        MonoLabel {
            objectName: "label"
            text: section.label
            wrapMode: Text.Wrap
            Layout.preferredWidth: 170
            Layout.minimumWidth: 170
            Layout.maximumWidth: 170
            Layout.topMargin: 3
            Layout.alignment: Qt.AlignTop
        }
        ColumnLayout {
            id: body
            objectName: "content"
            spacing: 12
            // A layout is otherwise no wider than its widest child that does
            // not fill.
            Layout.fillWidth: true
            Layout.maximumWidth: Number.POSITIVE_INFINITY
            Layout.alignment: Qt.AlignTop
        }
    }
    Rule {
        anchors.bottom: parent.bottom
    }
}
