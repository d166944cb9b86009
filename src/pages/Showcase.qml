import QtQuick
import QtQuick.Layouts
import Korvani.Design
import Korvani.Pages

// The first step's looping demo: a slideshow window driven by gestures, with
// three caption cards lit in time. Everything follows from the phase, read
// from the clock at most 30 times a second.
Item {
    id: showcase
    objectName: "showcase"
    // The clock drives the phase; a picture of one moment sets it and stops.
    property bool running: true
    property real phase: ShowcaseScene.phaseAt(Date.now())
    readonly property int slide: ShowcaseScene.slide(phase)
    readonly property string glyph: ShowcaseScene.glyph(phase)

    implicitWidth: 760
    implicitHeight: column.implicitHeight

    Timer {
        interval: 33
        repeat: true
        running: showcase.running && showcase.visible
        onTriggered: showcase.phase = ShowcaseScene.phaseAt(Date.now())
    }

    ColumnLayout {
        id: column
        width: Math.min(760, showcase.width)
        anchors.centerIn: parent
        spacing: 22

        // The window, over its hard shadow.
        Item {
            Layout.fillWidth: true
            implicitHeight: windowColumn.implicitHeight

            Rectangle {
                x: 10
                y: 10
                width: parent.width
                height: parent.height
                color: G.ink
            }
            Rectangle {
                anchors.fill: parent
                color: "white"
            }
            Column {
                id: windowColumn
                width: parent.width

                Rectangle {
                    width: parent.width
                    height: 34
                    color: G.flagWhite
                    RowLayout {
                        anchors.fill: parent
                        anchors.leftMargin: 12
                        anchors.rightMargin: 12
                        spacing: 7
                        Repeater {
                            model: 3
                            Rectangle {
                                implicitWidth: 9
                                implicitHeight: 9
                                radius: 4.5
                                color: "transparent"
                                border.width: 1.5
                                border.color: G.flagInk
                            }
                        }
                        Text {
                            textFormat: Text.PlainText
                            text: "Q3 board review · Keynote"
                            font: Fonts.mono(11, false)
                            color: G.hex(0x5F5B4E)
                            elide: Text.ElideRight
                            Layout.leftMargin: 10
                            Layout.fillWidth: true
                        }
                        Text {
                            textFormat: Text.PlainText
                            text: "Playing"
                            font: Fonts.mono(11, false)
                            color: G.hex(0x5F5B4E)
                        }
                    }
                    Rectangle {
                        anchors.bottom: parent.bottom
                        width: parent.width
                        height: 1.5
                        color: G.flagInk
                    }
                }

                // The stage: 16:9, every size on it in c = width / 100.
                Item {
                    id: stage
                    objectName: "showcaseStage"
                    readonly property real c: width / 100
                    width: parent.width
                    height: width * 9 / 16
                    clip: true

                    Row {
                        id: strip
                        x: -showcase.slide * stage.width
                        Behavior on x {
                            enabled: showcase.running
                            NumberAnimation { duration: 400; easing.type: Easing.InOutQuad }
                        }
                        Repeater {
                            model: 3
                            ShowcaseSlide {
                                i: index
                                width: stage.width
                                height: stage.height
                            }
                        }
                    }
                    ShowcaseBeams {
                        anchors.fill: parent
                        phase: showcase.phase
                    }
                    // The hand card near the lower right corner.
                    Item {
                        objectName: "showcaseHand"
                        visible: showcase.glyph.length > 0
                        width: 15 * stage.c
                        height: width
                        x: stage.width - 10 * stage.c - width / 2
                        y: stage.height - 11 * stage.c - height / 2
                        Rectangle {
                            x: 4
                            y: 4
                            width: parent.width
                            height: parent.height
                            color: G.flagInk
                        }
                        Rectangle {
                            anchors.fill: parent
                            color: G.flagWhite
                            border.width: 1.5
                            border.color: G.flagInk
                        }
                        GlyphView {
                            anchors.fill: parent
                            anchors.margins: 1.2 * stage.c
                            spec: showcase.glyph
                            ink: G.flagInk
                            signal: G.signal
                        }
                    }
                }
            }
            Rectangle {
                anchors.fill: parent
                color: "transparent"
                border.width: 1.5
                border.color: G.flagInk
            }
        }

        // The caption row.
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: beats.implicitHeight
            color: "transparent"
            RowLayout {
                id: beats
                width: parent.width
                spacing: 0
                Repeater {
                    model: [["01", "Point right", "next slide"], ["02", "Index finger up", "laser"],
                            ["03", "Peace sign", "spotlight"]]
                    Rectangle {
                        id: beat
                        objectName: "beat"
                        readonly property bool on: ShowcaseScene.beatOn(index + 1, showcase.phase)
                        Layout.fillWidth: true
                        Layout.preferredWidth: 10
                        Layout.fillHeight: true
                        implicitHeight: beatText.implicitHeight + 24
                        color: on ? G.signal : G.paper
                        ColumnLayout {
                            id: beatText
                            x: 12
                            y: 12
                            width: parent.width - 24
                            spacing: 4
                            MonoLabel {
                                text: modelData[0]
                                color: beat.on ? G.onSignal : G.ink2
                            }
                            Text {
                                textFormat: Text.PlainText
                                text: modelData[1]
                                font: Fonts.body(15, true)
                                color: beat.on ? G.onSignal : G.ink
                                wrapMode: Text.Wrap
                                Layout.fillWidth: true
                            }
                            Text {
                                textFormat: Text.PlainText
                                text: modelData[2]
                                font: Fonts.body(13)
                                color: beat.on ? G.onSignal : G.ink2
                                wrapMode: Text.Wrap
                                Layout.fillWidth: true
                            }
                        }
                        Rectangle {
                            anchors.right: parent.right
                            width: 1
                            height: parent.height
                            color: G.ruleStrong
                        }
                    }
                }
            }
            Rectangle {
                anchors.fill: parent
                color: "transparent"
                border.width: 1
                border.color: G.ruleStrong
            }
        }
    }
}
