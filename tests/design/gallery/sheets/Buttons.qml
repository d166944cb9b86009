import QtQuick
import QtQuick.Layouts
import Korvani.Design

GrainBackground {
    GridLayout {
        anchors.fill: parent
        anchors.margins: 28
        columns: 2
        columnSpacing: 40
        rowSpacing: 22

        MonoLabel { text: "Primary, fill" }
        PrimaryButton { text: "Start presenting"; Layout.fillWidth: true }
        MonoLabel { text: "Primary, big" }
        PrimaryButton { text: "Start presenting"; big: true; fill: false }
        MonoLabel { text: "Primary, pressed · disabled" }
        RowLayout {
            spacing: 24
            PrimaryButton { text: "Pressed"; fill: false; down: true }
            PrimaryButton { text: "Disabled"; fill: false; enabled: false }
        }
        MonoLabel { text: "Ghost · pressed · fill" }
        RowLayout {
            spacing: 16
            GhostButton { text: "Open Settings" }
            GhostButton { text: "Pressed"; down: true }
            GhostButton { text: "Fill"; fill: true }
        }
        MonoLabel { text: "Link · pressed" }
        RowLayout {
            spacing: 16
            LinkButton { text: "Read the privacy statement" }
            LinkButton { text: "Pressed"; down: true }
        }
        Item { Layout.fillHeight: true }
    }
}
