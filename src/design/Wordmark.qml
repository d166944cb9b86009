import QtQuick
import Korvani.Design

// The product word in two tones: KORV in ink, ANI in ink2.
Text {
    property real size: 24

    textFormat: Text.StyledText
    text: "<font color=\"" + G.ink + "\">KORV</font><font color=\"" + G.ink2 + "\">ANI</font>"
    font: Fonts.display(size)
}
