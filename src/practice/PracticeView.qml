import QtQuick
import Korvani.Core
import Korvani.Practice

// The Practice Zone page as the main window and the first-run flow show it.
// It owns the page's practice model for as long as it exists: on screen the
// model attaches (the camera starts for practising), off screen it detaches,
// and every change of the application's tab switches it.
PracticePage {
    id: view
    app: AppModel
    pm: model
    live: model.live
    feed: LivePreview.feed

    PracticeModel {
        id: model
    }

    Component.onCompleted: model.attach(AppModel, AppModel.practiceTab)
    Component.onDestruction: model.detach()

    // The model switches only when the tab really changes: choosing the tab
    // already shown starts nothing over.
    readonly property string followedTab: AppModel.practiceTab
    onFollowedTabChanged: model.switchTab(followedTab)

    onStartPresenting: PracticeActions.startPresenting(model, AppModel)
}
