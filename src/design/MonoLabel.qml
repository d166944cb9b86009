import QtQuick
import Korvani.Design
import QtQuick.Layouts

// A caption: upper case, monospaced medium, tracked by 0.14 × its size.
Text {
    property real size: 11

    color: G.ink2
    font: {
        const f = Fonts.tracked(Fonts.mono(size), 0.14 * size)
        f.capitalization = Font.AllUppercase
        return f
    }
}
