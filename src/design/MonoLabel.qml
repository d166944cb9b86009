import QtQuick
import Korvani.Design
import QtQuick.Layouts

// A caption: upper case, monospaced medium, tracked by 0.14 × its size.
Text {
    // Plain unless a view asks for markup: a label may show a name that
    // another program chose.
    textFormat: Text.PlainText
    property real size: 11

    color: G.ink2
    font: {
        const f = Fonts.tracked(Fonts.mono(size), 0.14 * size)
        f.capitalization = Font.AllUppercase
        return f
    }
}
