import QtQuick
import QtQuick.Layouts
import Korvani.Core
import Korvani.Design

// Stands in for the first-run flow until it is built: one step that gives
// consent and ends the flow.
PageScaffold {
    objectName: "onboardingPlaceholder"
    eyebrow: "Welcome"
    title: "Korvani"
    lede: "Korvani reads your camera on this computer only. Frames are turned into 21 hand points and thrown away; nothing leaves this computer."

    PrimaryButton {
        objectName: "onboardingContinue"
        text: "Agree and continue"
        fill: false
        Accessible.name: text
        Layout.topMargin: 24
        onClicked: {
            AppModel.giveConsent()
            AppModel.finishOnboarding()
        }
    }
}
