import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Korvani.Design
import Korvani.Pages

// A bare symbol button with a tooltip (hide and show the sidebar).
T.AbstractButton {
    id: button
    property string symbol
    property string tip

    implicitWidth: 28
    implicitHeight: 24
    hoverEnabled: true
    Accessible.name: tip
    PlainToolTip {
        visible: button.hovered && button.tip.length > 0
        delay: 600
        text: button.tip
    }

    contentItem: SymbolView {
        name: button.symbol
        color: G.ink2
        weight: 1.1
        opacity: button.down ? 0.6 : 1
    }
    padding: 4

    FocusFrame {}
}
