import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Korvani.Design
import Korvani.Pages

// Follows a link for the control it is declared in. When nothing on this
// computer opens the address (no browser or mail program set up), it says so
// under that control, with the address to select or copy.
T.Popup {
    id: notice
    property string link

    // Opens the link; false, with the notice shown, when nothing took it.
    function follow() {
        if (Links.open(link))
            return true
        copy.copied = false
        open()
        return false
    }

    objectName: "linkNotice"
    y: parent ? parent.height + 6 : 0
    width: 360
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    padding: 12
    margins: 8
    closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutside

    contentItem: ColumnLayout {
        spacing: 8
        Text {
            objectName: "linkNoticeText"
            textFormat: Text.PlainText
            text: Links.unopened(notice.link)
            font: Fonts.body(13)
            color: G.ink
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
        RowLayout {
            spacing: 8
            Layout.fillWidth: true
            TextEdit {
                objectName: "linkNoticeAddress"
                textFormat: TextEdit.PlainText
                text: Links.address(notice.link)
                readOnly: true
                selectByMouse: true
                wrapMode: TextEdit.WrapAnywhere
                font: Fonts.mono(12, false)
                color: G.ink
                selectionColor: G.signal
                selectedTextColor: G.onSignal
                Layout.fillWidth: true
            }
            GhostButton {
                id: copy
                property bool copied: false
                objectName: "linkNoticeCopy"
                text: copied ? "Copied" : "Copy"
                Accessible.name: "Copy the address"
                onClicked: {
                    Links.copy(notice.link)
                    copied = true
                }
            }
        }
    }

    background: Rectangle {
        color: G.paper2
        border.width: 1
        border.color: G.ink
    }
}
