import QtQuick
import QtQuick.Layouts
import Korvani.Core
import Korvani.Design
import Korvani.Pages

// The gesture cheat sheet: the six gestures as cards, the two global hot
// keys, a way into the practice course, and a reminder while hand swipes are on.
PageScaffold {
    id: page
    objectName: "gesturesPage"
    eyebrow: "The codebook"
    title: "Six signals, one hand"
    lede: "The same gestures as the Korvani Chrome extension. Poses, not motions: blur and speed don't matter, and a hand that moves while you talk changes nothing."
    maxWidth: 860

    GridLayout {
        objectName: "cards"
        columns: 2
        columnSpacing: 18
        rowSpacing: 18
        Layout.topMargin: 24
        Layout.fillWidth: true

        Repeater {
            model: GestureList.all
            delegate: GestureCard {
                glyph: modelData.glyph
                title: modelData.title
                detail: modelData.detail
            }
        }
    }

    RowLayout {
        objectName: "hotKeys"
        spacing: 22
        Layout.topMargin: 28
        Layout.fillWidth: true

        ChordHint { chord: Chords.toggle; label: "start / stop" }
        ChordHint { chord: Chords.pause; label: "pause / resume" }
        Text {
            textFormat: Text.PlainText
            objectName: "hotKeysTaken"
            visible: text.length > 0
            text: Chords.takenNotice(AppModel.takenHotKeys, AppModel.running, AppModel.paused, AppModel.practicing)
            font: Fonts.body(13)
            color: G.ink2
            wrapMode: Text.Wrap
            Layout.fillWidth: true
            Layout.maximumWidth: 480
        }
        Item { Layout.fillWidth: true }
        PrimaryButton {
            objectName: "practiceNow"
            text: "Practice them now"
            fill: false
            Accessible.name: text
            onClicked: {
                AppModel.practiceTab = "course"
                AppModel.page = "practice"
            }
        }
    }

    Notice {
        objectName: "swipeNotice"
        visible: AppModel.settings.swipes
        text: "Hand swipes are on: sweeping an open hand sideways also changes slides. Turn them off in Settings if your hands move a lot while you talk."
        Layout.topMargin: 18
    }

    component GestureCard: HardCard {
        property string glyph
        property string title
        property string detail

        shadow: 5
        padding: 18
        Layout.fillWidth: true
        Layout.preferredWidth: 10
        Layout.fillHeight: true

        RowLayout {
            anchors.fill: parent
            spacing: 16
            GlyphView {
                spec: glyph
                Layout.preferredWidth: 96
                Layout.preferredHeight: 72
                Layout.alignment: Qt.AlignVCenter
            }
            ColumnLayout {
                spacing: 4
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignVCenter
                Text {
                    textFormat: Text.PlainText
                    text: title.toUpperCase()
                    font: Fonts.display(26)
                    color: G.ink
                    wrapMode: Text.Wrap
                    Layout.fillWidth: true
                }
                Text {
                    textFormat: Text.PlainText
                    text: detail
                    font: Fonts.body(13.5)
                    color: G.ink2
                    wrapMode: Text.Wrap
                    Layout.fillWidth: true
                }
            }
        }
    }

    // One key cap per key of the chord, then what it does; nothing for a
    // chord another program holds.
    component ChordHint: RowLayout {
        property string chord
        property string label
        readonly property var keys: Chords.promisedKeys(chord, AppModel.takenHotKeys)

        visible: keys.length > 0
        spacing: 6
        Repeater {
            model: keys
            delegate: Kbd { key: modelData }
        }
        Text {
            textFormat: Text.PlainText
            text: label
            font: Fonts.body(13)
            color: G.ink2
        }
    }
}
