import QtQuick
import Korvani.Design
import QtQuick.Layouts

// A 1-point horizontal rule, as wide as offered.
Rectangle {
    property bool strong: false

    width: parent ? parent.width : 0
    implicitHeight: 1
    height: 1
    color: strong ? G.ruleStrong : G.rule
    Layout.fillWidth: true
}
