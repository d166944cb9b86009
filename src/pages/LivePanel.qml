import QtQuick
import QtQuick.Layouts
import Korvani.Core
import Korvani.Design
import Korvani.Pages
import Korvani.Practice

// While presenting, in the composer card: the camera picture, whether
// gestures are on, paused or off, four readouts, light advice and the
// model's blocking message. It writes nothing.
Item {
    id: panel
    objectName: "livePanel"
    readonly property var live: AppModel.live
    readonly property bool paused: AppModel.paused

    implicitWidth: row.implicitWidth + 40
    implicitHeight: row.implicitHeight + 40
    Layout.fillWidth: true

    RowLayout {
        id: row
        x: 20
        y: 20
        width: parent.width - 40
        spacing: 18

        // No hand is drawn over the picture here.
        CameraTile {
            objectName: "liveTile"
            feed: LivePreview.feed
            cameraOn: AppModel.cameraOn
            points: []
            caption: LiveReadouts.caption(panel.paused, panel.live.shape)
            found: LiveReadouts.found(panel.live.shape)
            Layout.preferredWidth: 200
            Layout.preferredHeight: 150
            Layout.alignment: Qt.AlignTop
        }

        ColumnLayout {
            spacing: 0
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop

            RowLayout {
                objectName: "statusLine"
                spacing: 8
                Layout.bottomMargin: 10
                Rectangle {
                    objectName: "statusDot"
                    implicitWidth: 9
                    implicitHeight: 9
                    radius: 4.5
                    color: LiveReadouts.statusColor(panel.paused)
                }
                Text {
                    textFormat: Text.PlainText
                    objectName: "statusText"
                    text: LiveReadouts.status(panel.paused, panel.live.enabled)
                    font: Fonts.body(18, true)
                    color: G.ink
                    wrapMode: Text.Wrap
                    Layout.fillWidth: true
                }
            }
            ReadoutRow {
                objectName: "handRow"
                label: "Your hand"
                value: LiveReadouts.hand(panel.paused, panel.live.shape)
            }
            ReadoutRow {
                objectName: "cameraRow"
                label: "Camera"
                value: LiveReadouts.camera(panel.live.fps, panel.live.detectMs)
                warn: PanelReadouts.slowCamera(panel.live.fps)
            }
            ReadoutRow {
                objectName: "targetRow"
                label: "Presenting to"
                value: LiveReadouts.target(panel.live.targetApp, panel.live.via)
            }
            ReadoutRow {
                objectName: "gestureRow"
                label: "Last gesture"
                value: LiveReadouts.lastGesture(panel.live.lastEvent, panel.live.events)
            }
            Text {
                textFormat: Text.PlainText
                readonly property var advice: LiveReadouts.lightAdvice(panel.live.light)
                objectName: "lightAdvice"
                visible: advice !== undefined
                text: advice === undefined ? "" : advice
                topPadding: 8
                font: Fonts.body(12.5)
                color: G.signalInk
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
            Notice {
                objectName: "liveMessage"
                visible: AppModel.message.length > 0
                text: AppModel.message
                tone: G.hex(0xE5322D)
                Layout.topMargin: 8
            }
        }
    }
}
