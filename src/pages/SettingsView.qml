import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Templates as T
import Korvani.Core
import Korvani.Design
import Korvani.Pages

// Every field of the settings record, the three permissions, the login item,
// the hot keys and the stored data. Each control writes the model at once;
// nothing here is kept but which permission instruction has been asked for.
PageScaffold {
    id: page
    objectName: "settingsPage"
    eyebrow: "Preferences"
    title: "Settings"
    lede: "The same settings as the Chrome extension, plus what a desktop app needs. Changes apply immediately, even mid-presentation."
    maxWidth: 860

    // The controls' colours: the page's tint is the accent ink.
    palette {
        dark: G.signalInk
        highlight: G.signalInk
        highlightedText: G.paper
        text: G.ink
        windowText: G.ink
        buttonText: G.ink
        button: G.paper2
        base: G.paper2
        window: G.paper
        light: G.paper2
        midlight: G.rule
        mid: G.ink2
        shadow: G.ink
    }

    RuledSection {
        objectName: "laserSection"
        label: "Laser"
        RowLayout {
            spacing: 12
            Repeater {
                model: SettingsChoices.laserSwatches
                delegate: Swatch {
                    colour: modelData.value
                    name: modelData.title
                }
            }
        }
        SaveNotice { control: "laserColor" }
    }

    RuledSection {
        objectName: "nextKeySection"
        label: "Next slide key"
        Segmented {
            objectName: "nextKeyPicker"
            choices: SettingsChoices.nextKeys
            current: AppModel.settings.nextKey
            onChosen: (value) => AppModel.settings.nextKey = value
            Layout.maximumWidth: 360
        }
        SaveNotice { control: "nextKey" }
        Note { text: "Previous is always the left arrow (Page Up when next is Page Down)." }
    }

    RuledSection {
        objectName: "sensitivitySection"
        label: "Sensitivity"
        LevelSlider {
            objectName: "sensitivitySlider"
            from: 1
            to: 5
            stepSize: 1
            FocusFrame {}
            value: AppModel.settings.sensitivity
            onMoved: AppModel.settings.sensitivity = SettingsChoices.level(value)
            Layout.fillWidth: true
            Layout.maximumWidth: 360
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.maximumWidth: 360
            MonoLabel { text: "Deliberate" }
            Item { Layout.fillWidth: true }
            MonoLabel { objectName: "sensitivityLevel"; text: "Level " + AppModel.settings.sensitivity }
            Item { Layout.fillWidth: true }
            MonoLabel { text: "Instant" }
        }
        SaveNotice { control: "sensitivity" }
        Note { text: "How long and how flat you point before the slide changes (the middle: 0.15 s, within 35 degrees of sideways)." }
    }

    RuledSection {
        objectName: "gesturesSection"
        label: "Gestures"
        SettingSwitch {
            objectName: "swipesSwitch"
            checked: AppModel.settings.swipes
            title: "Also change slides with a hand swipe"
            detail: "Sweep an open hand sideways, as well as pointing. Off by default: hands that move while you talk can trigger it."
            onToggled: AppModel.settings.swipes = checked
        }
        SaveNotice { control: "swipes" }
        SettingSwitch {
            objectName: "hudSwitch"
            checked: AppModel.settings.hud
            title: "Show a label when a gesture works"
            onToggled: AppModel.settings.hud = checked
        }
        SaveNotice { control: "hud" }
    }

    RuledSection {
        objectName: "controlSection"
        label: "Slide control"
        ColumnLayout {
            spacing: 2
            Repeater {
                model: SettingsChoices.controlModes
                delegate: RadioButton {
                    id: choice
                    objectName: "mode-" + modelData.value
                    text: modelData.title
                    font: Fonts.body(14)
                    checked: AppModel.settings.controlMode === modelData.value
                    onClicked: AppModel.settings.controlMode = modelData.value
                    Accessible.name: text
                    FocusFrame {}
                    // The chosen dot in the page's tint; the ring in the
                    // secondary ink, which shows in both appearances.
                    indicator: Rectangle {
                        x: choice.leftPadding
                        y: choice.topPadding + (choice.availableHeight - height) / 2
                        implicitWidth: 16
                        implicitHeight: 16
                        radius: 8
                        color: "transparent"
                        border.width: 1.5
                        border.color: choice.checked ? G.signalInk : G.ink2
                        Rectangle {
                            anchors.centerIn: parent
                            width: 8
                            height: 8
                            radius: 4
                            color: G.signalInk
                            visible: choice.checked
                        }
                    }
                }
            }
        }
        SaveNotice { control: "controlMode" }
        Note {
            objectName: "modeHelp"
            text: SettingsChoices.controlModeHelp(AppModel.settings.controlMode)
        }
        SettingSwitch {
            objectName: "hideOnStartSwitch"
            checked: AppModel.settings.hideOnStart
            title: "Hide Korvani when I press Start, so my slides come to the front"
            bold: false
            onToggled: AppModel.settings.hideOnStart = checked
        }
        SaveNotice { control: "hideOnStart" }
    }

    RuledSection {
        objectName: "displaySection"
        label: "Display"
        Picker {
            objectName: "displayPicker"
            choices: SettingsChoices.displayChoices(Screens.entries)
            current: Screens.inEffect(AppModel.settings.display, Screens.entries)
            onChosen: (value) => AppModel.settings.display = value
        }
        SaveNotice { control: "display" }
        Note { text: "Where the laser, spotlight and black screen appear. Automatic prefers a projector or external display that shows your slideshow full screen." }
    }

    RuledSection {
        objectName: "cameraSection"
        label: "Camera"
        Picker {
            objectName: "cameraPicker"
            choices: SettingsChoices.cameraChoices(AppModel.cameras)
            current: AppModel.settings.cameraID
            onChosen: (value) => AppModel.switchCamera(value)
        }
        SaveNotice { control: "cameraID" }
        LinkButton {
            objectName: "testCamera"
            text: "Test camera & light"
            Accessible.name: text
            onClicked: {
                AppModel.practiceTab = "check"
                AppModel.page = "practice"
            }
        }
    }

    RuledSection {
        objectName: "permissionsSection"
        label: "Permissions"
        PermissionRow {
            objectName: "cameraPermission"
            title: "Camera"
            detail: "To see your hand. Video never leaves this computer."
            ok: SettingsChoices.cameraAllowed(AppModel.cameraAuth)
            instruction: AppModel.privacyNotice("Privacy_Camera")
            onAct: {
                if (SettingsChoices.cameraAsks(AppModel.cameraAuth)) {
                    AppModel.requestCamera()
                } else {
                    AppModel.openPrivacy("Privacy_Camera")
                    instructionShown = true
                }
            }
        }
        PermissionRow {
            objectName: "keysPermission"
            title: "Accessibility (key presses)"
            detail: "To press the arrow key in your slideshow app, like a clicker."
            ok: AppModel.canPressKeys
            instruction: AppModel.privacyNotice("Privacy_Accessibility")
            onAct: {
                AppModel.requestKeys()
                instructionShown = true
            }
        }
        PermissionRow {
            objectName: "automationPermission"
            title: "Automation (Keynote, PowerPoint)"
            detail: "Here Korvani changes slides by key press in every app."
            ok: undefined
            instruction: AppModel.privacyNotice("Privacy_Automation")
            onAct: {
                AppModel.openPrivacy("Privacy_Automation")
                instructionShown = true
            }
        }
    }

    RuledSection {
        objectName: "desktopSection"
        label: "Desktop"
        SettingSwitch {
            objectName: "loginSwitch"
            checked: AppModel.launchAtLogin
            title: "Open Korvani when I log in (it waits in the tray)"
            bold: false
            onToggled: AppModel.setLaunchAtLogin(checked)
        }
        SaveNotice { control: "launchAtLogin" }
        // Only the chords that work here; a taken one is told below.
        RowLayout {
            id: hotKeyHints
            objectName: "hotKeyHints"
            readonly property var toggleKeys: Chords.promisedKeys(Chords.toggle, AppModel.takenHotKeys)
            readonly property var pauseKeys: Chords.promisedKeys(Chords.pause, AppModel.takenHotKeys)
            visible: toggleKeys.length > 0 || pauseKeys.length > 0
            spacing: 6
            Repeater {
                model: hotKeyHints.toggleKeys
                delegate: Kbd { key: modelData }
            }
            Text {
                textFormat: Text.PlainText
                visible: hotKeyHints.toggleKeys.length > 0
                text: hotKeyHints.pauseKeys.length > 0 ? "start / stop  \u00B7" : "start / stop"
                font: Fonts.body(13)
                color: G.ink2
            }
            Repeater {
                model: hotKeyHints.pauseKeys
                delegate: Kbd { key: modelData }
            }
            Text {
                textFormat: Text.PlainText
                visible: hotKeyHints.pauseKeys.length > 0
                text: "pause"
                font: Fonts.body(13)
                color: G.ink2
            }
        }
        Notice {
            objectName: "hotKeyNotice"
            visible: text.length > 0
            text: Chords.takenNotice(AppModel.takenHotKeys, AppModel.running, AppModel.paused, AppModel.practicing)
        }
    }

    RuledSection {
        objectName: "dataSection"
        label: "Your data"
        Flow {
            spacing: 10
            Layout.fillWidth: true
            GhostButton {
                objectName: "resetSettings"
                text: "Reset settings"
                Accessible.name: text
                onClicked: AppModel.resetSettings()
            }
            GhostButton {
                objectName: "clearRecents"
                text: "Clear recents"
                Accessible.name: text
                onClicked: AppModel.clearRecents()
            }
            GhostButton {
                objectName: "withdrawConsent"
                text: "Withdraw camera consent"
                Accessible.name: text
                onClicked: AppModel.withdrawConsent()
            }
        }
        SaveNotice { control: "resetSettings" }
        SaveNotice { control: "recents" }
        SaveNotice { control: "consent" }
        Note { text: "Withdrawing consent turns the camera off and shows the consent screen again before Korvani can use it." }
    }

    // Why the change made just above did not hold: a refusal of the system
    // or a record that did not reach the disk. It holds only its own
    // control's message: a hidden notice that held another one (the start
    // message) changed its size as it appeared, and the section's layout then
    // laid it over the control instead of under it.
    component SaveNotice: Notice {
        property string control
        objectName: "notice-" + control
        visible: text.length > 0
        text: AppModel.messageFor === control ? AppModel.message : ""
        tone: G.hex(0xE5322D)
    }

    // A secondary sentence under a control; wraps.
    component Note: Text {
        textFormat: Text.PlainText
        font: Fonts.body(12.5)
        color: G.ink2
        wrapMode: Text.Wrap
        Layout.fillWidth: true
    }

    // One laser colour: a filled circle, ringed heavier and again outside
    // while it is the current colour.
    component Swatch: T.AbstractButton {
        id: swatch
        property string colour
        property string name
        readonly property bool current: AppModel.settings.laserColor === colour

        objectName: "swatch-" + colour
        implicitWidth: 32
        implicitHeight: 32
        hoverEnabled: true
        Accessible.name: name
        PlainToolTip {
            visible: swatch.hovered
            delay: 600
            text: swatch.name
        }
        onClicked: AppModel.settings.laserColor = colour

        background: Item {
            Rectangle {
                objectName: "outerRing"
                anchors.fill: parent
                radius: width / 2
                color: "transparent"
                border.width: 1
                border.color: swatch.current ? G.ink : "transparent"
            }
            Rectangle {
                objectName: "face"
                anchors.centerIn: parent
                width: 26
                height: 26
                radius: 13
                color: G.cssHex(swatch.colour)
                border.width: swatch.current ? 3 : 1
                border.color: G.ink
            }
        }
        FocusFrame { controlRadius: width / 2 }
    }

    // A segmented picker: one exclusive segment per choice.
    component Segmented: RowLayout {
        id: segmented
        property var choices: []
        property string current
        signal chosen(string value)

        spacing: -1
        Repeater {
            model: segmented.choices
            delegate: T.Button {
                id: segment
                readonly property bool selected: segmented.current === modelData.value
                objectName: "segment-" + index
                text: modelData.title
                font: Fonts.body(13, selected)
                leftPadding: 12
                rightPadding: 12
                topPadding: 6
                bottomPadding: 6
                implicitWidth: implicitContentWidth + leftPadding + rightPadding
                implicitHeight: implicitContentHeight + topPadding + bottomPadding
                Layout.fillWidth: true
                Accessible.name: text
                Accessible.checkable: true
                Accessible.checked: selected
                onClicked: segmented.chosen(modelData.value)
                contentItem: Text {
                    textFormat: Text.PlainText
                    text: segment.text
                    font: segment.font
                    color: segment.selected ? G.paper : G.ink
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    elide: Text.ElideRight
                }
                background: Rectangle {
                    color: segment.selected ? G.ink : (segment.down ? G.paper2 : "transparent")
                    border.width: 1
                    border.color: G.ink
                }
                FocusFrame {}
            }
        }
    }

    // A pop-up picker over {title, value} choices, drawn like the page's
    // other controls: an ink outline, the current choice ticked in the list.
    // A value that matches no choice shows a dash until one is picked.
    // Choices may be names from outside (screens, cameras): every label is
    // plain text on one line.
    component Picker: T.ComboBox {
        id: picker
        FocusFrame {}
        property var choices: []
        property string current
        signal chosen(string value)

        model: choices
        textRole: "title"
        valueRole: "value"
        currentIndex: SettingsChoices.indexOf(choices, current)
        displayText: currentIndex < 0 ? "\u2013" : currentText
        font: Fonts.body(13)
        leftPadding: 12
        rightPadding: 12 + 12 + 10
        topPadding: 8
        bottomPadding: 8
        implicitWidth: 420
        implicitHeight: implicitContentHeight + topPadding + bottomPadding
        onActivated: (index) => picker.chosen(choices[index].value)
        Layout.fillWidth: true
        Layout.maximumWidth: 420
        Accessible.name: displayText

        contentItem: Text {
            objectName: "pickerText"
            textFormat: Text.PlainText
            text: picker.displayText
            font: picker.font
            color: G.ink
            maximumLineCount: 1
            elide: Text.ElideRight
            verticalAlignment: Text.AlignVCenter
        }
        indicator: SymbolView {
            x: picker.width - width - 12
            y: (picker.height - height) / 2
            width: 12
            height: 12
            name: "chevron.down"
            color: G.ink
            weight: 1.5
        }
        background: Rectangle {
            color: picker.down || picker.popup.visible ? G.paper2 : "transparent"
            border.width: 1
            border.color: G.ink
        }
        delegate: T.ItemDelegate {
            id: row
            required property var modelData
            required property int index
            readonly property bool ticked: index === picker.currentIndex
            objectName: "pickerChoice"
            width: ListView.view ? ListView.view.width : implicitWidth
            text: modelData.title
            font: Fonts.body(13, ticked)
            highlighted: picker.highlightedIndex === index
            leftPadding: 10
            rightPadding: 12
            topPadding: 7
            bottomPadding: 7
            implicitWidth: implicitContentWidth + leftPadding + rightPadding
            implicitHeight: implicitContentHeight + topPadding + bottomPadding
            Accessible.name: text
            Accessible.checkable: true
            Accessible.checked: ticked
            contentItem: RowLayout {
                spacing: 8
                SymbolView {
                    name: "checkmark"
                    color: row.highlighted ? G.onSignal : G.ink
                    weight: 1.5
                    opacity: row.ticked ? 1 : 0
                    Layout.preferredWidth: 12
                    Layout.preferredHeight: 12
                }
                Text {
                    objectName: "choiceTitle"
                    textFormat: Text.PlainText
                    text: row.text
                    font: row.font
                    color: row.highlighted ? G.onSignal : G.ink
                    maximumLineCount: 1
                    elide: Text.ElideRight
                    Layout.fillWidth: true
                }
            }
            background: Rectangle {
                color: row.highlighted ? G.signal : "transparent"
            }
        }
        popup: T.Popup {
            y: picker.height + 4
            width: picker.width
            implicitHeight: Math.min(contentItem.implicitHeight, 320) + topPadding + bottomPadding
            padding: 1
            topPadding: 4
            bottomPadding: 4
            contentItem: ListView {
                clip: true
                implicitHeight: contentHeight
                model: picker.popup.visible ? picker.delegateModel : null
                currentIndex: picker.highlightedIndex
                boundsBehavior: Flickable.StopAtBounds
                ScrollIndicator.vertical: ScrollIndicator {}
            }
            background: Rectangle {
                color: G.paper2
                border.width: 1
                border.color: G.ink
            }
        }
    }

    // A slider drawn flat in the page's tokens: the run up to the handle in
    // the page's tint, the rest a thinner line in the secondary ink, the
    // handle a disc in the tint; each stands 3:1 from the paper.
    component LevelSlider: T.Slider {
        id: slider
        implicitWidth: 360
        implicitHeight: 24

        background: Item {
            x: slider.leftPadding
            y: slider.topPadding + (slider.availableHeight - height) / 2
            width: slider.availableWidth
            height: 4
            Rectangle {
                y: 1
                width: parent.width
                height: 2
                color: G.ink2
            }
            Rectangle {
                width: slider.handle.x + slider.handle.width / 2 - parent.x
                height: parent.height
                color: G.signalInk
            }
        }
        handle: Rectangle {
            x: slider.leftPadding + slider.visualPosition * (slider.availableWidth - width)
            y: slider.topPadding + (slider.availableHeight - height) / 2
            implicitWidth: 18
            implicitHeight: 18
            radius: 9
            color: slider.pressed ? G.ink : G.signalInk
        }
    }

    // A switch with a bold title and an optional sentence under it; the
    // switch itself in the page's tint.
    component SettingSwitch: T.Switch {
        id: toggle
        property string title
        property string detail
        property bool bold: true

        text: title
        spacing: 12
        implicitWidth: implicitContentWidth + leftPadding + rightPadding
        implicitHeight: Math.max(implicitContentHeight, implicitIndicatorHeight) + topPadding + bottomPadding
        Accessible.name: title
        Layout.fillWidth: true
        FocusFrame {}

        indicator: Rectangle {
            x: toggle.leftPadding
            y: toggle.topPadding + 1
            implicitWidth: 34
            implicitHeight: 18
            radius: 9
            color: toggle.checked ? G.signalInk : "transparent"
            border.width: 1
            border.color: toggle.checked ? G.signalInk : G.ink2
            Rectangle {
                x: toggle.checked ? parent.width - width - 3 : 3
                y: 3
                width: 12
                height: 12
                radius: 6
                color: toggle.checked ? G.paper : G.ink2
            }
        }
        contentItem: ColumnLayout {
            spacing: 2
            Text {
                textFormat: Text.PlainText
                text: toggle.title
                font: Fonts.body(14, toggle.bold)
                color: G.ink
                wrapMode: Text.Wrap
                leftPadding: toggle.indicator.width + toggle.spacing
                Layout.fillWidth: true
            }
            Text {
                textFormat: Text.PlainText
                visible: toggle.detail.length > 0
                text: toggle.detail
                font: Fonts.body(12.5)
                color: G.ink2
                wrapMode: Text.Wrap
                leftPadding: toggle.indicator.width + toggle.spacing
                Layout.fillWidth: true
            }
        }
    }

    // One permission: its status symbol, name and purpose, and at the end a
    // button or the "Allowed" label. What this desktop needs done instead of
    // a system settings pane shows under it once its button is pressed.
    component PermissionRow: ColumnLayout {
        id: permission
        property string title
        property string detail
        // undefined: no status to show.
        property var ok
        property string instruction
        property bool instructionShown: false
        readonly property var look: SettingsChoices.permissionLook(ok)
        signal act()

        spacing: 8
        Layout.fillWidth: true

        // Anchored rather than laid out: the wrapping texts set the height,
        // and the symbol and the trailing element centre on them.
        Item {
            implicitHeight: Math.max(texts.implicitHeight, trailing.implicitHeight)
            Layout.fillWidth: true
            SymbolView {
                id: symbol
                objectName: "permissionSymbol"
                anchors.verticalCenter: parent.verticalCenter
                width: 19
                height: 19
                name: permission.look.symbol
                color: G[permission.look.tone]
            }
            ColumnLayout {
                id: texts
                anchors.left: symbol.right
                anchors.leftMargin: 12
                anchors.right: trailing.left
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                Text {
                    textFormat: Text.PlainText
                    text: permission.title
                    font: Fonts.body(14, true)
                    color: G.ink
                    wrapMode: Text.Wrap
                    Layout.fillWidth: true
                }
                Text {
                    textFormat: Text.PlainText
                    text: permission.detail
                    font: Fonts.body(12.5)
                    color: G.ink2
                    wrapMode: Text.Wrap
                    Layout.fillWidth: true
                }
            }
            Item {
                id: trailing
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                implicitWidth: button.visible ? button.implicitWidth : allowed.implicitWidth
                implicitHeight: button.visible ? button.implicitHeight : allowed.implicitHeight
                width: implicitWidth
                height: implicitHeight
                GhostButton {
                    id: button
                    objectName: "permissionButton"
                    visible: permission.look.button.length > 0
                    text: permission.look.button
                    Accessible.name: text + " " + permission.title
                    onClicked: permission.act()
                }
                MonoLabel {
                    id: allowed
                    objectName: "allowedLabel"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: !button.visible
                    text: "Allowed"
                    color: G.good
                }
            }
        }
        Notice {
            objectName: "permissionInstruction"
            visible: permission.instructionShown && permission.instruction.length > 0
            text: permission.instruction
        }
    }
}
