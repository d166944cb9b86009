import QtQuick
import QtQuick.Layouts
import Korvani.Design

GrainBackground {
    DraftGrid { anchors.fill: parent }
    GrainBackground {
        x: 0; y: 0; width: 200; height: parent.height
        color: G.sidebar
        Rectangle { anchors.right: parent.right; width: 1; height: parent.height; color: G.ruleStrong }
        MonoLabel { x: 16; y: 16; text: "Sidebar grain" }
    }
    ColumnLayout {
        x: 230; y: 24; width: parent.width - 260
        MonoLabel { text: "Paper grain with the draft grid" }
        Rule {}
        Rule { strong: true }
    }
}
