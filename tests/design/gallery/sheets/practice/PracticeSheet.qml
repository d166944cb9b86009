import QtQuick
import Korvani.Practice

// The Practice Zone page on stand-in models, set up for one scenario: a tab
// and, on the course, a slide. Context: sheetTab, sheetSlide, sheetGreeted,
// handPoints, and the real models' texts: sheetHints (the engine's hint per
// slide), sheetHelloSub, sheetCoach, sheetFinish.
PracticePage {
    id: sheet
    reduceMotion: true

    readonly property int n: sheetSlide

    app: QtObject {
        property string practiceTab: sheetTab
        property string message: sheetTab === "check" ? "Camera in use by another app." : ""
        property bool cameraOn: false
        property var settings: ({ laserColor: "#e5322d" })
        property var live: ({ fps: 28, detectMs: 14, light: sheetTab === "check" ? "dark" : "ok" })
    }

    pm: QtObject {
        property var tut: ({ slide: sheet.n, blank: false })
        property bool greeted: sheetGreeted
        property int stageStep: greeted ? tut.slide : 0
        property bool helloFound: false
        property string helloSub: sheetHelloSub
        property var hints: sheetHints
        property var targets: [Qt.point(0.8, 0.3), Qt.point(0.66, 0.58), Qt.point(0.86, 0.78)]
        property var targetsHit: [true, false, false]
        property var targetsWarm: [false, true, false]
        property var doneFlags: sheet.n >= 4 ? [1, 2] : []
        property string coach: sheet.n === 2 ? sheetCoach : ""
        property int confetti: 0
        property bool finished: sheet.n === 7
        property var courseTime: sheet.n === 7 ? sheetFinish : undefined
        property int sandboxSlide: 1
        property bool blank: false
        property int sandboxCount: 4
        property bool hasNav: true
        property int navId: 1
        property bool navPrevious: false
        property string distance: "Good"
        function restartCourse() { }
        function skip() { }
    }

    live: QtObject {
        property var points: handPoints
        property string shape: "point"
        property bool enabled: sheet.n !== 6
        property real hold: sheet.n === 4 ? 0.6 : 0
        property var laser: sheet.n === 2 || sheetTab === "sandbox" ? Qt.point(0.63, 0.55) : null
        property var spot: sheet.n === 3 && sheetTab === "course" ? Qt.point(0.7, 0.74) : null
        property var locked: null
        property var aim: sheet.n === 1 ? ({ dir: 1, progress: 0.6, fired: false })
                        : sheet.n === 5 ? ({ dir: -1, progress: 0.35, fired: false }) : null
    }
}
