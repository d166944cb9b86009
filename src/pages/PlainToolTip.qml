import QtQuick
import QtQuick.Controls

// A tooltip that shows its text as the characters it is: the style's own
// label would read markup.
ToolTip {
    id: tip
    contentItem: Text {
        textFormat: Text.PlainText
        text: tip.text
        font: tip.font
        color: tip.palette.toolTipText
        wrapMode: Text.Wrap
    }
}
