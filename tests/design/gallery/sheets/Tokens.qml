import QtQuick
import QtQuick.Layouts
import Korvani.Design

GrainBackground {
    GridLayout {
        anchors.fill: parent
        anchors.margins: 24
        columns: 6
        rowSpacing: 14
        columnSpacing: 14

        Repeater {
            model: ["paper", "paper2", "sidebar", "ink", "ink2", "rule", "ruleStrong", "signalInk", "good",
                    "signal", "onSignal", "flagYellow", "flagRed", "flagNavy", "flagWhite", "flagInk", "laserRed"]
            ColumnLayout {
                spacing: 4
                Rectangle {
                    Layout.preferredWidth: 100
                    Layout.preferredHeight: 48
                    color: G[modelData]
                    border.width: 1
                    border.color: G.ink
                }
                MonoLabel { text: modelData; size: 10 }
            }
        }
    }
}
