import QtQuick
import QtQuick.Layouts
import Korvani.Design
import Korvani.Practice

// Under the course deck: the seven step flags, the current one lifted over
// a hard shadow and the ones ahead dimmed, then the coach's line.
RowLayout {
    id: strip
    property int slide: 1
    property var done: []
    property string coach

    spacing: 16
    implicitHeight: Math.max(46, coachBox.implicitHeight)

    Row {
        spacing: 6
        Layout.alignment: Qt.AlignVCenter
        Repeater {
            model: CourseDeckRules.steps
            delegate: Item {
                id: cell
                required property int index
                readonly property int n: index + 1
                readonly property bool current: n === strip.slide
                width: 26
                height: 18

                Rectangle {
                    y: 3
                    width: 26
                    height: 18
                    color: G.ink
                    opacity: cell.current ? 1 : 0
                    Behavior on opacity { NumberAnimation { duration: 250; easing.type: Easing.OutQuad } }
                }
                MiniFlag {
                    objectName: "flag" + cell.n
                    n: cell.n
                    width: 26
                    height: 18
                    y: cell.current ? -3 : 0
                    opacity: CourseDeckRules.flagOpacity(cell.n, strip.slide, strip.done)
                    Behavior on y { NumberAnimation { duration: 250; easing.type: Easing.OutQuad } }
                    Behavior on opacity { NumberAnimation { duration: 250; easing.type: Easing.OutQuad } }
                    Rectangle {
                        anchors.fill: parent
                        color: "transparent"
                        border.width: 1
                        border.color: G.ink
                    }
                }
            }
        }
    }

    Rectangle {
        id: coachBox
        objectName: "coach"
        visible: opacity > 0
        opacity: strip.coach.length > 0 ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 200; easing.type: Easing.OutQuad } }
        color: G.paper2
        border.width: 1
        border.color: G.ink
        implicitHeight: coachText.implicitHeight + 20
        Layout.fillWidth: true
        Layout.alignment: Qt.AlignVCenter

        Rectangle {
            width: 4
            height: parent.height
            color: G.signal
        }
        Text {
            id: coachText
            textFormat: Text.PlainText
            x: 14
            y: 10
            width: parent.width - 28
            // Keeps the last line while the callout fades out.
            Binding on text {
                when: strip.coach.length > 0
                value: strip.coach
                restoreMode: Binding.RestoreNone
            }
            font: Fonts.body(14)
            color: G.ink
            wrapMode: Text.Wrap
        }
    }
}
