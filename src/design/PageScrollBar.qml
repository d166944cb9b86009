import QtQuick
import QtQuick.Controls
import Korvani.Design

// A vertical scroll bar in the design's tokens: a thin thumb in the
// secondary ink (3:1 from the paper), the ink while held or under the
// pointer, on a rule track, there only while the content is taller than its
// view.
ScrollBar {
    id: bar
    policy: size < 1.0 ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
    visible: size < 1.0
    minimumSize: 0.08
    padding: 2
    implicitWidth: 10

    contentItem: Rectangle {
        implicitWidth: 6
        color: bar.pressed || bar.hovered ? G.ink : G.ink2
    }
    background: Rectangle {
        implicitWidth: 10
        color: "transparent"
        Rectangle {
            x: (parent.width - 1) / 2
            width: 1
            height: parent.height
            color: G.rule
        }
    }
}
