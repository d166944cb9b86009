import QtQuick
import Korvani.Core
import Korvani.Design

// Stands in for a page whose view is not built yet.
PageScaffold {
    objectName: "placeholderPage"
    eyebrow: "Korvani"
    title: AppModel.pageTitle(AppModel.page)
    lede: "This page is on its way."
}
