import QtQml
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Templates as T
import Korvani.Design
import Korvani.Pages

// A small capsule-shaped menu button: a symbol and a one-line title; pressed,
// it opens a menu of its items ({title, value}) and reports the value chosen.
T.AbstractButton {
    id: chip
    property string symbol
    property string title
    property var items: []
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

    onClicked: menu.popup(chip, 0, chip.height + 4)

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
            textFormat: Text.PlainText
            text: chip.title
            font: Fonts.body(12.5)
            color: G.ink
            maximumLineCount: 1
            elide: Text.ElideRight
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
        Instantiator {
            model: chip.items
            delegate: MenuItem {
                id: choice
                objectName: "choice-" + modelData.value
                text: modelData.title
                // Camera and screen names come from outside: plain text. The
                // style's own label would read them as markup.
                contentItem: Text {
                    textFormat: Text.PlainText
                    text: choice.text
                    font: choice.font
                    color: choice.highlighted ? choice.palette.highlightedText : choice.palette.text
                    elide: Text.ElideRight
                    verticalAlignment: Text.AlignVCenter
                }
                onTriggered: chip.chosen(modelData.value)
            }
            onObjectAdded: (index, object) => menu.insertItem(index, object)
            onObjectRemoved: (index, object) => menu.removeItem(object)
        }
    }
}
