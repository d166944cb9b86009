import QtQuick
import QtQuick.Controls

// A menu as wide as its widest item, so no title or chord is cut.
Menu {
    id: menu
    width: {
        let widest = implicitWidth - leftPadding - rightPadding
        for (let i = 0; i < count; ++i) {
            const entry = itemAt(i)
            if (entry)
                widest = Math.max(widest, entry.implicitWidth)
        }
        return widest + leftPadding + rightPadding
    }
}
