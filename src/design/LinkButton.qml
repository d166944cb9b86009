import QtQuick
import Korvani.Design
import QtQuick.Templates as T

// A text link: underlined, in the accent ink, fading while pressed.
T.Button {
    id: control

    font: {
        const f = Fonts.body(13)
        f.underline = true
        return f
    }
    padding: 0
    implicitWidth: implicitContentWidth
    implicitHeight: implicitContentHeight

    contentItem: Text {
        textFormat: Text.PlainText
        text: control.text
        font: control.font
        color: G.opacity(G.signalInk, control.down ? 0.6 : 1)
    }

    FocusFrame {}
}
