import QtQuick
import QtQuick.Layouts
import Korvani.Design

GrainBackground {
    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 28
        spacing: 10

        MonoLabel { text: "Headline · display black 48"; color: G.signalInk }
        Headline { text: "Point. Click. Present." }
        Text { text: "DISPLAY BOLD 32 · 1 2 3 4 5"; font: Fonts.display(32, false); color: G.ink }
        Text {
            text: "Body regular 16: point your index finger to your right and hold it a moment."
            font: Fonts.body(16); color: G.ink2; wrapMode: Text.Wrap; Layout.fillWidth: true
        }
        Text { text: "Body bold 15: Next slide"; font: Fonts.body(15, true); color: G.ink }
        Text { text: "mono medium 13 · 30 fps · 12 ms"; font: Fonts.mono(13); color: G.ink }
        Text { text: "mono regular 13 · 30 fps · 12 ms"; font: Fonts.mono(13, false); color: G.ink }
        MonoLabel { text: "Ready" }
        MonoLabel { text: "Caption at 14"; size: 14; color: G.ink }
        RowLayout {
            spacing: 8
            Kbd { key: "⌥⇧G" }
            Kbd { key: "Alt+Shift+P" }
            Kbd { key: "esc" }
        }
        Item { Layout.fillHeight: true }
    }
}
