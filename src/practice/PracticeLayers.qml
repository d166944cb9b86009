import QtQuick
import Korvani.Practice

// The three layers both practice decks stack over their slides: the laser
// and spotlight, the aim arrow and the black screen. They take no clicks.
// What a deck puts inside stands over the laser and spotlight and under the
// aim arrow and the black screen.
Item {
    id: layers
    default property alias overPointer: overPointer.data
    property var live
    // The deck unit while the hidden message may be revealed, else 0.
    property real reveal: 0
    property bool blank: false
    // Deck units above the bottom for the left and the right aim arrow; 0:
    // mid-height.
    property real leftAimFromBottom: 0
    property real rightAimFromBottom: 0
    property string laserColor: "#e5322d"
    property bool reduceMotion: false

    readonly property real c: width / 100

    PointerLayer {
        id: pointer
        anchors.fill: parent
        live: layers.live
        laser: layers.live ? layers.live.laser : null
        spot: layers.live ? layers.live.spot : null
        locked: layers.live ? layers.live.locked : null
        reveal: layers.reveal
        laserColor: layers.laserColor
        reduceMotion: layers.reduceMotion
    }
    // Both decks of a page share one motion model: only the deck on show
    // steps it.
    FrameAnimation {
        running: pointer.active && pointer.visible
        onTriggered: pointer.advance()
    }

    Item {
        id: overPointer
        anchors.fill: parent
    }

    AimIndicator {
        id: aim
        objectName: "aim"
        anchors.fill: parent
        aim: layers.live ? layers.live.aim : null
        c: layers.c
        leftFromBottom: layers.leftAimFromBottom
        rightFromBottom: layers.rightAimFromBottom
        kick: kickSpring.value
        SpringValue {
            id: kickSpring
            target: aim.fired ? 1 : 0
            response: 0.25
            dampingFraction: 0.4
            animated: !layers.reduceMotion
        }
        FrameAnimation {
            running: kickSpring.moving
            onTriggered: kickSpring.advance(frameTime)
        }
    }

    Blackout {
        objectName: "blackout"
        anchors.fill: parent
        // Where the fade is heading.
        readonly property real shownOpacity: layers.blank ? 1 : 0
        c: layers.c
        opacity: shownOpacity
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: 300; easing.type: Easing.InOutQuad } }
    }
}
