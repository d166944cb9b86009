import QtQuick
import Korvani.Design
import QtQuick.Templates as T

// A Practice Zone tab: its title in upper-case mono, on the accent yellow
// when selected, inside a 1-point ink border. No pressed look of its own.
T.Button {
    id: control
    property bool selected: false

    leftPadding: 12
    rightPadding: 12
    topPadding: 7
    bottomPadding: 7
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding

    contentItem: Text {
        textFormat: Text.PlainText
        text: control.text
        font: {
            const f = Fonts.tracked(Fonts.mono(11), 1.4)
            f.capitalization = Font.AllUppercase
            return f
        }
        color: control.selected ? G.onSignal : G.ink2
    }
    background: Rectangle {
        color: control.selected ? G.signal : "transparent"
        border.width: 1
        border.color: G.ink
    }

    FocusFrame {}
}
