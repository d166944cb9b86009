import QtQuick
import QtQuick.Controls
import Korvani.Core
import Korvani.Design
import Korvani.Pages
import Korvani.Shell

// The window "main": the root view under the application's menus.
ApplicationWindow {
    id: window
    objectName: "main"
    title: "Korvani"
    // The menu bar takes its height from the window, above the pages: the
    // pages keep their whole 1180 × 780 at first and 940 × 640 at the least.
    // Opened by the program, the window is fitted to its screen instead
    // (WindowFit), within the same bounds.
    width: 1180
    height: 780 + (menuBar ? menuBar.implicitHeight : 0)
    minimumWidth: 940
    minimumHeight: 640 + (menuBar ? menuBar.implicitHeight : 0)

    // The menu bar, its menus and every pop-up of the window take their
    // colours from the design's tokens, so they follow the light or dark
    // appearance with the pages (the controls' own palette does not follow
    // the application's when it changes).
    palette {
        window: G.paper
        windowText: G.ink
        base: G.paper2
        alternateBase: G.paper
        text: G.ink
        button: G.paper2
        buttonText: G.ink
        brightText: G.ink
        placeholderText: G.ink2
        highlight: G.signal
        highlightedText: G.onSignal
        light: G.paper2
        midlight: G.rule
        mid: G.ink2
        dark: G.ruleStrong
        shadow: G.ruleStrong
        toolTipBase: G.paper2
        toolTipText: G.ink
        disabled.windowText: G.ink2
        disabled.text: G.ink2
        disabled.buttonText: G.ink2
    }

    menuBar: MenuBar {
        id: bar
        // The title whose menu is open, if any.
        readonly property var openTitle: {
            for (let i = 0; i < count; ++i) {
                const title = itemAt(i)
                if (title && title.menu && title.menu.visible)
                    return title
            }
            return null
        }
        // A title is lit while its menu is open or the pointer is on it. The
        // bar's own highlight stays on a title whose menu was closed by
        // Escape or a click elsewhere until the pointer passes over it again.
        delegate: MenuBarItem {
            id: title
            readonly property bool lit: down || hovered || (menu !== null && menu.visible)
            // A menu closed by one of its items, picked with the keyboard
            // while the pointer rested on its title, leaves the bar counting
            // it open, so a click on the title only closed it again. A click
            // on the title of a closed menu opens it.
            onTriggered: {
                const wasClosed = menu !== null && !menu.visible
                Qt.callLater(() => {
                    if (wasClosed && menu !== null && !menu.visible)
                        title.triggered()
                })
            }
            // The style's own face and label, lit by this rule instead.
            Binding { target: title.background; property: "visible"; value: title.lit }
            Binding {
                target: title.contentItem
                property: "color"
                value: title.lit ? title.palette.highlightedText : title.palette.text
            }
        }
        CommandMenu {
            title: "&File"
            CommandItem {
                title: "Settings\u2026"
                chord: "Ctrl+,"
                onRun: {
                    AppModel.page = "settings"
                    appDelegate.showMain()
                }
            }
            MenuSeparator {}
            CommandItem {
                title: "Quit"
                chord: "Ctrl+Q"
                onRun: appDelegate.quit()
            }
        }
        CommandMenu {
            title: "&Presentation"
            // Before the first-run setup, and while practising, there is
            // nothing to start, practise or look up: the first run and the
            // Practice Zone say why.
            CommandItem {
                objectName: "menuStartStop"
                title: MenuTitles.toggle(AppModel.running)
                chord: Chords.toggle
                available: SidebarStates.startAvailable(AppModel.hasConsent, AppModel.running, AppModel.practicing)
                onRun: AppModel.toggleFromMenu()
            }
            CommandItem {
                title: MenuTitles.pause(AppModel.paused)
                chord: Chords.pause
                available: AppModel.running
                onRun: AppModel.togglePauseFromMenu()
            }
            MenuSeparator {}
            CommandItem {
                objectName: "menuPractice"
                title: "Practice Zone"
                chord: "Ctrl+1"
                available: AppModel.hasConsent
                onRun: AppModel.page = "practice"
            }
            CommandItem {
                objectName: "menuGestures"
                title: "Gesture Cheat Sheet"
                chord: "Ctrl+2"
                available: AppModel.hasConsent
                onRun: AppModel.page = "gestures"
            }
        }
    }

    RootView {
        id: root
        anchors.fill: parent
    }

    // Escape closes an open menu the way a click on its title does. Closed by
    // the menu itself while the pointer rests on the title, the menu bar kept
    // the title lit and took the next click for closing the menu again.
    Shortcut {
        sequence: "Escape"
        enabled: bar.openTitle !== null
        onActivated: {
            bar.openTitle.triggered()
            root.forceActiveFocus()
        }
    }

    // A menu as wide as its widest item, whose items line their chords up
    // after the longest title.
    component CommandMenu: FittedMenu {
        // Escape is the window's (above), so the menu bar closes the menu.
        Component.onCompleted: closePolicy &= ~Popup.CloseOnEscape
        readonly property real titleColumn: {
            let widest = 0
            for (let i = 0; i < count; ++i) {
                const entry = itemAt(i)
                if (entry && entry.titleWidth !== undefined)
                    widest = Math.max(widest, entry.titleWidth)
            }
            return widest
        }
    }

    // A menu item whose chord works in the whole window and shows beside its
    // title as this desktop writes it.
    component CommandItem: MenuItem {
        id: item
        property string title
        property string chord
        property bool available: true
        readonly property real titleWidth: titleText.implicitWidth
        signal run()
        action: Action {
            text: item.title
            shortcut: item.chord
            enabled: item.available
            onTriggered: item.run()
        }
        Accessible.name: item.title
        contentItem: Row {
            spacing: 24
            Text {
                id: titleText
                textFormat: Text.PlainText
                text: item.title
                font: item.font
                color: item.highlighted ? item.palette.highlightedText
                     : item.enabled ? item.palette.windowText : item.palette.mid
                width: Math.max(implicitWidth, item.menu ? item.menu.titleColumn : 0)
            }
            Text {
                textFormat: Text.PlainText
                text: Chords.menuHint(item.chord, AppModel.takenHotKeys)
                font: item.font
                color: item.highlighted ? item.palette.highlightedText : item.palette.mid
            }
        }
    }
}
