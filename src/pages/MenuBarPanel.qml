import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Korvani.Core
import Korvani.Design
import Korvani.Pages

// The tray panel: presenting state, start/stop and pause, live readouts, the
// gestures as a reminder, laser colour and sensitivity, links into the window
// and Quit. It keeps no state of its own.
Item {
    id: panel
    objectName: "menuBarPanel"
    // Asks the program to show the main window (it has written the page).
    signal openMain()
    // Asks the program to end (presenting has been stopped).
    signal quit()

    function openPage(page) {
        AppModel.page = page
        panel.openMain()
    }

    implicitWidth: 330
    implicitHeight: column.implicitHeight + 32

    GrainBackground { anchors.fill: parent }

    ColumnLayout {
        id: column
        x: 16
        y: 16
        width: panel.width - 32
        spacing: 0

        RowLayout {
            spacing: 10
            Layout.bottomMargin: 14
            LogoTile { size: 22 }
            Wordmark { size: 22 }
            Item { Layout.fillWidth: true }
            Rectangle {
                objectName: "badge"
                implicitWidth: badgeText.implicitWidth + 16
                implicitHeight: badgeText.implicitHeight + 8
                // Paused, the yellow fades; over the dark paper half of it
                // would turn too dark for the ink on it.
                color: !AppModel.running ? "transparent" : G.opacity(G.signal, AppModel.paused ? (G.dark ? 0.7 : 0.5) : 1)
                border.width: 1
                border.color: G.ink
                Text {
                    id: badgeText
                    textFormat: Text.PlainText
                    anchors.centerIn: parent
                    text: PanelReadouts.badge(AppModel.running, AppModel.paused)
                    font: Fonts.tracked(Fonts.mono(10.5), 1.4)
                    color: AppModel.running ? G.onSignal : G.ink2
                }
            }
        }

        // Without consent: only a way to the first-run setup.
        ColumnLayout {
            visible: !AppModel.hasConsent
            spacing: 0
            Layout.fillWidth: true
            Text {
                textFormat: Text.PlainText
                text: "Finish the one-minute setup first."
                font: Fonts.body(13)
                color: G.ink2
                wrapMode: Text.Wrap
                Layout.fillWidth: true
                Layout.bottomMargin: 10
            }
            PrimaryButton {
                objectName: "setUp"
                text: "Set up Korvani"
                Accessible.name: text
                onClicked: panel.openPage("home")
            }
        }

        ColumnLayout {
            objectName: "statusBlock"
            visible: AppModel.hasConsent
            spacing: 0
            Layout.fillWidth: true

            PrimaryButton {
                id: startStop
                objectName: "panelStartStop"
                text: AppModel.running ? "Stop" : "Start presenting"
                enabled: SidebarStates.startAvailable(AppModel.hasConsent, AppModel.running, AppModel.practicing)
                Accessible.name: text
                onClicked: AppModel.toggle()
                contentItem: HintLabel {
                    title: startStop.text
                    hint: SidebarStates.startHint(AppModel.running, AppModel.practicing, AppModel.takenHotKeys)
                    font: startStop.font
                    color: startStop.enabled ? G.onSignal : G.ink2
                    transform: Translate { x: startStop.sink; y: startStop.sink }
                }
            }

            ColumnLayout {
                objectName: "readouts"
                visible: AppModel.running
                spacing: 0
                Layout.topMargin: 12
                Layout.fillWidth: true
                ReadoutRow {
                    label: "Your hand"
                    value: PanelReadouts.hand(AppModel.paused, AppModel.live.enabled, AppModel.live.shape)
                }
                ReadoutRow {
                    label: "Camera"
                    value: PanelReadouts.camera(AppModel.live.fps)
                    warn: PanelReadouts.slowCamera(AppModel.live.fps)
                }
                ReadoutRow {
                    label: "Presenting to"
                    value: PanelReadouts.target(AppModel.live.targetApp)
                }
                ReadoutRow {
                    label: "Last gesture"
                    value: PanelReadouts.lastGesture(AppModel.live.lastEvent)
                }
            }

            GhostButton {
                id: pause
                objectName: "panelPause"
                visible: AppModel.running
                fill: true
                text: AppModel.paused ? "Resume gestures" : "Pause gestures"
                Accessible.name: text
                Layout.topMargin: 10
                onClicked: AppModel.togglePause()
                contentItem: HintLabel {
                    title: pause.text
                    hint: Chords.hint(Chords.pause, AppModel.takenHotKeys)
                    font: pause.font
                    color: G.ink
                }
            }

            Text {
                textFormat: Text.PlainText
                objectName: "panelHotKeys"
                visible: text.length > 0
                text: Chords.takenNotice(AppModel.takenHotKeys, AppModel.running, AppModel.paused, AppModel.practicing)
                font: Fonts.body(12.5)
                color: G.ink2
                wrapMode: Text.Wrap
                Layout.fillWidth: true
                Layout.topMargin: 10
            }

            Text {
                textFormat: Text.PlainText
                visible: !AppModel.running
                text: "Open your slides, then start. Korvani presses the slide keys in the app in front."
                font: Fonts.body(12.5)
                color: G.ink2
                wrapMode: Text.Wrap
                Layout.fillWidth: true
                Layout.topMargin: 10
            }

            Notice {
                objectName: "panelNotice"
                visible: text.length > 0
                text: AppModel.message.length > 0 ? AppModel.message : AppModel.warning
                tone: AppModel.message.length > 0 ? G.hex(0xE5322D) : G.signal
                Layout.topMargin: 10
            }
        }

        Rule { Layout.topMargin: 12; Layout.bottomMargin: 12 }

        MonoLabel { text: "Gestures"; size: 10; Layout.bottomMargin: 4 }
        Repeater {
            model: GestureList.all
            delegate: GestureRow {
                glyph: modelData.glyph
                title: modelData.title
                compact: true
            }
        }

        Rule { Layout.topMargin: 12; Layout.bottomMargin: 12 }

        RowLayout {
            spacing: 10
            Layout.fillWidth: true
            MonoLabel { text: "Laser"; size: 10 }
            Repeater {
                model: PanelReadouts.laserColors
                delegate: T.AbstractButton {
                    objectName: "swatch-" + modelData
                    implicitWidth: 16
                    implicitHeight: 16
                    Accessible.name: "Laser " + modelData
                    onClicked: AppModel.settings.laserColor = modelData
                    background: Rectangle {
                        radius: 8
                        color: G.cssHex(modelData)
                        border.color: G.ink
                        border.width: AppModel.settings.laserColor === modelData ? 2.5 : 0.5
                    }
                    FocusFrame { controlRadius: 8 }
                }
            }
            Item { Layout.fillWidth: true }
            MonoLabel { text: "Sens. " + AppModel.settings.sensitivity; size: 10 }
            Stepper {
                value: AppModel.settings.sensitivity
                onStep: (delta) => AppModel.settings.sensitivity = AppModel.settings.sensitivity + delta
            }
        }

        Rule { Layout.topMargin: 12; Layout.bottomMargin: 12 }

        RowLayout {
            spacing: 14
            Layout.fillWidth: true
            LinkButton {
                objectName: "openKorvani"
                text: "Open Korvani"
                Accessible.name: text
                onClicked: panel.openPage("home")
            }
            LinkButton {
                objectName: "openPractice"
                text: "Practice"
                Accessible.name: text
                onClicked: {
                    AppModel.practiceTab = "course"
                    panel.openPage("practice")
                }
            }
            LinkButton {
                objectName: "openSettings"
                text: "Settings"
                Accessible.name: text
                onClicked: panel.openPage("settings")
            }
            Item { Layout.fillWidth: true }
            LinkButton {
                objectName: "quit"
                text: "Quit"
                Accessible.name: text
                onClicked: {
                    AppModel.stop()
                    panel.quit()
                }
            }
        }

        Text {
            textFormat: Text.PlainText
            text: "Video stays on this computer"
            font: Fonts.body(11)
            color: G.ink2
            Layout.topMargin: 8
        }
    }

    // A button title with the chord of its hot key at the trailing end.
    component HintLabel: RowLayout {
        property string title
        property string hint
        property font font
        property color color
        Text { textFormat: Text.PlainText; text: title; font: parent.font; color: parent.color }
        Item { Layout.fillWidth: true }
        Text { textFormat: Text.PlainText; text: hint; font: Fonts.mono(11); color: parent.color; opacity: 0.7 }
    }

    // Down and up by one within 1…5; a side at its end is unavailable. Each
    // side is a target of 24 × 24, set far enough apart that the focus frame
    // of one stays clear of the other.
    component Stepper: Row {
        id: stepper
        property int value
        signal step(int delta)
        readonly property real frameGap: 2
        spacing: 2 * frameGap + 4
        Repeater {
            model: [-1, 1]
            delegate: T.AbstractButton {
                readonly property bool available: modelData > 0 ? stepper.value < 5 : stepper.value > 1
                objectName: modelData > 0 ? "sensitivityUp" : "sensitivityDown"
                enabled: available
                implicitWidth: 24
                implicitHeight: 24
                Accessible.name: modelData > 0 ? "More sensitive" : "Less sensitive"
                onClicked: stepper.step(modelData)
                background: Rectangle {
                    color: parent.down ? G.paper2 : "transparent"
                    border.width: 1
                    border.color: parent.enabled ? G.ink : G.rule
                }
                contentItem: SymbolView {
                    name: modelData > 0 ? "chevron.up" : "chevron.down"
                    color: parent.enabled ? G.ink : G.rule
                    weight: 1.5
                }
                padding: 7
                FocusFrame { gap: stepper.frameGap }
            }
        }
    }
}
