import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvani.Core
import Korvani.Design
import Korvani.Pages
import Korvani.Practice

// The first-run flow: consent and the camera, the key-press permission, a
// first practice on the course, then Home. It keeps only its step and note;
// everything it changes goes through the model.
Item {
    id: view
    objectName: "onboardingView"

    OnboardingFlow {
        id: flow
        model: AppModel
    }
    readonly property int step: flow.step

    Component.onCompleted: flow.restore()

    GrainBackground { anchors.fill: parent }

    // One numbered step of the header.
    component RailItem: RowLayout {
        property string n
        property string label
        property string railState
        spacing: 8
        Text {
            textFormat: Text.PlainText
            text: n
            font: Fonts.display(20)
            color: railState === "active" ? G.ink : railState === "done" ? G.signal : G.rule
            Layout.alignment: Qt.AlignBaseline
        }
        MonoLabel {
            text: label
            color: railState === "active" ? G.ink : G.ink2
            Layout.alignment: Qt.AlignBaseline
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        // The masthead.
        RowLayout {
            objectName: "masthead"
            spacing: 36
            Layout.fillWidth: true
            Layout.preferredHeight: 56
            Layout.leftMargin: 90
            Layout.rightMargin: 24

            RowLayout {
                spacing: 10
                LogoTile { size: 26 }
                Wordmark { size: 28 }
            }
            RowLayout {
                spacing: 28
                Repeater {
                    model: [["01", "Camera"], ["02", "Slide control"], ["03", "Practice"]]
                    RailItem {
                        objectName: "rail" + modelData[0]
                        n: modelData[0]
                        label: modelData[1]
                        railState: flow.railState(index + 1, view.step)
                    }
                }
            }
            Item { Layout.fillWidth: true }
            MonoLabel {
                objectName: "stepCaption"
                text: flow.caption(view.step)
            }
        }
        Rule { strong: true }

        Loader {
            id: stepView
            objectName: "stepView"
            Layout.fillWidth: true
            Layout.fillHeight: true
            sourceComponent: view.step === 1 ? hero : view.step === 2 ? keys : practice
            // A change of step fades the new one in; the first shows at once.
            property bool changed: false
            onLoaded: {
                if (changed)
                    fadeIn.restart()
                changed = true
            }
            NumberAnimation {
                id: fadeIn
                target: stepView.item
                property: "opacity"
                from: 0
                to: 1
                duration: 250
                easing.type: Easing.InOutQuad
            }
        }
    }

    Component {
        id: hero
        RowLayout {
            objectName: "heroStep"
            spacing: 0

            Flickable {
                id: heroScroll
                Layout.preferredWidth: 560
                Layout.fillHeight: true
                contentWidth: width
                contentHeight: heroColumn.implicitHeight + 80
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: PageScrollBar {}
                FocusInView { id: heroInView; flickable: heroScroll }
                // A note that comes with the button's press shows whole: in
                // the smallest window it would start at the fold. Called
                // again on each move of the layout, the last call sees it
                // laid out.
                function revealNote() {
                    if (cameraNote.visible)
                        Qt.callLater(heroInView.show, cameraNote)
                }
                onContentHeightChanged: revealNote()
                // In the smallest window a smaller headline keeps the button
                // in view.
                readonly property bool cramped: height < 640

                ColumnLayout {
                    id: heroColumn
                    x: 40
                    y: 40
                    width: 480
                    spacing: 0

                    MonoLabel {
                        text: "Free · no account · works offline"
                        color: G.signalInk
                        Layout.bottomMargin: 16
                    }
                    Text {
                        textFormat: Text.PlainText
                        text: "POINT.\nTHE SLIDE\nMOVES."
                        font: Fonts.display(heroScroll.cramped ? 80 : 96)
                        color: G.ink
                        // Lines drawn 12 points closer.
                        lineHeight: 0.9
                        Layout.bottomMargin: 18
                    }
                    Text {
                        textFormat: Text.PlainText
                        text: "Your webcam becomes the clicker, in any app on your computer. Point right for the next slide, left to go back. Index finger up for a laser, a peace sign for a spotlight. Two minutes here and you know all of it."
                        font: Fonts.body(17)
                        color: G.ink2
                        // About 3 points between lines.
                        lineHeight: 1.15
                        wrapMode: Text.Wrap
                        Layout.fillWidth: true
                        Layout.maximumWidth: 470
                        Layout.bottomMargin: 24
                    }
                    RowLayout {
                        spacing: 20
                        PrimaryButton {
                            objectName: "turnOnCamera"
                            big: true
                            fill: false
                            text: "Turn on my camera    →"
                            Accessible.name: "Turn on my camera"
                            onClicked: flow.consent()
                        }
                        LinkButton {
                            objectName: "privacyPolicy"
                            text: "Privacy policy"
                            Accessible.name: text
                            onClicked: policyNotice.follow()
                            LinkNotice { id: policyNotice; link: "privacy" }
                        }
                    }
                    Notice {
                        id: cameraNote
                        objectName: "cameraNote"
                        visible: flow.note.length > 0
                        onVisibleChanged: heroScroll.revealNote()
                        onYChanged: heroScroll.revealNote()
                        onHeightChanged: heroScroll.revealNote()
                        text: flow.note
                        Layout.maximumWidth: 470
                        Layout.topMargin: 14
                    }

                    // The privacy facts, two by two.
                    ColumnLayout {
                        objectName: "facts"
                        spacing: 0
                        Layout.topMargin: 30
                        Layout.fillWidth: true
                        Layout.maximumWidth: 480
                        Rule { strong: true }
                        GridLayout {
                            columns: 2
                            columnSpacing: 0
                            rowSpacing: 0
                            Layout.fillWidth: true
                            Repeater {
                                model: [
                                    ["Stays on this computer.", "Each frame is read in memory and thrown away."],
                                    ["Never recorded, saved or sent.", "No images, video or hand positions leave your computer."],
                                    ["No network at all.", "Hand tracking runs inside Korvani, on this computer."],
                                    ["Only while it's on.", Chords.stopAnytime(AppModel.takenHotKeys)]
                                ]
                                Item {
                                    id: fact
                                    readonly property bool leftColumn: index % 2 === 0
                                    Layout.fillWidth: true
                                    Layout.fillHeight: true
                                    Layout.preferredWidth: 10
                                    implicitHeight: factText.implicitHeight + 24
                                    ColumnLayout {
                                        id: factText
                                        x: fact.leftColumn ? 0 : 16
                                        y: 12
                                        width: parent.width - x - 16
                                        spacing: 2
                                        Text {
                                            textFormat: Text.PlainText
                                            text: modelData[0]
                                            font: Fonts.body(14, true)
                                            color: G.ink
                                            wrapMode: Text.Wrap
                                            Layout.fillWidth: true
                                        }
                                        Text {
                                            textFormat: Text.PlainText
                                            text: modelData[1]
                                            font: Fonts.body(13)
                                            color: G.ink2
                                            wrapMode: Text.Wrap
                                            Layout.fillWidth: true
                                        }
                                    }
                                    Rule { anchors.bottom: parent.bottom }
                                    Rectangle {
                                        visible: fact.leftColumn
                                        anchors.right: parent.right
                                        width: 1
                                        height: parent.height
                                        color: G.rule
                                    }
                                }
                            }
                        }
                    }
                }
            }
            Rectangle {
                Layout.preferredWidth: 1
                Layout.fillHeight: true
                color: G.ruleStrong
            }
            Item {
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                DraftGrid { anchors.fill: parent }
                Showcase {
                    anchors.fill: parent
                    // Beside the smallest window's hero a narrower margin
                    // keeps the demo window's title whole.
                    anchors.margins: parent.width < 420 ? 28 : 40
                }
            }
        }
    }

    Component {
        id: keys
        Flickable {
            id: keysScroll
            objectName: "keysStep"
            contentWidth: width
            contentHeight: keysColumn.implicitHeight + keysColumn.y + 40
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: PageScrollBar {}
            FocusInView { flickable: keysScroll }
            // In the smallest window less room above and a smaller headline
            // keep the button in view.
            readonly property bool cramped: height < 640

            ColumnLayout {
                id: keysColumn
                x: 90
                y: keysScroll.cramped ? 40 : 60
                width: parent.width - 180
                spacing: 0

                MonoLabel {
                    text: "Works outside Chrome"
                    color: G.signalInk
                    Layout.bottomMargin: 14
                }
                Headline {
                    text: "Let Korvani\nmove your slides"
                    size: keysScroll.cramped ? 60 : 72
                    Layout.bottomMargin: 16
                }
                Text {
                    textFormat: Text.PlainText
                    objectName: "keysLede"
                    text: flow.keysLede(AppModel.canPressKeys)
                    font: Fonts.body(17)
                    color: G.ink2
                    // About 3 points between lines.
                    lineHeight: 1.15
                    wrapMode: Text.Wrap
                    Layout.fillWidth: true
                    Layout.maximumWidth: 620
                }
                // The permission card.
                Rectangle {
                    objectName: "keysCard"
                    color: G.paper2
                    border.width: 1.5
                    border.color: G.ink
                    Layout.fillWidth: true
                    Layout.maximumWidth: 680
                    Layout.topMargin: 28
                    implicitHeight: cardRow.implicitHeight + 36

                    RowLayout {
                        id: cardRow
                        anchors.fill: parent
                        anchors.margins: 18
                        spacing: 16
                        SymbolView {
                            objectName: "keysIcon"
                            name: AppModel.canPressKeys ? "checkmark.circle.fill" : "exclamationmark.triangle.fill"
                            color: AppModel.canPressKeys ? G.good : G.signalInk
                            implicitWidth: 30
                            implicitHeight: 30
                        }
                        ColumnLayout {
                            spacing: 3
                            Layout.fillWidth: true
                            Text {
                                textFormat: Text.PlainText
                                objectName: "keysTitle"
                                text: flow.keysTitle(AppModel.noKeyPresses)
                                font: Fonts.body(17, true)
                                color: G.ink
                                wrapMode: Text.Wrap
                                Layout.fillWidth: true
                            }
                            Text {
                                textFormat: Text.PlainText
                                objectName: "keysDetail"
                                text: flow.keysDetail(AppModel.canPressKeys)
                                font: Fonts.body(13.5)
                                color: G.ink2
                                wrapMode: Text.Wrap
                                Layout.fillWidth: true
                            }
                        }
                    }
                }
                Text {
                    textFormat: Text.PlainText
                    // Not true without XTEST.
                    visible: AppModel.canPressKeys
                    text: "Here Korvani changes slides by key press in every app."
                    font: Fonts.body(13)
                    color: G.ink2
                    wrapMode: Text.Wrap
                    Layout.fillWidth: true
                    Layout.maximumWidth: 620
                    Layout.topMargin: 16
                }
                RowLayout {
                    spacing: 18
                    Layout.topMargin: 28
                    PrimaryButton {
                        objectName: "continueToPractice"
                        big: true
                        fill: false
                        text: "Continue to practice   →"
                        Accessible.name: "Continue to practice"
                        onClicked: flow.toPractice()
                    }
                }
            }
        }
    }

    Component {
        id: practice
        Item {
            objectName: "practiceStep"
            Component.onCompleted: AppModel.practiceTab = "course"

            PracticeView {
                id: practiceView
                objectName: "onboardingPractice"
                anchors.fill: parent
                headerCoveredTo: finishSetup.x + finishSetup.width + 8
            }
            // The step's main action, level with the Practice Zone's tabs.
            PrimaryButton {
                id: finishSetup
                objectName: "finishSetup"
                // In the Practice Zone's header, read after its tabs.
                parent: practiceView.afterTabs
                text: "Finish setup"
                big: false
                fill: false
                Accessible.name: text
                // Centred on the tabs' line, whatever the slot's own place.
                y: Math.round(practiceView.tabsMiddle - height / 2) - parent.y
                // 330 from the trailing edge, but never over the Practice
                // Zone's tabs in a narrow window.
                x: Math.max(practiceView.tabsRight + 12, parent.width - width - 330)
                onClicked: AppModel.finishOnboarding()
            }
        }
    }
}
