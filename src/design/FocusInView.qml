import QtQuick

// Scrolls a flickable so that the item the keyboard moves to inside it shows
// whole, with a margin: a Tab to a control below the fold brings it up.
// show() does the same for an item that appears without the focus.
QtObject {
    required property Flickable flickable
    // Room kept between the item and the flickable's edge (its focus frame
    // stands clear of it).
    property real margin: 24
    readonly property Item focused: flickable.Window.activeFocusItem

    onFocusedChanged: show(focused)

    function show(item) {
        const content = flickable.contentItem
        let inside = false
        for (let up = item ? item.parent : null; up && !inside; up = up.parent)
            inside = up === content
        if (!inside)
            return
        const shown = item.mapToItem(content, 0, 0, item.width, item.height)
        let y = flickable.contentY
        if (shown.y + shown.height + margin > y + flickable.height)
            y = shown.y + shown.height + margin - flickable.height
        if (shown.y - margin < y)
            y = shown.y - margin
        flickable.contentY = Math.max(0, Math.min(y, flickable.contentHeight - flickable.height))
    }
}
