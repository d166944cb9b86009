import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvani.Design
import Korvani.Practice

// The camera-check stage: the camera tile beside four big readouts (hand,
// light, distance, camera speed) and up to two notices. No controls. On a
// narrow stage the camera stands above the readouts and the stage scrolls.
Flickable {
    id: check
    property var pm
    property var live
    // From the application model: its live status, blocking message, light
    // advice table, camera state and preview feed.
    property var status
    property string message
    property var lightAdvice
    property bool cameraOn: false
    property var feed: null

    readonly property bool hasHand: !!(live && live.points && live.points.length > 0)
    readonly property string light: status ? status.light : "unknown"
    readonly property var columns: CameraCheckRules.columns(width)
    readonly property bool stacked: columns.stacked

    contentWidth: width
    contentHeight: group.y + group.height + 8
    clip: true
    interactive: contentHeight > height
    boundsBehavior: Flickable.StopAtBounds
    // In the stage's margin, clear of the camera's shadow; drawn as the
    // pages' scroll bars are.
    ScrollBar.vertical: PageScrollBar {
        objectName: "checkScrollBar"
        parent: check.parent
        x: check.x + check.width + 8
        y: check.y
        height: check.height
        visible: check.visible && check.interactive
        policy: ScrollBar.AlwaysOn
    }

    Item {
        id: group
        x: Math.max(0, (check.width - width) / 2)
        y: 8
        width: check.columns.width
        height: check.stacked ? readouts.y + readouts.height : Math.max(tileBox.height, readouts.height)

        Item {
            id: tileBox
            width: check.columns.tileWidth
            height: width * 3 / 4

            Rectangle {
                x: 8
                y: 8
                width: parent.width
                height: parent.height
                color: G.ink
            }
            CameraTile {
                objectName: "checkTile"
                anchors.fill: parent
                cameraOn: check.cameraOn
                feed: check.feed
                points: check.hasHand ? check.live.points : []
                caption: CameraCheckRules.tileCaption(check.hasHand)
                found: check.hasHand
            }
        }

        ColumnLayout {
            id: readouts
            objectName: "checkReadouts"
            x: check.stacked ? 0 : tileBox.width + 28
            y: check.stacked ? tileBox.height + 28 : 0
            width: check.columns.readoutsWidth
            spacing: 0

            Headline {
                text: "Camera and light"
                size: 40
                Layout.bottomMargin: 6
            }
            Text {
                textFormat: Text.PlainText
                text: "Hold up an open hand about an arm's length from the screen. You should see dots on your fingers."
                font: Fonts.body(14)
                color: G.ink2
                wrapMode: Text.Wrap
                // A set width, so the layout sees the wrapped height.
                Layout.preferredWidth: readouts.width
                Layout.bottomMargin: 16
            }
            Rule { strong: true }
            Repeater {
                model: CameraCheckRules.readouts(check.hasHand, check.light, check.pm ? check.pm.distance : "–",
                                                 check.status ? check.status.fps : 0,
                                                 check.status ? check.status.detectMs : 0)
                delegate: Item {
                    id: readout
                    required property var modelData
                    objectName: "readout" + modelData.label
                    implicitHeight: line.implicitHeight + 26
                    Layout.fillWidth: true
                    RowLayout {
                        id: line
                        y: 13
                        width: parent.width
                        MonoLabel {
                            text: readout.modelData.label
                            Layout.alignment: Qt.AlignBaseline
                        }
                        Item { Layout.fillWidth: true }
                        Text {
                            textFormat: Text.PlainText
                            objectName: "value"
                            text: readout.modelData.value.toUpperCase()
                            font: Fonts.display(20, false)
                            color: readout.modelData.good ? G.good : G.signalInk
                            Layout.alignment: Qt.AlignBaseline
                        }
                    }
                    Rule { anchors.bottom: parent.bottom }
                }
            }
            Notice {
                objectName: "lightNotice"
                readonly property string advice: CameraCheckRules.lightNotice(check.light, check.lightAdvice)
                visible: advice.length > 0
                text: advice
                Layout.topMargin: 14
            }
            Notice {
                objectName: "errorNotice"
                visible: check.message.length > 0
                text: check.message
                tone: G.hex(0xE5322D)
                Layout.topMargin: 10
            }
        }
    }
}
