import QtQuick
import QtQuick.Layouts
import Korvani.Design
import Korvani.Practice

// One course slide: the step's flag and its decoration or, with `words`,
// its title, pictogram and hint (the finish: "YOU'RE READY", the hint and
// the time), which the deck lays over the hand and the pointer. Everything
// is measured in the deck unit c.
Item {
    id: slide
    required property int n
    required property real c
    property bool words: false
    // The course state and the live hand state (see CourseDeck).
    property var pm
    property var live
    // Whether this slide is the one in view; only then do its decorations
    // animate.
    property bool current: false

    readonly property real w: width
    readonly property real h: height
    readonly property color ink: CourseDeckRules.ink(n)
    readonly property string hint: pm ? CourseDeckRules.hint(pm.hints, n) : ""
    // On the spotlight step the words keep above the hidden message: the
    // pictogram stands beside the title, the hint runs the slide's width
    // under it and the title takes the height left.
    readonly property bool aside: CourseDeckRules.revealsSecret(n)
    readonly property real secretTop: aside ? CourseDeckRules.secretTop(w, h, c) : h

    clip: true

    FlagBackground {
        visible: !slide.words
        anchors.fill: parent
        n: slide.n
    }

    // Decorations, placed by their centres.
    Chevrons {
        visible: !slide.words && (slide.n === 1 || slide.n === 5)
        back: slide.n === 5
        c: slide.c
        running: slide.current && visible
        width: implicitWidth
        height: implicitHeight
        x: slide.w - (slide.n === 5 ? 18 : 16) * slide.c - width / 2
        y: slide.h - 11.5 * slide.c - height / 2
    }
    Repeater {
        model: slide.n === 2 && !slide.words && slide.pm ? slide.pm.targets : []
        delegate: LaserTarget {
            id: target
            required property var modelData
            required property int index
            readonly property bool warm: slide.pm.targetsWarm[index] === true
            c: slide.c
            hit: slide.pm.targetsHit[index] === true
            eye: bullsEye.value
            width: 9 * slide.c
            height: width
            x: modelData.x * slide.w - width / 2
            y: modelData.y * slide.h - height / 2
            scale: warm ? 1.08 : 1
            Behavior on scale { NumberAnimation { duration: 200; easing.type: Easing.OutQuad } }
            SpringValue {
                id: bullsEye
                target: target.hit ? 1 : 0.001
                response: 0.35
                dampingFraction: 0.5
            }
            FrameAnimation {
                running: bullsEye.moving
                onTriggered: bullsEye.advance(frameTime)
            }
        }
    }
    Item {
        visible: slide.n === 3 && !slide.words
        anchors.fill: parent
        Rectangle {
            width: 0.48 * slide.w
            height: 0.72 * slide.h
            anchors.centerIn: parent
            color: "transparent"
            border.width: 1.1 * slide.c
            border.color: G.hex(0xF6F5F1, 0.16)
        }
        SecretText {
            anchors.fill: parent
            c: slide.c
            color: G.hex(0xF6F5F1, 0.16)
        }
    }
    Item {
        visible: slide.n === 4 && !slide.words
        anchors.fill: parent
        Checker {
            width: 0.38 * slide.w
            height: slide.h
            x: 0.81 * slide.w - width / 2
        }
    }
    Item {
        visible: slide.n === 6 && !slide.words
        anchors.fill: parent
        Stripes {
            width: 0.38 * slide.w
            height: slide.h
            x: 0.81 * slide.w - width / 2
            band: 3.4 * slide.c
            // Painted items keep to their own box; a clip here, inside the
            // deck's, leaves the software renderer drawing it unclipped
            // when the slide is out of view.
        }
        PowerBox {
            c: slide.c
            width: implicitWidth
            height: implicitHeight
            x: slide.w - 17.5 * slide.c - width / 2
            y: slide.h / 2 - height / 2
            on: slide.live && !slide.live.enabled ? 0 : 1
            Behavior on on { NumberAnimation { duration: 200; easing.type: Easing.OutQuad } }
        }
    }

    // Step n's pictogram in the ink of its flag, both poses drawn in full:
    // it is the instruction.
    component Pictogram: GlyphView {
        property int step
        property real unit
        property color tint
        spec: CourseDeckRules.glyph(step)
        ink: tint
        signal: G.signal
        faint: tint
        implicitHeight: CourseDeckRules.glyphHeight(step, unit)
        implicitWidth: implicitHeight * CourseDeckRules.glyphWidth(step) / 4.5
    }

    // Steps 1 to 6: title, then the pictogram beside the hint on a plate of
    // the flag's colour.
    ColumnLayout {
        id: words
        visible: slide.words && slide.n !== 7
        x: 6 * slide.c
        y: (slide.aside ? 4 : 9) * slide.c
        width: (slide.aside ? 87 : 54) * slide.c
        spacing: 2.6 * slide.c

        Item {
            Layout.fillWidth: true
            implicitHeight: title.height
            Text {
                id: title
                textFormat: Text.PlainText
                objectName: "title"
                // Above the plate, a unit clear of the hidden message.
                readonly property real room: slide.secretTop - slide.c - words.y - words.spacing
                    - hintLine.height - hintPlate.pad
                width: parent.width - (slide.aside ? besideTitle.width + 1.6 * slide.c : 0)
                height: slide.aside ? Math.max(1, Math.min(implicitHeight, room)) : implicitHeight
                text: CourseDeckRules.title(slide.n).toUpperCase()
                color: slide.ink
                font: Fonts.display(CourseDeckRules.titleSize(slide.n) * slide.c)
                fontSizeMode: slide.aside ? Text.Fit : Text.HorizontalFit
                minimumPixelSize: Math.max(1, CourseDeckRules.titleSize(slide.n) * slide.c / 2)
                maximumLineCount: 1
            }
            Pictogram {
                id: besideTitle
                objectName: slide.aside ? "pictogram" : ""
                step: slide.n
                unit: slide.c
                tint: slide.ink
                visible: slide.aside && spec.length > 0
                width: implicitWidth
                height: implicitHeight
                x: title.contentWidth + 1.6 * slide.c
                y: Math.max(0, (title.contentHeight - height) / 2)
            }
        }
        Item {
            id: hintLine
            implicitWidth: line.implicitWidth
            implicitHeight: line.implicitHeight
            Layout.preferredWidth: line.implicitWidth
            Layout.preferredHeight: line.implicitHeight

            Rectangle {
                id: hintPlate
                objectName: "hintPlate"
                readonly property real pad: slide.c
                x: -pad
                y: -pad
                width: parent.width + 2 * pad
                height: parent.height + 2 * pad
                color: CourseDeckRules.plate(slide.n)
            }
            RowLayout {
                id: line
                anchors.fill: parent
                spacing: 1.6 * slide.c
                Pictogram {
                    objectName: slide.aside ? "" : "pictogram"
                    step: slide.n
                    unit: slide.c
                    tint: slide.ink
                    visible: !slide.aside && spec.length > 0
                    Layout.alignment: Qt.AlignVCenter
                }
                Text {
                    textFormat: Text.PlainText
                    objectName: "hint"
                    text: slide.hint
                    color: slide.ink
                    font: Fonts.body(CourseDeckRules.hintSize(slide.c))
                    wrapMode: Text.Wrap
                    lineHeightMode: Text.FixedHeight
                    lineHeight: font.pixelSize * 1.25 + 2
                    verticalAlignment: Text.AlignVCenter
                    // As wide as its words, so the plate under it is too.
                    Layout.preferredWidth: Math.min(implicitWidth, slide.aside ? words.width - 2 * slide.c
                                                                               : CourseDeckRules.hintWidth(slide.n) * slide.c)
                    Layout.minimumHeight: 4.4 * slide.c
                    Layout.alignment: Qt.AlignVCenter
                }
            }
        }
    }

    // Step 4's ring stands under the hint, bottom left; where the hint
    // reaches down to it (a small deck) beside the hint, as large as the
    // white field leaves. It is drawn with the words, over the hand.
    HoldRing {
        objectName: "holdRing"
        readonly property real pad: hintPlate.pad
        readonly property real plateTop: words.y + hintLine.y - pad
        readonly property real plateBottom: plateTop + hintLine.height + 2 * pad
        readonly property real plateRight: words.x + hintLine.x + hintLine.width + pad
        readonly property bool below: slide.h - 17 * slide.c >= plateBottom + slide.c
        visible: slide.words && slide.n === 4
        width: below ? 11 * slide.c : Math.min(11 * slide.c, 0.62 * slide.w - plateRight - 2 * slide.c)
        height: width
        x: below ? 21.5 * slide.c - width / 2 : plateRight + slide.c
        y: below ? slide.h - 11.5 * slide.c - height / 2 : (plateTop + plateBottom - height) / 2
        c: slide.c
        hold: slide.live ? slide.live.hold : 0
    }

    // Step 7: the finish, on a white card over the stripes.
    Rectangle {
        objectName: "finishPlate"
        visible: slide.words && slide.n === 7
        color: CourseDeckRules.plate(7)
        width: finish.implicitWidth + 6 * slide.c
        height: finish.implicitHeight + 4 * slide.c
        anchors.centerIn: parent

        ColumnLayout {
            id: finish
            anchors.centerIn: parent
            spacing: 2 * slide.c

            Text {
                objectName: "finishTitle"
                textFormat: Text.PlainText
                text: "YOU'RE READY"
                color: G.flagInk
                font: Fonts.display(9.2 * slide.c)
                Layout.alignment: Qt.AlignHCenter
            }
            Text {
                textFormat: Text.PlainText
                objectName: "finishHint"
                text: slide.hint
                color: G.flagInk
                font: Fonts.body(CourseDeckRules.hintSize(slide.c))
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                visible: text.length > 0
                Layout.maximumWidth: 70 * slide.c
                Layout.alignment: Qt.AlignHCenter
            }
            Text {
                textFormat: Text.PlainText
                objectName: "courseTime"
                readonly property var time: slide.pm ? slide.pm.courseTime : undefined
                visible: time !== undefined && time !== null && time !== ""
                text: visible ? time : ""
                color: G.flagNavy
                font: Fonts.display(2.6 * slide.c, false)
                Layout.alignment: Qt.AlignHCenter
            }
        }
    }
}
