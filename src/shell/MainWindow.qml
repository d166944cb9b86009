import QtQuick
import QtQuick.Controls

ApplicationWindow {
    id: window
    objectName: "main"
    title: "Korvani"
    width: 1080
    height: 720
    minimumWidth: 860
    minimumHeight: 600
    visible: true
}
