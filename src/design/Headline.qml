import QtQuick
import Korvani.Design
import QtQuick.Layouts

// An upper-case headline in the display face; wraps instead of cutting off.
Text {
    property real size: 48

    color: G.ink
    wrapMode: Text.Wrap
    Layout.fillWidth: true
    font: {
        const f = Fonts.display(size)
        f.capitalization = Font.AllUppercase
        return f
    }
}
