import QtQuick
import QtQuick.Layouts
import Korvani.Design

GrainBackground {
    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 28
        anchors.rightMargin: 40
        spacing: 22

        RowLayout {
            spacing: 36
            HardCard {
                ColumnLayout {
                    spacing: 6
                    MonoLabel { text: "Hard card"; color: G.signalInk }
                    Headline { text: "Ready"; size: 36; Layout.fillWidth: false }
                    Text { text: "8-point shadow"; font: Fonts.body(13); color: G.ink2 }
                }
            }
            HardCard {
                shadow: 0
                padding: 14
                ColumnLayout {
                    MonoLabel { text: "No shadow" }
                    Text { text: "shadow 0, padding 14"; font: Fonts.body(13); color: G.ink }
                }
            }
        }
        Notice { text: "Allow key presses in Settings so Korvani can move your slides." }
        Notice { tone: G.flagRed; text: "The camera is in use by another application." }
        Notice {
            tone: G.good
            text: "A long notice wraps onto as many lines as it needs instead of being cut short: "
                  + "it keeps its 3-point bar at the leading edge and grows in height with its text."
        }
        Rule {}
        Rule { strong: true }
        Item { Layout.fillHeight: true }
    }
}
