import QtQuick
import Korvani.Design

// Where the keyboard is: an ink frame standing clear of the control it marks,
// square like the design's borders, or following the control's rounding.
// Shown only while the focus came from the keyboard, so a click leaves no
// frame behind. A child of the control; it lifts the control above its
// neighbours while shown, so a joined neighbour (a segment) cannot cover it.
Rectangle {
    id: frame
    // The control marked: the parent unless given.
    property Item control: parent
    // The control's own corner radius; 0 for square corners.
    property real controlRadius: 0
    // Clear space between the control's edge and the frame.
    property real gap: 3
    readonly property real reach: gap + border.width

    objectName: "focusFrame"
    visible: control !== null && (control.visualFocus !== undefined ? control.visualFocus : control.activeFocus)
    x: -reach
    y: -reach
    width: control ? control.width + 2 * reach : 0
    height: control ? control.height + 2 * reach : 0
    z: 100
    radius: controlRadius > 0 ? controlRadius + reach : 0
    color: "transparent"
    border.width: 2
    border.color: G.ink

    Binding {
        target: frame.control
        property: "z"
        value: 1
        when: frame.visible
        restoreMode: Binding.RestoreBindingOrValue
    }
}
