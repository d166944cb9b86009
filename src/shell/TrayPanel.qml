import QtQuick
import QtQuick.Window
import Korvani.Design
import Korvani.Pages

// The tray panel's window: frameless, on top; the tray icon puts it away when
// it loses the focus.
Window {
    id: window
    objectName: "trayPanel"
    title: "Korvani panel"
    flags: Qt.Tool | Qt.FramelessWindowHint | Qt.WindowStaysOnTopHint
    width: panel.implicitWidth
    height: panel.implicitHeight
    color: "transparent"

    // Escape puts the panel away, as it does a menu.
    Shortcut {
        sequence: "Escape"
        onActivated: window.hide()
    }

    MenuBarPanel {
        id: panel
        anchors.fill: parent
        onOpenMain: {
            window.hide()
            appDelegate.showMain()
        }
        onQuit: appDelegate.quit()
    }
    // A hairline keeps the frameless panel apart from what lies behind it.
    Rectangle {
        anchors.fill: parent
        color: "transparent"
        border.width: 1
        border.color: G.ruleStrong
    }
}
