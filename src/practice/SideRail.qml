import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvani.Design
import Korvani.Practice

// The Practice Zone's right-hand rail: the headline with Restart / Skip,
// the small camera, the gesture rows following the course, the blocking
// message and, once the course is done, the two ways out of it.
Item {
    id: rail
    property string tab: "course"
    property int slide: 1
    property bool finished: false
    property string message
    // The small camera.
    property bool cameraOn: false
    property var feed: null
    property var points: null
    property bool gesturesOn: true
    property string shape

    signal restartOrSkip()
    signal startPresenting()
    signal trySampleDeck()

    readonly property bool hasHand: !!(points && points.length > 0)

    GrainBackground { anchors.fill: parent }

    ScrollView {
        id: scroll
        anchors.fill: parent
        contentWidth: availableWidth
        contentHeight: column.implicitHeight + 40
        ScrollBar.vertical.policy: ScrollBar.AlwaysOn
        FocusInView { flickable: scroll.contentItem }

        ColumnLayout {
            id: column
            x: 20
            y: 20
            width: scroll.availableWidth - 40
            spacing: 14

            RowLayout {
                Layout.fillWidth: true
                Headline {
                    text: "Practice"
                    size: 32
                    Layout.fillWidth: false
                    Layout.alignment: Qt.AlignBaseline
                }
                Item { Layout.fillWidth: true }
                LinkButton {
                    objectName: "restartOrSkip"
                    visible: SideRailRules.showsLink(rail.tab)
                    text: SideRailRules.linkLabel(rail.finished)
                    onClicked: rail.restartOrSkip()
                    Layout.alignment: Qt.AlignBaseline
                }
            }

            CameraTile {
                objectName: "miniCamera"
                cameraOn: rail.cameraOn
                feed: rail.feed
                points: rail.hasHand ? rail.points : []
                caption: SideRailRules.caption(rail.gesturesOn, rail.hasHand, rail.shape)
                found: rail.hasHand
                Layout.fillWidth: true
                Layout.preferredHeight: width * 3 / 4
            }

            ColumnLayout {
                spacing: 0
                Layout.fillWidth: true
                Rule { strong: true }
                Repeater {
                    model: SideRailRules.rows
                    delegate: GestureRow {
                        required property var modelData
                        objectName: "row" + modelData.step
                        glyph: modelData.glyph
                        title: modelData.title
                        detail: modelData.detail
                        compact: true
                        highlighted: SideRailRules.highlighted(rail.tab, rail.slide, modelData.step)
                    }
                }
            }

            Notice {
                objectName: "railMessage"
                visible: rail.message.length > 0
                text: rail.message
                tone: G.hex(0xE5322D)
            }

            ColumnLayout {
                objectName: "finishButtons"
                visible: SideRailRules.showsFinishButtons(rail.tab, rail.finished)
                spacing: 10
                Layout.topMargin: 6
                Layout.fillWidth: true
                PrimaryButton {
                    objectName: "startPresenting"
                    text: "Start on my presentation"
                    onClicked: rail.startPresenting()
                }
                GhostButton {
                    objectName: "trySampleDeck"
                    text: "Try the sample deck"
                    fill: true
                    onClicked: rail.trySampleDeck()
                }
            }
            Item { Layout.preferredHeight: 6 }
        }
    }
}
