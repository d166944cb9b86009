import QtQuick
import QtQuick.Layouts
import Korvani.Design

GrainBackground {
    RowLayout {
        anchors.fill: parent
        anchors.margins: 24
        spacing: 24

        Item {
            Layout.preferredWidth: 420
            Layout.preferredHeight: 315
            Layout.alignment: Qt.AlignTop
            CameraPreview { anchors.fill: parent; feed: cameraFeed }
            HandSkeleton { anchors.fill: parent; points: handPoints }
            MonoLabel { x: 10; y: 10; text: "Mirrored preview, 4:3"; color: G.flagWhite }
        }
        ColumnLayout {
            Layout.alignment: Qt.AlignTop
            spacing: 12
            Item {
                Layout.preferredWidth: 260
                Layout.preferredHeight: 120
                CameraPreview { anchors.fill: parent; feed: cameraFeed }
                MonoLabel { x: 8; y: 8; text: "Aspect fill, 13:6"; color: G.flagWhite }
            }
            Item {
                Layout.preferredWidth: 260
                Layout.preferredHeight: 120
                CameraPreview { anchors.fill: parent }
                MonoLabel { x: 8; y: 8; text: "No frame yet"; color: G.flagWhite }
            }
        }
    }
}
