import QtQuick
import QtQuick.Layouts
import Korvani.Core
import Korvani.Design
import Korvani.Pages

// The Home page's control surface for presenting: how to begin (or the live
// panel while presenting), then the chips for camera, display and control
// mode, Pause/Resume and Start/Stop (also on Ctrl+Return).
HardCard {
    id: card
    objectName: "composerCard"
    shadow: 8
    padding: 0
    Layout.fillWidth: true
    Layout.maximumWidth: 720
    Layout.alignment: Qt.AlignHCenter

    Shortcut {
        sequence: "Ctrl+Return"
        context: Qt.WindowShortcut
        onActivated: AppModel.toggle()
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Loader {
            objectName: "composerTop"
            sourceComponent: AppModel.running ? livePanel : idle
            Layout.fillWidth: true
        }
        Rule {}
        RowLayout {
            objectName: "controlRow"
            spacing: 8
            Layout.margins: 14
            Layout.fillWidth: true

            // The chips' menus open below the card and its shadow rather than
            // across its edge.
            ChipMenu {
                objectName: "cameraChip"
                symbol: "video"
                title: ComposerChoices.cameraTitle(AppModel.settings.cameraID, AppModel.cameras)
                items: ComposerChoices.cameraItems(AppModel.cameras)
                current: AppModel.settings.cameraID
                dropBelow: 14 + 12
                onChosen: (value) => AppModel.switchCamera(value)
            }
            ChipMenu {
                objectName: "displayChip"
                symbol: "display"
                title: ComposerChoices.displayName(AppModel.settings.display, Screens.entries)
                items: ComposerChoices.displayItems(Screens.entries)
                current: Screens.inEffect(AppModel.settings.display, Screens.entries)
                dropBelow: 14 + 12
                onChosen: (value) => AppModel.settings.display = value
            }
            ChipMenu {
                objectName: "modeChip"
                symbol: "keyboard"
                title: ComposerChoices.modeTitleQml(AppModel.settings.controlMode)
                items: ComposerChoices.modeItemsQml()
                current: AppModel.settings.controlMode
                dropBelow: 14 + 12
                onChosen: (value) => AppModel.settings.controlMode = value
            }
            Item { Layout.fillWidth: true }
            GhostButton {
                id: pause
                objectName: "pauseButton"
                visible: AppModel.running
                text: AppModel.paused ? "Resume" : "Pause"
                Accessible.name: text
                onClicked: AppModel.togglePause()
                contentItem: RowLayout {
                    spacing: 6
                    SymbolView {
                        name: AppModel.paused ? "play.fill" : "pause.fill"
                        color: G.ink
                        Layout.preferredWidth: 11
                        Layout.preferredHeight: 11
                    }
                    Text { textFormat: Text.PlainText; text: pause.text; font: pause.font; color: G.ink }
                }
            }
            PrimaryButton {
                id: startStop
                objectName: "startStop"
                big: false
                fill: false
                text: AppModel.running ? "Stop" : "Start"
                Accessible.name: text
                onClicked: AppModel.toggle()
                contentItem: RowLayout {
                    spacing: 8
                    transform: Translate { x: startStop.sink; y: startStop.sink }
                    Text { textFormat: Text.PlainText; text: startStop.text; font: startStop.font; color: G.onSignal }
                    SymbolView {
                        name: AppModel.running ? "stop.fill" : "arrow.right"
                        color: G.onSignal
                        weight: 1.5
                        Layout.preferredWidth: 12
                        Layout.preferredHeight: 12
                    }
                }
            }
        }
    }

    Component {
        id: livePanel
        LivePanel {}
    }

    Component {
        id: idle
        ColumnLayout {
            objectName: "idleView"
            spacing: 10

            Text {
                textFormat: Text.PlainText
                text: "Open your slides, then press Start."
                font: Fonts.body(22, true)
                color: G.ink
                wrapMode: Text.Wrap
                Layout.fillWidth: true
                Layout.topMargin: 20
                Layout.leftMargin: 20
                Layout.rightMargin: 20
            }
            Text {
                textFormat: Text.PlainText
                objectName: "idleHowTo"
                text: "Korvani hides itself so your slideshow comes to the front. Point right for the next slide, left to go back, index finger up for a laser. "
                      + Chords.anytime(AppModel.takenHotKeys)
                font: Fonts.body(14)
                color: G.ink2
                wrapMode: Text.Wrap
                Layout.fillWidth: true
                Layout.leftMargin: 20
                Layout.rightMargin: 20
            }
            Notice {
                objectName: "idleMessage"
                visible: AppModel.message.length > 0
                text: AppModel.message
                tone: G.hex(0xE5322D)
                Layout.topMargin: 4
                Layout.leftMargin: 20
                Layout.rightMargin: 20
            }
            // Keys are pressed through XTEST: there is nothing to allow,
            // only the reason to tell.
            Rectangle {
                objectName: "keyPermissionRow"
                visible: !AppModel.canPressKeys
                color: G.paper
                implicitHeight: permission.implicitHeight + 20
                Layout.fillWidth: true
                Layout.leftMargin: 20
                Layout.rightMargin: 20

                RowLayout {
                    id: permission
                    x: 10
                    y: 10
                    width: parent.width - 20
                    spacing: 10
                    SymbolView {
                        name: "exclamationmark.triangle.fill"
                        color: G.signalInk
                        Layout.preferredWidth: 16
                        Layout.preferredHeight: 16
                    }
                    Text {
                        objectName: "keyPermissionText"
                        textFormat: Text.PlainText
                        text: AppModel.privacyNotice("Privacy_Accessibility")
                        font: Fonts.body(13)
                        color: G.ink
                        wrapMode: Text.Wrap
                        Layout.fillWidth: true
                    }
                }
            }
            Item { implicitHeight: 10 }
        }
    }
}
