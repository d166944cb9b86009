import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Templates as T
import Korvani.Core
import Korvani.Design
import Korvani.Pages

// The window's left column: hide button, brand, start/stop, one row per
// page, the recent presentations and the presenting state.
Item {
    id: sidebar
    objectName: "sidebar"
    // Hides the sidebar; given by the root view.
    signal collapse()

    implicitWidth: 252

    GrainBackground {
        anchors.fill: parent
        color: G.sidebar
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            Layout.topMargin: 9
            Layout.rightMargin: 10
            Item { Layout.fillWidth: true }
            SymbolButton {
                objectName: "hideSidebar"
                symbol: "sidebar.left"
                tip: "Hide sidebar (" + Chords.text(Chords.sidebar) + ")"
                onClicked: sidebar.collapse()
            }
        }

        RowLayout {
            spacing: 10
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Layout.topMargin: 10
            Layout.bottomMargin: 18
            LogoTile { size: 30 }
            Wordmark { size: 26 }
        }

        PrimaryButton {
            id: start
            objectName: "startStop"
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Layout.bottomMargin: 18
            Layout.fillWidth: true
            text: SidebarStates.startTitle(AppModel.running)
            enabled: SidebarStates.startAvailable(AppModel.hasConsent, AppModel.running, AppModel.practicing)
            Accessible.name: text
            onClicked: AppModel.toggle()
            // The chord reads longer here than as key symbols, so it sits
            // under the title rather than beside it.
            contentItem: RowLayout {
                spacing: 10
                transform: Translate { x: start.sink; y: start.sink }
                SymbolView {
                    name: AppModel.running ? "stop.fill" : "play.fill"
                    color: start.enabled ? G.onSignal : G.ink2
                    Layout.preferredWidth: 11
                    Layout.preferredHeight: 11
                }
                ColumnLayout {
                    spacing: 1
                    Layout.fillWidth: true
                    Text {
                        textFormat: Text.PlainText
                        text: start.text
                        font: start.font
                        color: start.enabled ? G.onSignal : G.ink2
                    }
                    Text {
                        textFormat: Text.PlainText
                        objectName: "startHint"
                        visible: text.length > 0
                        text: SidebarStates.startHint(AppModel.running, AppModel.practicing, AppModel.takenHotKeys)
                        font: Fonts.mono(11)
                        color: start.enabled ? G.onSignal : G.ink2
                        opacity: start.enabled ? 0.7 : 1
                        wrapMode: Text.Wrap
                        Layout.fillWidth: true
                    }
                }
            }
        }

        ColumnLayout {
            spacing: 2
            Layout.leftMargin: 10
            Layout.rightMargin: 10
            Layout.fillWidth: true
            Repeater {
                model: AppModel.pages
                delegate: NavRow {
                    page: modelData
                    title: AppModel.pageTitle(modelData)
                    symbol: AppModel.pageIcon(modelData)
                }
            }
        }

        MonoLabel {
            text: "Recents"
            Layout.leftMargin: 18
            Layout.rightMargin: 18
            Layout.topMargin: 24
            Layout.bottomMargin: 8
        }

        ScrollView {
            id: recents
            objectName: "recents"
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentWidth: availableWidth
            clip: true
            // A bar of one's own is placed by hand; the style places only
            // its own.
            ScrollBar.vertical: PageScrollBar {
                objectName: "recentsScrollBar"
                parent: recents
                x: recents.width - width
                y: recents.topPadding
                height: recents.availableHeight
            }

            ColumnLayout {
                width: recents.availableWidth
                spacing: 0
                Text {
                    textFormat: Text.PlainText
                    objectName: "recentsEmpty"
                    visible: AppModel.recentList.count === 0
                    text: "Presentations you give with Korvani show up here. Only the app name, date and gesture count, kept on this computer."
                    font: Fonts.body(12)
                    color: G.ink2
                    wrapMode: Text.Wrap
                    Layout.leftMargin: 18
                    Layout.rightMargin: 18
                    Layout.fillWidth: true
                }
                Repeater {
                    model: AppModel.recentList
                    delegate: RecentRow {
                        required property var record
                        app: record.app
                        bundleID: record.bundleID || ""
                        when: record.startedAt
                        gestures: record.gestures
                    }
                }
            }
        }

        Rule {}

        StatusFooter {
            Layout.leftMargin: 14
            Layout.rightMargin: 14
            Layout.topMargin: 12
            Layout.bottomMargin: 12
            Layout.fillWidth: true
        }
    }

    component NavRow: T.AbstractButton {
        id: row
        property string page
        property string title
        property string symbol
        readonly property bool selected: AppModel.page === page

        objectName: "nav-" + page
        hoverEnabled: true
        Layout.fillWidth: true
        Accessible.name: title
        implicitHeight: line.implicitHeight + 16
        onClicked: AppModel.page = page

        background: Rectangle {
            color: row.selected ? G.paper2 : row.hovered ? G.opacity(G.paper, 0.6) : "transparent"
            border.width: row.selected ? 1 : 0
            border.color: G.ink
            Rectangle {
                visible: row.selected
                width: 4
                height: parent.height
                color: G.signal
            }
        }
        contentItem: Item {}
        FocusFrame {}
        RowLayout {
            id: line
            x: 10
            y: 8
            width: row.width - 20
            spacing: 11
            SymbolView {
                name: row.symbol
                color: row.selected ? G.ink : G.ink2
                weight: 1.1
                Layout.preferredWidth: 18
                Layout.preferredHeight: 16
            }
            Text {
                textFormat: Text.PlainText
                text: row.title
                font: Fonts.body(14, row.selected)
                color: row.selected ? G.ink : G.ink2
                Layout.fillWidth: true
            }
            Rectangle {
                objectName: "practiceDot"
                // A stored flag, read when the row is drawn, not observed.
                visible: row.page === "practice" && !SidebarStates.practiceDone()
                width: 7
                height: 7
                radius: 3.5
                color: G.signal
            }
        }
    }

    component RecentRow: RowLayout {
        property string app
        property string bundleID
        property date when
        // A stored count can pass what an int holds.
        property real gestures

        spacing: 10
        Layout.leftMargin: 18
        Layout.rightMargin: 18
        Layout.topMargin: 6
        Layout.bottomMargin: 6
        Layout.fillWidth: true

        AppIconView {
            bundleID: parent.bundleID
            color: G.ink2
            Layout.preferredWidth: 18
            Layout.preferredHeight: 18
        }
        ColumnLayout {
            spacing: 1
            Layout.fillWidth: true
            Text {
                textFormat: Text.PlainText
                text: SidebarStates.app(app)
                font: Fonts.body(13)
                color: G.ink
                elide: Text.ElideRight
                maximumLineCount: 1
                Layout.fillWidth: true
            }
            Text {
                textFormat: Text.PlainText
                text: SidebarStates.when(when) + " \u00B7 " + SidebarStates.gestureCount(gestures)
                font: Fonts.mono(10.5, false)
                color: G.ink2
                elide: Text.ElideRight
                maximumLineCount: 1
                Layout.fillWidth: true
            }
        }
    }

    component StatusFooter: RowLayout {
        objectName: "statusFooter"
        spacing: 10
        Rectangle {
            implicitWidth: 30
            implicitHeight: 30
            radius: 15
            color: SidebarStates.tile(AppModel.running, AppModel.paused, G.ink, G.signal)
            SymbolView {
                anchors.centerIn: parent
                width: 15
                height: 15
                name: AppModel.cameraOn ? "video.fill" : "video.slash"
                color: SidebarStates.symbol(AppModel.running, G.ink2)
                weight: 1.2
            }
        }
        ColumnLayout {
            spacing: 1
            Layout.fillWidth: true
            Text {
                textFormat: Text.PlainText
                objectName: "stateText"
                text: SidebarStates.state(AppModel.running, AppModel.paused, AppModel.practicing)
                font: Fonts.body(13, true)
                color: G.ink
            }
            Text {
                objectName: "cameraLine"
                textFormat: Text.PlainText
                text: SidebarStates.cameraLine(AppModel.cameraOn)
                font: Fonts.body(11.5)
                color: G.ink2
                elide: Text.ElideRight
                maximumLineCount: 1
                Layout.fillWidth: true
            }
        }
    }
}
