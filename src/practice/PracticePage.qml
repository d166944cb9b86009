import QtQuick
import QtQuick.Layouts
import Korvani.Design
import Korvani.Practice

// The Practice Zone as drawn from its models: the header with the three tab
// buttons, the stage of the active tab and the side rail. `app` is the
// application model, `pm` the page's practice model and `live` its live
// hand state; the page that owns them (PracticeView) ties their life to
// the screen.
Rectangle {
    id: page
    property var app
    property var pm
    property var live
    // The camera picture for the tiles (a PreviewFeed), or null.
    property var feed: null
    property bool reduceMotion: false

    readonly property string tab: app ? app.practiceTab : "course"
    readonly property string laserColor: app && app.settings ? app.settings.laserColor : "#e5322d"

    // Where the tab buttons end, for what the page's owner lays over the
    // header.
    readonly property real tabsRight: header.x + tabRow.x + tabRow.width
    // The height of the tab buttons' middle, to line up with them.
    readonly property real tabsMiddle: header.y + tabRow.y + tabRow.height / 2
    // Where what the owner lays over the header after the tabs ends: the
    // subtitle starts right of it.
    property real headerCoveredTo: 0
    // What the owner lays over the header goes in here, so Tab reaches it
    // right after the tabs; the slot spans the page at the header's foot
    // and takes no room.
    readonly property Item afterTabs: afterTabsSlot

    signal startPresenting()

    color: G.paper

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            id: header
            spacing: 22
            Layout.leftMargin: 28
            Layout.rightMargin: 24
            Layout.topMargin: 34
            Layout.bottomMargin: 12
            Layout.fillWidth: true

            Headline {
                text: "Practice Zone"
                size: 30
                Layout.fillWidth: false
            }
            Row {
                id: tabRow
                Repeater {
                    model: [{ tab: "course", title: "Course" }, { tab: "sandbox", title: "Sample deck" },
                            { tab: "check", title: "Camera check" }]
                    delegate: PracticeTabButton {
                        required property var modelData
                        objectName: "tab_" + modelData.tab
                        text: modelData.title
                        selected: page.tab === modelData.tab
                        onClicked: page.app.practiceTab = modelData.tab
                    }
                }
            }
            // Takes the room left over: on one line, else on two broken
            // where they read, else not at all. Two lines are no taller than
            // the headline, so the header keeps one height on every tab.
            // (What the owner lays over its left part is taken off here, not
            // as a layout margin: a margin that follows the window's width
            // leaves the row laid out for the last width.)
            Item {
                id: subtitleRoom
                readonly property real room: width - Math.max(0, page.headerCoveredTo - (page.tabsRight + header.spacing))
                implicitHeight: twoLines.implicitHeight
                Layout.fillWidth: true
                Layout.minimumWidth: 0
                MonoLabel {
                    id: oneLine
                    visible: false
                    text: SideRailRules.subtitle(page.tab)
                }
                MonoLabel {
                    id: twoLines
                    visible: false
                    text: SideRailRules.subtitleLines(page.tab)
                }
                MonoLabel {
                    objectName: "subtitle"
                    text: oneLine.implicitWidth <= subtitleRoom.room ? oneLine.text
                        : twoLines.implicitWidth <= subtitleRoom.room ? twoLines.text : ""
                    visible: text.length > 0
                    horizontalAlignment: Text.AlignRight
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
        }
        Item {
            id: afterTabsSlot
            Layout.fillWidth: true
            Layout.preferredHeight: 0
        }
        Rule {
            objectName: "headerRule"
            strong: true
        }

        RowLayout {
            spacing: 0
            Layout.fillWidth: true
            Layout.fillHeight: true

            Item {
                objectName: "stage"
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true

                DraftGrid { anchors.fill: parent }

                // A deck as large as fits above its strip, the two centred
                // together with the strip at its least height: a coach line
                // that makes the strip taller grows it downwards and never
                // moves the deck.
                Item {
                    id: courseStage
                    visible: page.tab === "course"
                    anchors.fill: parent
                    anchors.margins: 24
                    readonly property real deckWidth: Math.max(0, Math.min(width,
                        (height - 46 - 12) * 16 / 9))
                    Column {
                        x: (parent.width - width) / 2
                        y: Math.max(0, (parent.height - (courseStage.deckWidth * 9 / 16 + 12 + 46)) / 2)
                        spacing: 12
                        DeckFrame {
                            width: courseStage.deckWidth
                            height: width * 9 / 16
                            CourseDeck {
                                objectName: "courseDeck"
                                anchors.fill: parent
                                pm: page.pm
                                live: page.live
                                laserColor: page.laserColor
                                reduceMotion: page.reduceMotion
                            }
                        }
                        CourseStrip {
                            objectName: "courseStrip"
                            width: courseStage.deckWidth
                            slide: page.pm ? page.pm.stageStep : 0
                            done: page.pm ? page.pm.doneFlags : []
                            coach: page.pm ? page.pm.coach : ""
                        }
                    }
                }

                Item {
                    id: sandboxStage
                    visible: page.tab === "sandbox"
                    anchors.fill: parent
                    anchors.margins: 24
                    readonly property real deckWidth: Math.max(0, Math.min(width,
                        (height - 58 - 12) * 16 / 9))
                    Column {
                        anchors.centerIn: parent
                        spacing: 12
                        DeckFrame {
                            width: sandboxStage.deckWidth
                            height: width * 9 / 16
                            SandboxDeck {
                                objectName: "sandboxDeck"
                                anchors.fill: parent
                                pm: page.pm
                                live: page.live
                                laserColor: page.laserColor
                                reduceMotion: page.reduceMotion
                            }
                        }
                        RowLayout {
                            width: sandboxStage.deckWidth
                            Notice {
                                text: "Free practice: every gesture works here, exactly as in a real talk. Slides change only in this window."
                            }
                            MonoLabel {
                                objectName: "sandboxPosition"
                                text: SampleDeckRules.position(page.pm ? page.pm.sandboxSlide : 0,
                                                               page.pm ? page.pm.sandboxCount : 4)
                                Layout.leftMargin: 10
                            }
                        }
                    }
                }

                CameraCheck {
                    visible: page.tab !== "course" && page.tab !== "sandbox"
                    anchors.fill: parent
                    anchors.margins: 24
                    pm: page.pm
                    live: page.live
                    status: page.app ? page.app.live : null
                    message: page.app && page.app.message ? page.app.message : ""
                    lightAdvice: CameraCheckRules.advice
                    cameraOn: page.app ? page.app.cameraOn : false
                    feed: page.feed
                }
            }

            Rectangle {
                width: 1
                color: G.ruleStrong
                Layout.fillHeight: true
            }

            SideRail {
                objectName: "sideRail"
                Layout.preferredWidth: 300
                Layout.fillHeight: true
                tab: page.tab
                slide: page.pm ? page.pm.stageStep : 0
                finished: page.pm ? page.pm.finished : false
                message: page.app && page.app.message ? page.app.message : ""
                cameraOn: page.app ? page.app.cameraOn : false
                feed: page.feed
                points: page.live ? page.live.points : null
                gesturesOn: page.live ? page.live.enabled : true
                shape: page.live ? page.live.shape : ""
                onRestartOrSkip: page.pm.finished ? page.pm.restartCourse() : page.pm.skip()
                onStartPresenting: page.startPresenting()
                onTrySampleDeck: page.app.practiceTab = "sandbox"
            }
        }
    }
}
