import QtQuick
import Korvani.Design
import QtQuick.Layouts

// An upper-case headline in the display face; wraps instead of cutting off.
Text {
    // Plain unless a view asks for markup: a label may show a name that
    // another program chose.
    textFormat: Text.PlainText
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
