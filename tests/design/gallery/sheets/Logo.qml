import QtQuick
import QtQuick.Layouts
import Korvani.Design

GrainBackground {
    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 28
        spacing: 24

        RowLayout {
            spacing: 24
            LogoTile {}
            LogoTile { size: 64 }
            LogoTile { size: 128 }
        }
        RowLayout {
            spacing: 12
            LogoTile {}
            Wordmark {}
            Item { width: 40 }
            LogoTile { size: 48 }
            Wordmark { size: 48 }
        }
        Item { Layout.fillHeight: true }
    }
}
