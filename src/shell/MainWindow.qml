import QtQuick
import QtQuick.Controls
import Korvani.Core
import Korvani.Pages
import Korvani.Shell

// The window "main": the root view under the application's menus.
ApplicationWindow {
    id: window
    objectName: "main"
    title: "Korvani"
    width: 1180
    height: 780
    minimumWidth: 940
    minimumHeight: 640

    menuBar: MenuBar {
        Menu {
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
        Menu {
            title: "&Presentation"
            CommandItem {
                title: MenuTitles.toggle(AppModel.running)
                chord: Chords.toggle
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
                title: "Practice Zone"
                chord: "Ctrl+1"
                onRun: AppModel.page = "practice"
            }
            CommandItem {
                title: "Gesture Cheat Sheet"
                chord: "Ctrl+2"
                onRun: AppModel.page = "gestures"
            }
        }
    }

    RootView {
        anchors.fill: parent
    }

    // A menu item whose chord works in the whole window and shows beside its
    // title as this desktop writes it.
    component CommandItem: MenuItem {
        id: item
        property string title
        property string chord
        property bool available: true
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
            leftPadding: item.leftPadding - item.padding
            Text {
                textFormat: Text.PlainText
                text: item.title
                font: item.font
                color: item.enabled ? item.palette.windowText : item.palette.mid
                width: 170
            }
            Text {
                textFormat: Text.PlainText
                text: Chords.text(item.chord)
                font: item.font
                color: item.palette.mid
            }
        }
    }
}
