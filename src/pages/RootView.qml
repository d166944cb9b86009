import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvani.Core
import Korvani.Design
import Korvani.Pages

// The whole content of the main window: the first-run flow until consent is
// given, otherwise the sidebar beside the current page.
Item {
    id: root
    objectName: "rootView"
    // Whether the sidebar shows; starts shown in every new window.
    property bool sidebarShown: true
    readonly property bool onboarding: !AppModel.hasConsent || AppModel.inOnboarding

    function setSidebar(shown) { sidebarShown = shown }

    GrainBackground { anchors.fill: parent }

    Shortcut {
        sequence: Chords.sidebar
        context: Qt.WindowShortcut
        onActivated: root.setSidebar(!root.sidebarShown)
    }

    // The onboarding comes with its own issue; this slot shows it.
    Loader {
        id: onboarding
        objectName: "onboardingSlot"
        anchors.fill: parent
        active: root.onboarding
        source: PageViews.onboarding()
    }

    Item {
        id: main
        objectName: "mainLayout"
        anchors.fill: parent
        visible: !root.onboarding

        // How much of the sidebar shows: 1 shown, 0 hidden; only this animates.
        property real reveal: root.sidebarShown ? 1 : 0
        Behavior on reveal {
            NumberAnimation { duration: 200; easing.type: Easing.OutCubic }
        }

        Loader {
            id: sidebarSlot
            x: -252 * (1 - main.reveal)
            width: 252
            height: parent.height
            active: main.reveal > 0
            sourceComponent: Sidebar {
                onCollapse: root.setSidebar(false)
            }
        }
        Rectangle {
            id: line
            visible: main.reveal > 0
            x: sidebarSlot.x + 252
            width: 1
            height: parent.height
            color: G.ruleStrong
        }

        Item {
            id: pageArea
            objectName: "pageArea"
            x: main.reveal > 0 ? line.x + 1 : 0
            width: parent.width - x
            height: parent.height
            clip: true

            GrainBackground { anchors.fill: parent }
            // Before the page, so Tab reaches it first as it reads first.
            SymbolButton {
                objectName: "showSidebar"
                visible: !root.sidebarShown
                x: 80
                y: 9
                z: 1
                symbol: "sidebar.left"
                tip: "Show sidebar (" + Chords.text(Chords.sidebar) + ")"
                onClicked: root.setSidebar(true)
            }
            // Nothing behind the first-run flow is made: a page there would
            // run unseen (the Practice Zone would open the camera before
            // consent).
            Loader {
                id: pageView
                objectName: "pageView"
                anchors.fill: parent
                active: !root.onboarding
                source: PageViews.source(AppModel.page)
            }
        }
    }
}
