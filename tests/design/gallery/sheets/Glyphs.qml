import QtQuick
import QtQuick.Layouts
import Korvani.Design

GrainBackground {
    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 24
        spacing: 12

        RowLayout {
            spacing: 12
            Repeater {
                model: ["open", "point-up", "point-right", "point-left", "peace", "fist", "three"]
                ColumnLayout {
                    GlyphView {
                        spec: modelData
                        Layout.preferredWidth: 88
                        Layout.preferredHeight: 66
                    }
                    MonoLabel { text: modelData; size: 9 }
                }
            }
            GlyphView {
                spec: "peace>fist"
                Layout.preferredWidth: 132
                Layout.preferredHeight: 66
            }
        }
        RowLayout {
            spacing: 24
            ColumnLayout {
                spacing: 0
                Layout.preferredWidth: 460
                Repeater {
                    model: GestureList.all
                    GestureRow {
                        glyph: modelData.glyph
                        title: modelData.title
                        detail: modelData.detail
                        highlighted: index === 2
                    }
                }
            }
            ColumnLayout {
                spacing: 0
                Layout.preferredWidth: 300
                Layout.alignment: Qt.AlignTop
                Repeater {
                    model: GestureList.all
                    GestureRow {
                        glyph: modelData.glyph
                        title: modelData.title
                        detail: ""
                        compact: true
                        highlighted: index === 4
                    }
                }
            }
        }
        Item { Layout.fillHeight: true }
    }
}
