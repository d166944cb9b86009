import QtQuick
import Korvani.Design
import Korvani.Practice

// Under the course deck: the seven step flags, the one the stage shows lifted
// over a hard shadow and the ones ahead dimmed, then the coach's line.
Item {
    id: strip
    // The step the stage shows; 0 (none) while the hello gate covers it.
    property int slide: 1
    property var done: []
    property string coach

    // The callout stands beside the flags while it keeps a readable width;
    // on a narrow deck it goes under them.
    readonly property bool coachBelow: width - flags.width - 16 < 240
    readonly property real coachHeight: coachBox.visible ? coachBox.height : 0

    // At least 46 high, the flags centred in that height; a taller callout
    // only adds room below, so what stands above never moves.
    implicitHeight: coachBelow ? 46 + coachHeight : Math.max(46, coachHeight)

    Row {
        id: flags
        spacing: 6
        y: strip.coachBelow ? (46 - height) / 2 : (strip.height - height) / 2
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
        x: strip.coachBelow ? 0 : flags.width + 16
        y: strip.coachBelow ? 46 : (strip.height - height) / 2
        width: strip.width - x
        height: coachText.implicitHeight + 20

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
