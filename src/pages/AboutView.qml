import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvani.Design
import Korvani.Pages
import Korvani.Practice

// The maker's page: the monogram and greeting, why the product exists, the
// maker's credentials, four promises, how it got here and how to get in
// touch. Its texts are constants; it reads nothing from the model.
Flickable {
    id: page
    objectName: "aboutPage"

    readonly property var credentials: [
        { flag: 1, kicker: "Co-founder & lead", title: "Brisel",
          detail: "A student-run makers' club that builds small, open tools for schools. It runs weekend build camps and a mentoring programme for first-time coders.",
          linkText: Links.host("brisel"), link: "brisel" },
        { flag: 3, kicker: "Student", title: "Northfield Upper School",
          detail: "Final year of the science and computing track. Korvani gets the evenings and weekends that school leaves over.",
          linkText: "", link: "" },
        { flag: 5, kicker: "Young Makers cohort 2025", title: "Fellow",
          detail: "Chosen from open applications by a project review and an interview; the programme gives mentors, workshops and a yearly summit.",
          linkText: "", link: "" },
        { flag: 2, kicker: "Regional student science fair", title: "First prize, software",
          detail: "Given by the computing committee. The habit it rewarded stays in Korvani: test it, measure it, then ship it.",
          linkText: "", link: "" }
    ]
    readonly property var promises: [
        { title: "Your camera picture never leaves your computer.",
          detail: "No recording, no uploads, no network connections at all, so Korvani works with Wi-Fi off." },
        { title: "Free, for good.",
          detail: "No account, no advertising, no analytics and nothing to buy, now or later." },
        { title: "Measured, not guessed.",
          detail: "The same gesture engine as the browser extension, covered by automated tests and simulated test runs." },
        { title: "A person answers.",
          detail: "Every message is read and answered by me, not by a bot." }
    ]
    readonly property var milestones: [
        ["Spring 2024", "Paper clicker", "A webcam, a notebook and a script that pressed the right arrow when a hand moved. It worked one time in three."],
        ["Summer 2024", "First hand model", "Hand points instead of moving pixels: pointing finally meant pointing."],
        ["Winter 2024", "Extension 0.1", "The gestures moved into a browser extension for slides on the web, tried in my own class talks."],
        ["Spring 2025", "Extension 1.0", "Laser, spotlight and black screen, and a practice course so nobody has to read a manual."],
        ["Autumn 2025", "In the store", "The extension went live in the Chrome Web Store."],
        ["October 2026", "Korvani 1.0", "The same engine as a desktop app, for every presentation app."]
    ]

    contentWidth: width
    contentHeight: column.implicitHeight + 96
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: PageScrollBar {}
    FocusInView { flickable: page }

    // One outlined tag of the hero.
    component AboutTag: Rectangle {
        property string t
        implicitWidth: tagText.implicitWidth + 18
        implicitHeight: tagText.implicitHeight + 10
        color: "transparent"
        border.width: 1
        border.color: G.ink
        Text {
            id: tagText
            textFormat: Text.PlainText
            anchors.centerIn: parent
            text: parent.t
            color: G.ink
            font: {
                const f = Fonts.tracked(Fonts.mono(10.5), 1.2)
                f.capitalization = Font.AllUppercase
                return f
            }
        }
    }

    // A promise: a yellow square marker beside its title and detail.
    component PromiseRow: RowLayout {
        property string title
        property string detail
        spacing: 12
        Layout.fillWidth: true
        Rectangle {
            Layout.alignment: Qt.AlignTop
            Layout.topMargin: 4
            implicitWidth: 12
            implicitHeight: 12
            color: G.signal
            border.width: 1
            border.color: G.ink
        }
        ColumnLayout {
            spacing: 3
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            Text {
                textFormat: Text.PlainText
                text: title
                font: Fonts.body(16, true)
                color: G.ink
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
            Text {
                textFormat: Text.PlainText
                text: detail
                font: Fonts.body(14)
                color: G.ink2
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
        }
    }

    ColumnLayout {
        id: column
        x: Math.max(44, (page.width - width) / 2)
        y: 48
        width: Math.max(0, Math.min(900, page.width - 88))
        spacing: 0

        // The hero.
        RowLayout {
            spacing: 34
            Layout.fillWidth: true

            Item {
                objectName: "monogram"
                implicitWidth: 210
                implicitHeight: 250
                Layout.alignment: Qt.AlignVCenter

                Rectangle {
                    x: 10
                    y: 10
                    width: parent.width
                    height: parent.height
                    color: G.ink
                }
                Column {
                    anchors.fill: parent
                    Repeater {
                        model: [G.flagNavy, G.flagNavy, G.flagYellow]
                        Rectangle {
                            width: parent.width
                            height: 250 / 3
                            color: modelData
                        }
                    }
                }
                SlopedFill {
                    anchors.fill: parent
                    color: G.flagYellow
                    leftEdge: 0.58
                    rightEdge: 0.38
                }
                ColumnLayout {
                    anchors.fill: parent
                    anchors.margins: 18
                    spacing: 0
                    Text {
                        textFormat: Text.PlainText
                        text: "TA"
                        font: Fonts.display(112)
                        color: G.flagWhite
                        Layout.topMargin: -18
                    }
                    Item { Layout.fillHeight: true }
                    RowLayout {
                        Layout.fillWidth: true
                        LogoTile { size: 34 }
                        Item { Layout.fillWidth: true }
                        Text {
                            textFormat: Text.PlainText
                            text: "KORVANI"
                            font: Fonts.tracked(Fonts.mono(11), 1.6)
                            color: G.flagInk
                        }
                    }
                }
                Rectangle {
                    anchors.fill: parent
                    color: "transparent"
                    border.width: 1.5
                    border.color: G.ink
                }
            }

            // A positioner, not a layout: wrapped text keeps its full height.
            Column {
                id: heroText
                spacing: 10
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignVCenter

                MonoLabel {
                    text: "The maker"
                    color: G.signalInk
                }
                Headline {
                    objectName: "aboutHeadline"
                    width: heroText.width
                    text: "Hi, I'm\nTomo Ardel."
                    size: 64
                }
                Text {
                    textFormat: Text.PlainText
                    width: Math.min(heroText.width, 520)
                    text: "I'm a student who kept losing the thread of my own talks while walking back to the laptop. I build small tools that get out of the way, and Korvani is the one I use every week."
                    font: Fonts.body(17)
                    color: G.ink2
                    // About 3 points between lines.
                    lineHeight: 1.15
                    wrapMode: Text.Wrap
                }
                // The tags wrap onto a second line in a narrow window.
                Flow {
                    width: heroText.width
                    topPadding: 4
                    spacing: 8
                    AboutTag { t: "Valdora · Ostmark" }
                    AboutTag { t: "English · German" }
                    AboutTag { t: "Co-founder, Brisel" }
                }
            }
        }

        Rule {
            strong: true
            Layout.topMargin: 34
        }

        RuledSection {
            label: "Why I built it"
            Text {
                textFormat: Text.PlainText
                text: "Every talk I gave had the same moment: the slide needed to change and the clicker was gone, so I walked back to the keyboard and lost the room. I wanted my hand to be enough."
                font: Fonts.body(17)
                color: G.ink
                // About 3 points between lines.
                lineHeight: 1.15
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
            Text {
                textFormat: Text.PlainText
                text: "Korvani began as a browser extension for slides on the web, which went live in the Chrome Web Store in autumn 2025. This app brings the same gesture engine to every presentation app on your computer."
                font: Fonts.body(15)
                color: G.ink2
                // About 3 points between lines.
                lineHeight: 1.15
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
        }

        RuledSection {
            label: "Who I am"
            GridLayout {
                objectName: "credentials"
                columns: 2
                columnSpacing: 16
                rowSpacing: 16
                Layout.fillWidth: true
                // The shadow of the right-hand cards stays inside the column.
                Layout.rightMargin: 5
                Layout.bottomMargin: 5

                Repeater {
                    model: page.credentials
                    HardCard {
                        objectName: "credential"
                        shadow: 5
                        padding: 16
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        Layout.preferredWidth: 10
                        Layout.minimumHeight: 150 + 32

                        ColumnLayout {
                            spacing: 8
                            width: parent.width
                            RowLayout {
                                spacing: 10
                                MiniFlag {
                                    n: modelData.flag
                                    implicitWidth: 26
                                    implicitHeight: 18
                                    Rectangle {
                                        anchors.fill: parent
                                        color: "transparent"
                                        border.width: 1
                                        border.color: G.ink
                                    }
                                }
                                MonoLabel {
                                    text: modelData.kicker
                                    color: G.signalInk
                                    size: 10.5
                                    wrapMode: Text.Wrap
                                    Layout.fillWidth: true
                                }
                            }
                            Text {
                                textFormat: Text.PlainText
                                text: modelData.title
                                font: {
                                    const f = Fonts.display(26)
                                    f.capitalization = Font.AllUppercase
                                    return f
                                }
                                color: G.ink
                                wrapMode: Text.Wrap
                                Layout.fillWidth: true
                            }
                            Text {
                                textFormat: Text.PlainText
                                text: modelData.detail
                                font: Fonts.body(13)
                                color: G.ink2
                                wrapMode: Text.Wrap
                                Layout.fillWidth: true
                            }
                            LinkButton {
                                objectName: "credentialLink"
                                visible: modelData.link.length > 0
                                text: modelData.linkText
                                Accessible.name: text
                                onClicked: credentialNotice.follow()
                                LinkNotice { id: credentialNotice; link: modelData.link }
                            }
                        }
                    }
                }
            }
        }

        RuledSection {
            label: "My promises"
            Repeater {
                model: page.promises
                PromiseRow {
                    title: modelData.title
                    detail: modelData.detail
                }
            }
        }

        RuledSection {
            label: "How it got here"
            ColumnLayout {
                objectName: "timeline"
                spacing: 0
                Layout.fillWidth: true
                Repeater {
                    model: page.milestones
                    RowLayout {
                        id: milestone
                        required property var modelData
                        required property int index
                        readonly property bool last: index === page.milestones.length - 1
                        spacing: 14
                        Layout.fillWidth: true

                        Item {
                            implicitWidth: 11
                            Layout.fillHeight: true
                            Rectangle {
                                objectName: "timelineDot"
                                width: 11
                                height: 11
                                radius: 5.5
                                color: milestone.last ? G.signal : G.ink
                                border.width: 1
                                border.color: G.ink
                            }
                            Rectangle {
                                visible: !milestone.last
                                x: 5
                                y: 11
                                width: 1
                                height: parent.height - 11
                                color: G.rule
                            }
                        }
                        ColumnLayout {
                            spacing: 2
                            Layout.fillWidth: true
                            Layout.bottomMargin: 16
                            RowLayout {
                                spacing: 10
                                Text {
                                    textFormat: Text.PlainText
                                    text: milestone.modelData[1]
                                    font: {
                                        const f = Fonts.display(20)
                                        f.capitalization = Font.AllUppercase
                                        return f
                                    }
                                    color: G.ink
                                }
                                MonoLabel {
                                    text: milestone.modelData[0]
                                    size: 10.5
                                }
                            }
                            Text {
                                textFormat: Text.PlainText
                                text: milestone.modelData[2]
                                font: Fonts.body(13.5)
                                color: G.ink2
                                wrapMode: Text.Wrap
                                Layout.fillWidth: true
                            }
                        }
                    }
                }
            }
        }

        RuledSection {
            label: "Get in touch"
            RowLayout {
                spacing: 12
                PrimaryButton {
                    objectName: "aboutEmail"
                    text: "Email Tomo"
                    fill: false
                    Accessible.name: text
                    onClicked: emailNotice.follow()
                    LinkNotice { id: emailNotice; link: "email" }
                }
                GhostButton {
                    objectName: "aboutSite"
                    text: Links.host("site")
                    Accessible.name: text
                    onClicked: siteNotice.follow()
                    LinkNotice { id: siteNotice; link: "site" }
                }
                GhostButton {
                    objectName: "aboutStore"
                    text: "Chrome extension"
                    Accessible.name: text
                    onClicked: storeNotice.follow()
                    LinkNotice { id: storeNotice; link: "store" }
                }
            }
            Text {
                textFormat: Text.PlainText
                text: Links.address("email") + " · Mail is answered in English and German."
                font: Fonts.body(13)
                color: G.ink2
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
        }
    }
}
