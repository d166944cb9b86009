import QtQuick
import QtQuick.Layouts
import Korvani.Core
import Korvani.Design
import Korvani.Pages

// The privacy statement: fixed texts in seven ruled sections, ending with
// the contact links. It reads nothing from the model.
PageScaffold {
    id: page
    objectName: "privacyPage"
    eyebrow: "Effective October 28, 2026 · Korvani for Linux 1.0"
    title: "Your video stays yours"
    maxWidth: 860

    // A paragraph of the page: wraps, never cut.
    component Para: Text {
        textFormat: Text.PlainText
        font: Fonts.body(15)
        color: G.ink
        // About 3 points between lines.
        lineHeight: 1.15
        wrapMode: Text.Wrap
        Layout.fillWidth: true
    }

    RuledSection {
        label: "Summary"
        Text {
            textFormat: Text.PlainText
            objectName: "summary"
            text: "Korvani processes your camera's video on this computer only. It does not record, store or send video, images, hand positions or any personal information anywhere. It has no accounts, analytics, advertising or tracking. The developer receives no data from the app."
            font: Fonts.body(19)
            color: G.ink
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
    }
    RuledSection {
        label: "Camera"
        Para {
            text: "Korvani asks for your agreement before it ever turns on the camera; then Linux decides whether your user may open it. While Korvani is on, each video frame is analysed in memory by the hand-tracking model that runs inside Korvani, on this computer, and then discarded. The analysis gives 21 hand-position points per frame, used only to recognise gestures and to draw the laser pointer and spotlight, and then discarded too. They are never saved or transmitted."
        }
        Para {
            text: "The camera runs only while Korvani is on: during a presentation you started, in the Practice Zone, or during the camera test. The green camera light on your computer is on exactly then. " + Chords.cameraOff(AppModel.takenHotKeys)
        }
    }
    RuledSection {
        label: "Other apps"
        Para {
            text: "To change slides, Korvani presses one key (the arrow keys, Space, Page Up or Page Down) in the app in front, which needs an X11 session that allows it. With Smart control on, it asks Keynote or PowerPoint to show the next or previous slide through their own scripting commands; where they are not available, it presses the key instead. It never reads, copies, stores or transmits the contents of your slides, documents, windows or screen."
        }
        Para {
            text: "To put the laser on the right display, Korvani checks the position and size of the presented app's windows. It does not capture the screen."
        }
    }
    RuledSection {
        label: "Network"
        Para {
            text: "Korvani makes no network requests. Hand tracking and the gesture engine run entirely on this computer, so it works offline. Links on Korvani's pages (for example the website or the Chrome Web Store) open in your browser only when you click them."
        }
    }
    RuledSection {
        label: "Stored on this computer"
        Para { text: "• Settings: laser color, slide key, sensitivity, hand swipes, labels, slide-control mode, display and camera choice." }
        Para { text: "• Consent: the version of the disclosure you agreed to and when." }
        Para { text: "• Recents: for each presentation, the app's name, the date, its length and how many gestures you used (up to 8, shown in the sidebar; Settings › Clear recents removes them)." }
        Para { text: "• Two numbers for the one-time rating prompt." }
        Para { text: "Nothing stored leaves your computer or is shared with the developer or anyone else. Deleting the app and its preferences removes all of it." }
    }
    RuledSection {
        label: "Children"
        Para { text: "Korvani collects no personal information from anyone, of any age." }
    }
    RuledSection {
        label: "Contact"
        LinkButton {
            objectName: "privacyEmail"
            text: Links.address("email")
            Accessible.name: text
            onClicked: emailNotice.follow()
            LinkNotice { id: emailNotice; link: "email" }
        }
        LinkButton {
            objectName: "privacyPolicy"
            text: "Read the extension's policy online"
            Accessible.name: text
            onClicked: policyNotice.follow()
            LinkNotice { id: policyNotice; link: "privacy" }
        }
    }
}
