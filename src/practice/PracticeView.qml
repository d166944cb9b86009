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

    // Practising, and with it the camera, runs only while the page is on
    // screen: a page that is made but hidden stays detached, and so does one
    // whose window is minimised or hidden to the tray.
    property bool made: false
    property bool attached: false
    readonly property bool onScreen: made && visible && Window.visibility !== Window.Hidden
                                     && Window.visibility !== Window.Minimized
    onOnScreenChanged: {
        if (onScreen === attached)
            return
        attached = onScreen
        if (attached)
            model.attach(AppModel, AppModel.practiceTab)
        else
            model.detach()
    }
    Component.onCompleted: made = true
    Component.onDestruction: model.detach()

    // The model switches only when the tab really changes: choosing the tab
    // already shown starts nothing over. A hidden page follows the tab when it
    // is shown again.
    readonly property string followedTab: AppModel.practiceTab
    onFollowedTabChanged: {
        if (attached)
            model.switchTab(followedTab)
    }

    onStartPresenting: PracticeActions.startPresenting(model, AppModel)
}
