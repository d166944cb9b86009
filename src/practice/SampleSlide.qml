import QtQuick
import QtQuick.Layouts
import Korvani.Design
import Korvani.Practice

// One slide of the sample deck, sized in the deck unit c: 0 the title, 1
// revenue, 2 the asks, 3 (and anything else) the closing.
Item {
    id: slide
    required property int i
    required property real c
    // Room along the bottom the slide leaves free for the deck's chip and
    // arrows; the content stands above it.
    property real bottomRoom: 0
    readonly property real bottomMargin: Math.max(4.5 * c, bottomRoom)

    clip: true

    function monoCaption(size) {
        return Fonts.tracked(Fonts.mono(SampleDeckRules.printSize(size)), 0.22 * slide.c)
    }

    // 0: title
    Item {
        visible: slide.i === 0
        anchors.fill: parent
        Rectangle { anchors.fill: parent; color: G.flagYellow }
        Rectangle {
            width: 18 * slide.c
            height: width
            radius: width / 2
            color: "transparent"
            border.width: 1.2 * slide.c
            border.color: G.flagInk
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.topMargin: 6 * slide.c
            anchors.rightMargin: 7 * slide.c
        }
        ColumnLayout {
            anchors.fill: parent
            anchors.leftMargin: 7 * slide.c
            anchors.rightMargin: 7 * slide.c
            anchors.topMargin: 6 * slide.c
            anchors.bottomMargin: slide.bottomMargin
            spacing: 0
            Text {
                textFormat: Text.PlainText
                text: "BOARD MEETING · 14 OCT"
                font: slide.monoCaption(1.6 * slide.c)
                color: G.hex(0x7A5A00)
                Layout.bottomMargin: 1.5 * slide.c
            }
            Text {
                textFormat: Text.PlainText
                text: "Q3 BOARD\nREVIEW"
                font: Fonts.display(10.5 * slide.c)
                color: G.flagInk
                lineHeight: 0.9
            }
            Text {
                textFormat: Text.PlainText
                text: "Lena Okafor, COO"
                font: Fonts.body(SampleDeckRules.printSize(2 * slide.c))
                color: G.hex(0x5F5B4E)
                Layout.topMargin: 2 * slide.c
            }
            Item { Layout.fillHeight: true }
            Text {
                textFormat: Text.PlainText
                text: "Confidential. Figures unaudited, see appendix B."
                font: Fonts.body(SampleDeckRules.printSize(1.45 * slide.c))
                color: G.hex(0x6B5200)
            }
        }
    }

    // 1: revenue
    Item {
        visible: slide.i === 1
        anchors.fill: parent
        Rectangle { anchors.fill: parent; color: "white" }
        ColumnLayout {
            anchors.fill: parent
            anchors.leftMargin: 7 * slide.c
            anchors.rightMargin: 7 * slide.c
            anchors.topMargin: 6 * slide.c
            anchors.bottomMargin: slide.bottomMargin
            spacing: 0
            Text {
                id: revenueCaption
                textFormat: Text.PlainText
                text: "REVENUE BY REGION, Q3"
                font: slide.monoCaption(1.6 * slide.c)
                color: G.hex(0x7A5A00)
            }
            Item { Layout.fillHeight: true }
            RowLayout {
                id: chart
                // As tall as the slide leaves, up to its full 33 units.
                readonly property real room: slide.height - 6 * slide.c - slide.bottomMargin
                    - revenueCaption.implicitHeight - footnote.implicitHeight - footnote.Layout.topMargin
                spacing: 3 * slide.c
                Layout.preferredHeight: Math.max(0, Math.min(33 * slide.c, room))
                Layout.fillWidth: true
                Repeater {
                    model: SampleDeckRules.revenue
                    delegate: ColumnLayout {
                        id: column
                        required property var modelData
                        required property int index
                        spacing: 0.6 * slide.c
                        // Equal shares of the chart, whatever the labels'
                        // widths.
                        Layout.preferredWidth: 1
                        Layout.fillWidth: true
                        Layout.alignment: Qt.AlignBottom
                        Text {
                            id: amount
                            textFormat: Text.PlainText
                            text: modelData.value
                            font: Fonts.display(SampleDeckRules.printSize(2.2 * slide.c), false)
                            color: G.flagInk
                        }
                        Rectangle {
                            objectName: "bar"
                            // A full bar is 27 of the chart's 33 units;
                            // in a shorter chart, what its labels leave.
                            readonly property real full: Math.min(27 * slide.c, chart.height - amount.implicitHeight
                                                                  - region.implicitHeight - 2 * column.spacing)
                            color: index === 3 ? G.flagRed : G.flagNavy
                            Layout.fillWidth: true
                            Layout.preferredHeight: Math.max(0, full) * modelData.fraction
                        }
                        Text {
                            id: region
                            textFormat: Text.PlainText
                            text: modelData.label.toUpperCase()
                            font: Fonts.mono(SampleDeckRules.printSize(1.4 * slide.c))
                            color: G.hex(0x5F5B4E)
                        }
                    }
                }
            }
            Text {
                id: footnote
                textFormat: Text.PlainText
                text: "+18% QoQ excl. the one-off Valdora contract"
                font: Fonts.body(SampleDeckRules.printSize(1.45 * slide.c))
                // The labels' grey: a lighter one fades on white at this size.
                color: G.hex(0x5F5B4E)
                Layout.topMargin: 2 * slide.c
            }
        }
    }

    // 2: asks
    Item {
        visible: slide.i === 2
        anchors.fill: parent
        Rectangle { anchors.fill: parent; color: G.flagNavy }
        ColumnLayout {
            anchors.fill: parent
            anchors.leftMargin: 7 * slide.c
            anchors.rightMargin: 7 * slide.c
            anchors.topMargin: 6 * slide.c
            anchors.bottomMargin: slide.bottomMargin
            spacing: 0
            Text {
                textFormat: Text.PlainText
                text: "WHAT WE'RE ASKING FOR"
                font: slide.monoCaption(1.6 * slide.c)
                color: G.flagYellow
                Layout.bottomMargin: 4 * slide.c
            }
            Repeater {
                model: SampleDeckRules.asks
                delegate: Text {
                    required property string modelData
                    required property int index
                    textFormat: Text.StyledText
                    text: "<font color=\"" + G.flagYellow + "\">" + SampleDeckRules.askNumber(index)
                          + "&nbsp;&nbsp;</font><font color=\"" + G.flagWhite + "\">"
                          + modelData.toUpperCase().replace(/&/g, "&amp;").replace(/</g, "&lt;") + "</font>"
                    font: Fonts.display(4.4 * slide.c, false)
                    Layout.bottomMargin: 1.2 * slide.c
                }
            }
            Item { Layout.fillHeight: true }
            Text {
                textFormat: Text.PlainText
                text: "Use the peace sign to spotlight one ask at a time."
                font: Fonts.body(SampleDeckRules.printSize(1.6 * slide.c))
                color: G.opacity(G.flagWhite, 0.5)
            }
        }
    }

    // 3: closing
    Item {
        visible: slide.i !== 0 && slide.i !== 1 && slide.i !== 2
        anchors.fill: parent
        FlagBackground { anchors.fill: parent; n: 7 }
        ColumnLayout {
            anchors.centerIn: parent
            spacing: 1.5 * slide.c
            Text {
                textFormat: Text.PlainText
                text: "QUESTIONS?"
                font: Fonts.display(9 * slide.c)
                color: G.flagWhite
                Layout.alignment: Qt.AlignHCenter
            }
            Text {
                textFormat: Text.PlainText
                text: "Point left to go back · fist for a black screen"
                font: Fonts.body(SampleDeckRules.printSize(1.8 * slide.c))
                color: G.flagInk
                Layout.alignment: Qt.AlignHCenter
            }
        }
    }
}
