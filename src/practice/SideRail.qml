import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvani.Design
import Korvani.Practice

// The Practice Zone's right-hand rail: the headline with Restart / Skip,
// the blocking message, once the course is done the two ways out of it, the
// small camera and the gesture rows following the course.
Item {
    id: rail
    property string tab: "course"
    // The step the stage shows; 0 (none) while the hello gate covers it.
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
        // A bar only where the rail cannot show all it holds.
        ScrollBar.vertical.objectName: "railScrollBar"
        ScrollBar.vertical.policy: contentHeight > availableHeight ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
        FocusInView { flickable: scroll.contentItem }

        ColumnLayout {
            id: column
            x: 20
            y: 20
            width: scroll.availableWidth - 40
            spacing: 14

            RowLayout {
                id: head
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

            // What stops practice comes first, then, once the course is over,
            // its ways out: in view in the shortest window.
            Notice {
                id: messageNotice
                objectName: "railMessage"
                visible: rail.message.length > 0
                text: rail.message
                tone: G.hex(0xE5322D)
            }

            ColumnLayout {
                id: finish
                objectName: "finishButtons"
                visible: SideRailRules.showsFinishButtons(rail.tab, rail.finished)
                spacing: 10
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
            CameraTile {
                id: camera
                objectName: "miniCamera"
                // What the other parts leave: they come first, so the rows
                // and the way out stay in view in a short window.
                readonly property real room: scroll.availableHeight - 40 - head.implicitHeight
                    - rows.implicitHeight - column.spacing * 3 - tail.Layout.preferredHeight
                    - (messageNotice.visible ? messageNotice.implicitHeight + column.spacing : 0)
                    - (finish.visible ? finish.implicitHeight + column.spacing : 0)
                readonly property real shownHeight: SideRailRules.cameraHeight(room, column.width)
                visible: SideRailRules.showsCamera(rail.tab) && shownHeight > 0
                cameraOn: rail.cameraOn
                feed: rail.feed
                points: rail.hasHand ? rail.points : []
                caption: SideRailRules.caption(rail.gesturesOn, rail.hasHand, rail.shape)
                found: rail.hasHand
                Layout.preferredWidth: shownHeight * 4 / 3
                Layout.preferredHeight: shownHeight
            }

            ColumnLayout {
                id: rows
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

            Item {
                id: tail
                Layout.preferredHeight: 6
            }
        }
    }
}
