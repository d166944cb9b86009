import QtQuick
import QtQuick.Layouts
import Korvani.Design

GrainBackground {
    PageScaffold {
        anchors.fill: parent
        eyebrow: "Settings"
        title: "Make it yours"
        lede: "Every change applies at once. The lede wraps within 620 points, even when the page's column is wider."

        RuledSection {
            label: "Sensitivity"
            Text { text: "How readily a pointing hand moves the slide."; font: Fonts.body(14); color: G.ink }
            RowLayout {
                spacing: 10
                GhostButton { text: "Lower" }
                GhostButton { text: "Higher" }
            }
        }
        RuledSection {
            label: "A caption long enough to wrap in its column"
            Notice { text: "The content column starts 170 points in, whatever the caption's length." }
        }
        RuledSection {
            label: "Shortcuts"
            RowLayout {
                spacing: 8
                Kbd { key: "Alt+Shift+G" }
                Text { text: "start or stop"; font: Fonts.body(13); color: G.ink2 }
            }
            LinkButton { text: "Reset all settings" }
        }
    }
}
