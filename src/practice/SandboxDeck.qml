import QtQuick
import Korvani.Design
import Korvani.Overlay
import Korvani.Practice

// The sample deck: four slides sliding on a spring to the model's slide,
// a faint hand, the practice layers, a NEXT / PREVIOUS chip after each
// swipe and a banner while gestures are off. Slides change only here.
Item {
    id: deck
    property var pm
    property var live
    property string laserColor: "#e5322d"
    property bool reduceMotion: false

    readonly property real c: width / 100
    readonly property int slide: pm ? pm.sandboxSlide : 0
    readonly property bool hasNav: pm ? pm.hasNav : false
    // A band along the bottom that every slide leaves free: the chip after
    // a swipe and the aim arrows stand in it, over nothing of the slide.
    readonly property real band: Math.max(chips.count > 0 ? chips.itemAt(0).implicitHeight + 2 * c : 0, 8.8 * c)

    clip: true

    SpringValue {
        id: position
        target: deck.slide
        response: 0.5
        dampingFraction: 0.8
        animated: !deck.reduceMotion
    }
    FrameAnimation {
        running: position.moving
        onTriggered: position.advance(frameTime)
    }

    Row {
        x: -deck.width * position.value
        Repeater {
            model: 4
            delegate: SampleSlide {
                required property int index
                objectName: "sampleSlide" + index
                i: index
                c: deck.c
                bottomRoom: deck.band
                width: deck.width
                height: deck.height
            }
        }
    }

    HandSkeleton {
        anchors.fill: parent
        points: deck.live && deck.live.points ? deck.live.points : []
        bone: G.hex(0x1C1A14, 0.18)
        joint: G.hex(0x1C1A14, 0.2)
        tip: G.hex(0x1C1A14, 0.35)
        boneWidth: Math.max(deck.width / 140, 3)
        tipRadius: 4
        jointRadius: 2
    }

    PracticeLayers {
        anchors.fill: parent
        live: deck.live
        blank: deck.pm ? deck.pm.blank : false
        leftAimFromBottom: deck.band / 2 / deck.c
        rightAimFromBottom: deck.band / 2 / deck.c
        laserColor: deck.laserColor
        reduceMotion: deck.reduceMotion
    }

    // Two chips take turns so that a new one fades in while the last fades
    // out: the parity of the swipe's number picks the chip.
    Repeater {
        id: chips
        model: 2
        delegate: NavChip {
            required property int index
            objectName: "navChip" + index
            readonly property bool current: deck.hasNav && deck.pm.navId % 2 === index
            anchors.horizontalCenter: parent.horizontalCenter
            y: deck.height - (deck.band + height) / 2
            opacity: current ? 1 : 0
            visible: opacity > 0
            Binding on previous {
                when: current
                value: deck.pm.navPrevious
                restoreMode: Binding.RestoreNone
            }
            Behavior on opacity { NumberAnimation { duration: 150; easing.type: Easing.OutQuad } }
        }
    }

    Rectangle {
        objectName: "gesturesOff"
        visible: deck.live ? !deck.live.enabled : false
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 14
        width: banner.implicitWidth + 16
        height: banner.implicitHeight + 10
        radius: 3
        color: G.hex(0x16150F, 0.8)
        Text {
            id: banner
            textFormat: Text.PlainText
            anchors.centerIn: parent
            text: "GESTURES OFF · THREE FINGERS AGAIN TO TURN ON"
            font.pixelSize: 11
            font.weight: Font.DemiBold
            color: G.flagWhite
        }
    }
}
