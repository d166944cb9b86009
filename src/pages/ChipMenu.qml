import QtQml
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Templates as T
import Korvani.Design
import Korvani.Pages

// A small capsule-shaped menu button: a symbol and a one-line title; pressed,
// it opens a menu of its items ({title, value}), the current one ticked, and
// reports the value chosen. Titles may be names from outside (cameras,
// screens): plain text, cut to one line of a bounded width.
T.AbstractButton {
    id: chip
    property string symbol
    property string title
    property var items: []
    // The value of the item in use; none is ticked when it matches none.
    property string current
    // How far below the chip the menu opens: past the card's edge when the
    // chip sits in its last row.
    property real dropBelow: 4
    readonly property alias menu: menu
    signal chosen(string value)

    leftPadding: 10
    rightPadding: 10
    topPadding: 6
    bottomPadding: 6
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    Layout.fillWidth: false
    Accessible.role: Accessible.ButtonMenu
    Accessible.name: title

    onClicked: menu.popup(chip, 0, chip.height + chip.dropBelow)

    contentItem: RowLayout {
        spacing: 6
        SymbolView {
            name: chip.symbol
            color: G.ink
            weight: 1.25
            Layout.preferredWidth: 13
            Layout.preferredHeight: 13
        }
        Text {
            objectName: "chipTitle"
            textFormat: Text.PlainText
            text: chip.title
            font: Fonts.body(12.5)
            color: G.ink
            maximumLineCount: 1
            elide: Text.ElideRight
            Layout.maximumWidth: 200
        }
    }

    background: Rectangle {
        radius: height / 2
        color: chip.down ? G.paper2 : "transparent"
        border.width: 1
        border.color: G.rule
    }
    FocusFrame { controlRadius: chip.height / 2 }

    FittedMenu {
        id: menu
        maximumWidth: 360
        topPadding: 4
        bottomPadding: 4
        background: Rectangle {
            implicitWidth: 200
            color: G.paper2
            border.width: 1
            border.color: G.ink
        }
        Instantiator {
            model: chip.items
            delegate: MenuItem {
                id: choice
                readonly property bool ticked: modelData.value === chip.current
                objectName: "choice-" + modelData.value
                text: modelData.title
                font: Fonts.body(13, ticked)
                leftPadding: 10
                rightPadding: 12
                Accessible.checkable: true
                Accessible.checked: ticked
                // Camera and screen names come from outside: plain text. The
                // style's own label would read them as markup.
                contentItem: RowLayout {
                    spacing: 8
                    SymbolView {
                        name: "checkmark"
                        color: choice.highlighted ? choice.palette.highlightedText : G.ink
                        weight: 1.5
                        opacity: choice.ticked ? 1 : 0
                        Layout.preferredWidth: 12
                        Layout.preferredHeight: 12
                    }
                    Text {
                        objectName: "choiceTitle"
                        textFormat: Text.PlainText
                        text: choice.text
                        font: choice.font
                        color: choice.highlighted ? choice.palette.highlightedText : G.ink
                        maximumLineCount: 1
                        elide: Text.ElideRight
                        verticalAlignment: Text.AlignVCenter
                        Layout.fillWidth: true
                    }
                }
                onTriggered: chip.chosen(modelData.value)
            }
            onObjectAdded: (index, object) => menu.insertItem(index, object)
            onObjectRemoved: (index, object) => menu.removeItem(object)
        }
    }
}
