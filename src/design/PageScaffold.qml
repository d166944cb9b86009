import QtQuick
import Korvani.Design
import QtQuick.Controls
import QtQuick.Layouts

// A text page: a scrolling column of at most maxWidth, centred, that opens
// with the eyebrow, the headline, an optional lede and a strong rule, then the
// page's own content, one element under the other.
Flickable {
    id: page
    property string eyebrow
    property string title
    // Empty means no lede.
    property string lede
    property real maxWidth: 860
    default property alias content: body.data

    readonly property real columnWidth: Math.max(0, Math.min(maxWidth, width - 88))

    contentWidth: width
    contentHeight: column.implicitHeight + 96
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: PageScrollBar {}
    FocusInView { flickable: page }

    ColumnLayout {
        id: column
        x: (page.width - width) / 2
        y: 48
        width: page.columnWidth
        spacing: 0

        MonoLabel {
            objectName: "eyebrow"
            text: page.eyebrow
            color: G.signalInk
            Layout.bottomMargin: 10
        }
        Headline {
            objectName: "headline"
            text: page.title
            size: 56
            Layout.bottomMargin: 10
        }
        Text {
            textFormat: Text.PlainText
            objectName: "lede"
            visible: page.lede.length > 0
            text: page.lede
            font: Fonts.body(16)
            color: G.ink2
            wrapMode: Text.Wrap
            Layout.fillWidth: true
            Layout.maximumWidth: 620
        }
        Rule {
            objectName: "rule"
            strong: true
            Layout.topMargin: 24
        }
        ColumnLayout {
            id: body
            spacing: 0
            // A layout is otherwise no wider than its widest child that does
            // not fill.
            Layout.fillWidth: true
            Layout.maximumWidth: Number.POSITIVE_INFINITY
        }
    }
}
