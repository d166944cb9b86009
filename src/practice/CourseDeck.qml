import QtQuick
import Korvani.Design
import Korvani.Practice

// The course stage: the seven flag slides side by side, sliding on a spring
// to the engine's step, with the hand, the practice laser and spotlight,
// the aim arrow, the black screen, the hello gate and the confetti over
// them. Fills the 16:9 box it is given.
Item {
    id: deck
    property var pm
    property var live
    // The stored laser colour text and the reduce-motion flag of the app.
    property string laserColor: "#e5322d"
    property bool reduceMotion: false

    readonly property real c: width / 100
    readonly property int slide: pm ? pm.tut.slide : 1
    readonly property var hand: CourseDeckRules.handStyle(slide, width)

    clip: true

    SpringValue {
        id: position
        target: deck.slide
        response: 0.5
        dampingFraction: 0.78
        animated: !deck.reduceMotion
    }
    FrameAnimation {
        running: position.moving
        onTriggered: position.advance(frameTime)
    }

    // The flags with their decorations; their words stand in a row of
    // their own over the hand and the laser and spotlight (see below).
    Row {
        objectName: "slides"
        x: -deck.width * (position.value - 1)
        Repeater {
            model: CourseDeckRules.steps
            delegate: FlagSlide {
                required property int index
                objectName: "flagSlide" + n
                n: index + 1
                c: deck.c
                pm: deck.pm
                live: deck.live
                current: deck.slide === n
                width: deck.width
                height: deck.height
            }
        }
    }

    HandSkeleton {
        anchors.fill: parent
        points: deck.live && deck.live.points ? deck.live.points : []
        bone: deck.hand.bone
        joint: deck.hand.joint
        tip: deck.hand.tip
        boneWidth: deck.hand.width
        tipRadius: deck.hand.tipRadius
        jointRadius: deck.hand.jointRadius
    }

    PracticeLayers {
        anchors.fill: parent
        live: deck.live
        reveal: CourseDeckRules.revealsSecret(deck.slide) ? deck.c : 0
        blank: deck.pm ? deck.pm.tut.blank : false
        // The slides set title, pictogram and hint at the leading edge
        // around mid-height: the left arrow stands lower, at the height of
        // the chevrons.
        leftAimFromBottom: 11.5
        laserColor: deck.laserColor
        reduceMotion: deck.reduceMotion

        // The steps' words: a hand or a spotlight passing over them never
        // makes them hard to read.
        Row {
            objectName: "slideWords"
            x: -deck.width * (position.value - 1)
            Repeater {
                model: CourseDeckRules.steps
                delegate: FlagSlide {
                    required property int index
                    objectName: "flagWords" + n
                    words: true
                    n: index + 1
                    c: deck.c
                    pm: deck.pm
                    live: deck.live
                    width: deck.width
                    height: deck.height
                }
            }
        }
    }

    HelloGate {
        objectName: "helloGate"
        anchors.fill: parent
        found: deck.pm ? deck.pm.helloFound : false
        sub: deck.pm ? deck.pm.helloSub : ""
        // Where the fade is heading.
        readonly property real shownOpacity: deck.pm && deck.pm.stageStep > 0 ? 0 : 1
        opacity: shownOpacity
        visible: opacity > 0
        Behavior on opacity {
            enabled: !deck.reduceMotion
            NumberAnimation { duration: 450; easing.type: Easing.OutQuad }
        }
    }

    ConfettiLayer {
        id: confetti
        anchors.fill: parent
        trigger: deck.pm ? deck.pm.confetti : 0
        reduceMotion: deck.reduceMotion
    }
    FrameAnimation {
        running: confetti.bursting
        onTriggered: confetti.advance()
    }
}
