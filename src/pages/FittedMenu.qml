import QtQuick
import QtQuick.Controls

// A menu as wide as its widest item, so no title or chord is cut, up to
// `maximumWidth`, past which its items elide.
Menu {
    id: menu
    property real maximumWidth: Infinity
    width: Math.min(maximumWidth, fittedWidth)
    readonly property real fittedWidth: {
        let widest = implicitWidth - leftPadding - rightPadding
        for (let i = 0; i < count; ++i) {
            const entry = itemAt(i)
            if (entry)
                widest = Math.max(widest, entry.implicitWidth)
        }
        return widest + leftPadding + rightPadding
    }
}
