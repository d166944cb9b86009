import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvani.Core
import Korvani.Design
import Korvani.Pages

// The presenter's starting point: the greeting, the composer card, the
// model's warning, a one-time rating prompt, shortcuts into the Practice Zone
// and the cheat sheet, and the apps that work.
Flickable {
    id: page
    objectName: "homePage"

    contentWidth: width
    contentHeight: column.implicitHeight
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: PageScrollBar {}
    FocusInView { flickable: page }

    ColumnLayout {
        id: column
        x: 40
        width: page.width - 80
        spacing: 26

        Item { implicitHeight: 40 - column.spacing }
        GreetingLine {
            Layout.fillWidth: true
        }
        ComposerCard {}
        Notice {
            objectName: "warningNotice"
            // Not while the card's own row already gives the same reason.
            visible: AppModel.warning.length > 0
                     && !(!AppModel.running && !AppModel.canPressKeys
                          && AppModel.warning.indexOf(AppModel.privacyNotice("Privacy_Accessibility")) >= 0)
            text: AppModel.warning
            Layout.maximumWidth: 720
            Layout.alignment: Qt.AlignHCenter
        }
        ReviewCard {
            visible: AppModel.stats.goodSessions >= 3 && !AppModel.stats.reviewDone && !AppModel.running
        }
        Suggestions {}
        WorksWith {}
        Item { implicitHeight: 30 - column.spacing }
    }

    // The logo, the greeting by hour and first name, and the promise.
    component GreetingLine: ColumnLayout {
        objectName: "greeting"
        spacing: 12
        LogoTile {
            size: 44
            Layout.alignment: Qt.AlignHCenter
        }
        Text {
            textFormat: Text.PlainText
            objectName: "greetingText"
            text: Greeting.text()
            font: {
                const f = Fonts.display(54)
                f.capitalization = Font.AllUppercase
                return f
            }
            color: G.ink
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            Layout.fillWidth: true
        }
        Text {
            textFormat: Text.PlainText
            text: "Point. The slide moves. In LibreOffice, Google Slides, PDFs, anywhere."
            font: Fonts.body(16)
            color: G.ink2
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            Layout.fillWidth: true
        }
    }

    // Four shortcuts, centred under the card at their natural widths; two
    // by two where the column is too narrow for one row.
    component Suggestions: Grid {
        objectName: "suggestions"
        spacing: 10
        columns: oneRowWidth <= (parent ? parent.width : 0) ? 4 : 2
        horizontalItemAlignment: Grid.AlignHCenter
        Layout.maximumWidth: 720
        Layout.alignment: Qt.AlignHCenter
        readonly property real oneRowWidth: {
            let width = -spacing
            for (let i = 0; i < children.length; ++i)
                width += children[i].implicitWidth + spacing
            return width
        }

        Chip {
            objectName: "practiceChip"
            symbol: "figure.wave"
            text: "Practice the gestures"
            onClicked: {
                AppModel.practiceTab = "course"
                AppModel.page = "practice"
            }
        }
        Chip {
            objectName: "sampleDeckChip"
            symbol: "rectangle.on.rectangle"
            text: "Try the sample deck"
            onClicked: {
                AppModel.practiceTab = "sandbox"
                AppModel.page = "practice"
            }
        }
        Chip {
            objectName: "cameraCheckChip"
            symbol: "camera.aperture"
            text: "Test camera & light"
            onClicked: {
                AppModel.practiceTab = "check"
                AppModel.page = "practice"
            }
        }
        Chip {
            objectName: "cheatSheetChip"
            symbol: "hand.raised"
            text: "Cheat sheet"
            onClicked: AppModel.page = "gestures"
        }
    }

    // A plain button: a symbol and a one-line text in a square outline that
    // darkens, with a raised fill, while the pointer is over it.
    component Chip: AbstractButton {
        id: chip
        property string symbol

        hoverEnabled: true
        leftPadding: 12
        rightPadding: 12
        topPadding: 8
        bottomPadding: 8
        implicitWidth: implicitContentWidth + leftPadding + rightPadding
        implicitHeight: implicitContentHeight + topPadding + bottomPadding
        Accessible.name: text

        contentItem: RowLayout {
            spacing: 7
            SymbolView {
                name: chip.symbol
                color: G.signalInk
                weight: 1.3
                Layout.preferredWidth: 13
                Layout.preferredHeight: 13
            }
            Text {
                textFormat: Text.PlainText
                text: chip.text
                font: Fonts.body(13)
                color: G.ink
                maximumLineCount: 1
                elide: Text.ElideRight
            }
        }
        background: Rectangle {
            color: chip.hovered ? G.paper2 : "transparent"
            border.width: 1
            border.color: G.opacity(G.ink, chip.hovered ? 1 : 0.35)
        }
        FocusFrame {}
    }

    // The one-time prompt to rate the browser extension.
    component ReviewCard: Rectangle {
        objectName: "reviewCard"
        color: G.paper2
        border.width: 1
        border.color: G.ink
        implicitHeight: review.implicitHeight + 28
        Layout.fillWidth: true
        Layout.maximumWidth: 720
        Layout.alignment: Qt.AlignHCenter

        RowLayout {
            id: review
            x: 14
            y: 14
            width: parent.width - 28
            spacing: 14
            Text {
                textFormat: Text.PlainText
                text: "Korvani has run three of your presentations. A rating of the Chrome extension helps other presenters find it."
                font: Fonts.body(13)
                color: G.ink
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
            PrimaryButton {
                objectName: "rateButton"
                text: "Rate Korvani"
                big: false
                fill: false
                Accessible.name: text
                // The prompt stays while nothing opened the reviews, so the
                // notice has its place.
                onClicked: if (reviews.follow()) AppModel.answerReview()
                LinkNotice { id: reviews; link: "storeReviews" }
            }
            LinkButton {
                objectName: "notNowButton"
                text: "Not now"
                Accessible.name: text
                onClicked: AppModel.answerReview()
            }
        }
    }

    // The presentation apps that work.
    component WorksWith: ColumnLayout {
        objectName: "worksWith"
        spacing: 8
        Layout.fillWidth: true
        Layout.maximumWidth: 720
        Layout.alignment: Qt.AlignHCenter
        MonoLabel {
            text: "Works with"
            Layout.alignment: Qt.AlignHCenter
        }
        Text {
            textFormat: Text.PlainText
            text: "LibreOffice Impress \u00B7 Google Slides \u00B7 PowerPoint on the web \u00B7 Canva \u00B7 Pitch \u00B7 PDFs \u00B7 any app that moves on the arrow keys"
            font: Fonts.body(13)
            color: G.ink2
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            Layout.fillWidth: true
        }
    }
}
