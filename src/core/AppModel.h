#pragma once

// The one application model: state, presenting, practice hand-over,
// permissions and consent. Main thread only.
//
// QML: `import Korvani.Core` and read the singleton `AppModel` (link
// korvani_coreplugin and write Q_IMPORT_QML_PLUGIN(Korvani_CorePlugin) once in
// the program). The instance is owned by C++: the program's composition root
// builds it and hands it to AppModel::setShared() before QML first reads it.
// Texts, pages and tabs reach QML as strings ("settings", "sandbox"), absent
// texts as undefined (message and warning as ""), records as gadgets; change
// one setting by assigning to it (`AppModel.settings.hud = false`), which
// assigns the whole record back.
//
// Tests: fill an AppModel::Parts with fakes (tracker on manual queues,
// slide controller with fake services, overlay and timers on a FakeTime …)
// and construct `AppModel model(std::move(parts))`; hand it reports with
// handleFrame() and its kin. Store::useFolderForTesting() keeps stored records
// out of the user's settings.

#include "core/LiveStatus.h"
#include "core/Page.h"
#include "core/slides/NavCommand.h"
#include "core/PracticeTab.h"
#include "core/RecordListModel.h"
#include "core/store/Consent.h"
#include "core/store/KorvaniSettings.h"
#include "core/store/RecentSession.h"
#include "core/store/Stats.h"
#include "core/store/Store.h"
#include "design/RunState.h"
#include "platform/KeyPoster.h"
#include "tracking/CameraInfo.h"
#include "tracking/TrackerError.h"
#include "tracking/TrackerFrame.h"
#include "tracking/TrackerStatus.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class AppControl;
class CameraBackend;
class Clock;
class HotKeys;
class LoginItem;
class OverlayController;
class QJSEngine;
class QQmlEngine;
class SlideController;
class Timer;
class Timers;
class Tracker;
class WindowList;
struct NavResult;
struct PresentingStep;
struct RunningApp;

class AppModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    Q_PROPERTY(KorvaniSettings settings READ settings WRITE setSettings NOTIFY settingsChanged)
    Q_PROPERTY(QVariant consent READ consentQml NOTIFY consentChanged)
    Q_PROPERTY(Stats stats READ stats NOTIFY statsChanged)
    Q_PROPERTY(QVariantList recents READ recentsQml NOTIFY recentsChanged)
    Q_PROPERTY(QString page READ pageName WRITE setPageName NOTIFY pageChanged)
    Q_PROPERTY(QString practiceTab READ practiceTabName WRITE setPracticeTabName NOTIFY practiceTabChanged)
    Q_PROPERTY(bool running READ running NOTIFY runningChanged)
    Q_PROPERTY(bool paused READ paused NOTIFY pausedChanged)
    Q_PROPERTY(bool cameraOn READ cameraOn NOTIFY cameraOnChanged)
    Q_PROPERTY(LiveStatus live READ live NOTIFY liveChanged)
    Q_PROPERTY(QString message READ messageText NOTIFY messageChanged)
    // What the user did that the message answers, so that the view shows it
    // beside that control: a settings field ("hud", "cameraID" …),
    // "resetSettings", "launchAtLogin", "consent", "stats", "recents" or
    // "practiceDone"; empty for the messages of presenting.
    Q_PROPERTY(QString messageFor READ messageFor NOTIFY messageChanged)
    Q_PROPERTY(QString warning READ warningText NOTIFY warningChanged)
    Q_PROPERTY(QVariantList cameras READ camerasQml NOTIFY camerasChanged)
    Q_PROPERTY(bool canPressKeys READ canPressKeys NOTIFY canPressKeysChanged)
    // Why keys cannot be pressed here; empty when they can.
    Q_PROPERTY(QString noKeyPresses READ noKeyPresses NOTIFY canPressKeysChanged)
    Q_PROPERTY(CameraAuth cameraAuth READ cameraAuth NOTIFY cameraAuthChanged)
    Q_PROPERTY(bool launchAtLogin READ launchAtLogin NOTIFY launchAtLoginChanged)
    // The global hot keys another program holds, in portable form
    // ("Alt+Shift+G"); tried again with each permission refresh.
    Q_PROPERTY(QStringList takenHotKeys READ takenHotKeys NOTIFY takenHotKeysChanged)
    Q_PROPERTY(bool practicing READ practicing NOTIFY practicingChanged)
    Q_PROPERTY(bool inOnboarding READ inOnboarding NOTIFY inOnboardingChanged)

    // Derived.
    Q_PROPERTY(bool hasConsent READ hasConsent NOTIFY consentChanged)
    Q_PROPERTY(QString runState READ runStateName NOTIFY runStateChanged)

    // Lists for views that list them, one role per record field.
    Q_PROPERTY(RecordListModel *recentList READ recentList CONSTANT)
    Q_PROPERTY(RecordListModel *cameraList READ cameraList CONSTANT)

    // The fixed orders of pages and tabs, as raw values.
    Q_PROPERTY(QStringList pages READ pageNames CONSTANT)
    Q_PROPERTY(QStringList practiceTabs READ practiceTabNames CONSTANT)

public:
    // The camera authorisation status; raw values 0 to 3.
    enum class CameraAuth { notDetermined = 0, restricted = 1, denied = 2, authorised = 3 };
    Q_ENUM(CameraAuth)

    // What the model is built from: the shell's composition root hands in the
    // system's, tests hand in fakes. Every object is needed; an empty watch is
    // left out. Everything is made and used on the main thread but
    // the tracker, whose callbacks arrive on its own queue.
    struct Parts
    {
        std::unique_ptr<Tracker> tracker;
        std::unique_ptr<SlideController> slides;
        std::unique_ptr<OverlayController> overlay;
        // Camera access and its request, and the camera list.
        std::shared_ptr<CameraBackend> camera;
        // The windows on screen, for the overlay's screen.
        std::unique_ptr<WindowList> windows;
        std::unique_ptr<LoginItem> loginItem;
        std::unique_ptr<AppControl> app;
        // The permission, screen and hide-on-start timers, and the clock that
        // tells two triggers of one key press apart; not owned.
        Timers *timers = nullptr;
        const Clock *clock = nullptr;
        // The wall clock of a presentation's start and duration.
        std::function<QDateTime()> now;
        // The global hot keys; the model registers start/stop and pause.
        std::unique_ptr<HotKeys> hotKeys;
        // Each calls its handler on the main thread from now on: a camera came
        // or went; the screens changed.
        std::function<void(QObject *context, std::function<void()>)> watchCameras;
        std::function<void(QObject *context, std::function<void()>)> watchScreens;
        // The defaults "KorvaniDemoConsent" and "KorvaniPage".
        bool demoConsent = false;
        std::optional<QString> startPage;

        Parts();
        Parts(Parts &&) noexcept;
        Parts &operator=(Parts &&) noexcept;
        ~Parts();
    };

    static constexpr int permissionIntervalMs = 1500;
    static constexpr int screenIntervalMs = 1500;
    static constexpr int hideOnStartMs = 350;
    // A menu shortcut and the global hot key on the same chord, triggered
    // within this many milliseconds of each other, are one key press.
    static constexpr double samePressMs = 300;
    static const QString practisingRefusal;  // "Leave the Practice Zone to start presenting."
    static const QString setupFirst;         // a start without consent: "Finish the one-minute setup first."
    // After why keys cannot be pressed, in the start warning.
    static const QString keyPressWarningEnd; // " The laser and spotlight work meanwhile."
    static const QString keyWarningMarker;   // "press keys"
    static const QString loginItemFailure;   // prefix of a login item the system refused
    // "Korvani could not save your settings: " and its kin, before the reason.
    static const QString settingsNotSaved;
    static const QString consentNotSaved;
    static const QString consentNotRemoved;
    static const QString statsNotSaved;
    static const QString recentsNotSaved;
    static const QString practiceNotSaved;
    // Before the reason a change that holds may not survive a power cut.
    static const QString notFlushed;
    // "Korvani could not read %1 and kept it as %2": a stored record, and
    // where the file is kept before anything replaces it.
    static const QString keptUnreadable;
    // Said at start of a record that could not be read nor kept (%1), with
    // the reason (%2): every write of it is refused.
    static const QString notKeptAtStart;
    // Said at start of a record (%1) that is a symbolic link, not read.
    static const QString linkedRecord;

    explicit AppModel(Parts parts, QObject *parent = nullptr);
    ~AppModel() override;

    // The instance QML reads; set by the composition root (or a test) before
    // QML first reads it. Not owned.
    static AppModel *shared();
    static void setShared(AppModel *model);
    static AppModel *create(QQmlEngine *, QJSEngine *);

    // Observable fields.
    const KorvaniSettings &settings() const { return m_settings; }
    void setSettings(const KorvaniSettings &settings);
    const std::optional<Consent> &consent() const { return m_consent; }
    const Stats &stats() const { return m_stats; }
    const std::vector<RecentSession> &recents() const { return m_recents; }
    Page page() const { return m_page; }
    void setPage(Page page);
    PracticeTab practiceTab() const { return m_practiceTab; }
    void setPracticeTab(PracticeTab tab);
    bool running() const { return m_running; }
    bool paused() const { return m_paused; }
    bool cameraOn() const { return m_cameraOn; }
    const LiveStatus &live() const { return m_live; }
    const std::optional<QString> &message() const { return m_message; }
    const QString &messageFor() const { return m_messageFor; }
    const std::optional<QString> &warning() const { return m_warning; }
    const std::vector<CameraInfo> &cameras() const { return m_cameras; }
    bool canPressKeys() const { return m_keyAccess == KeyAccess::allowed; }
    QString noKeyPresses() const;
    CameraAuth cameraAuth() const { return m_cameraAuth; }
    bool launchAtLogin() const { return m_launchAtLogin; }
    QStringList takenHotKeys() const;
    bool practicing() const { return m_practicing; }
    bool inOnboarding() const { return m_inOnboarding; }

    bool hasConsent() const;
    RunState runState() const;
    // Frame time of the last refresh of the readout's shape; a frame with
    // events always refreshes it.
    double lastLiveAt() const { return m_lastLiveAt; }

    // Plain fields.
    Tracker &tracker() { return *m_tracker; }
    SlideController &slides() { return *m_slides; }
    OverlayController &overlay() { return *m_overlay; }
    // Installed by the window shell: opens the main window.
    std::function<void()> openMainWindow;
    // Installed by the practice model: gets every frame first while practising.
    std::function<void(const TrackerFrame &)> practiceSink;

    // Sessions.
    Q_INVOKABLE void start();
    Q_INVOKABLE void stop();
    Q_INVOKABLE void toggle();
    Q_INVOKABLE void togglePause();
    Q_INVOKABLE void beginPractice();
    Q_INVOKABLE void endPractice();
    // An empty id is the default camera.
    Q_INVOKABLE void switchCamera(const QString &cameraID);
    void switchCamera(const std::optional<QString> &cameraID);
    Q_INVOKABLE void answerReview();
    Q_INVOKABLE void clearRecents();
    Q_INVOKABLE void resetSettings();

    // Permissions, consent and the login item.
    Q_INVOKABLE void refreshPermissions();
    Q_INVOKABLE void requestCamera();
    Q_INVOKABLE void requestKeys();
    // Linux has no privacy pane to open: this does nothing, and the control
    // shows privacyNotice() instead.
    Q_INVOKABLE static void openPrivacy(const QString &anchor);
    // What a user does about the permission of a privacy anchor
    // ("Privacy_Camera", "Privacy_Accessibility", "Privacy_Automation").
    Q_INVOKABLE QString privacyNotice(const QString &anchor) const;
    Q_INVOKABLE void setLaunchAtLogin(bool on);
    Q_INVOKABLE void giveConsent();
    Q_INVOKABLE void withdrawConsent();
    Q_INVOKABLE void finishOnboarding();

    // Tells the user when a write of the stored record `record` did not reach
    // the disk: `message` becomes `failurePrefix` and the reason, shown beside
    // `control` (or `notFlushed` and the reason when the write holds but may
    // not survive a power cut), followed by where the record was kept when it
    // could not be read; a later good write of the same record takes it back.
    // The practice model reports its flag here too.
    void noteWrite(const Store::WriteResult &result, const QString &record, const QString &control,
                   const QString &failurePrefix);
    // What the user should hear of a write, if anything.
    static std::optional<QString> writeProblem(const Store::WriteResult &result, const QString &failurePrefix);

    // Menu shortcuts on the chords of the global hot keys: when the global key
    // already ran the action for the same press, these do nothing.
    Q_INVOKABLE void toggleFromMenu();
    Q_INVOKABLE void togglePauseFromMenu();

    // Page and tab names for views.
    Q_INVOKABLE static QString pageTitle(const QString &page);
    Q_INVOKABLE static QString pageIcon(const QString &page);
    Q_INVOKABLE static QString practiceTabTitle(const QString &tab);

    // The presenting loop on the main thread, where each report of the
    // tracker is handed (tests hand their own).
    void handleFrame(const TrackerFrame &frame);
    void handleStatus(const TrackerStatus &status);
    void handleError(const TrackerError &error);
    void handleRunning(bool on);

signals:
    void settingsChanged();
    void consentChanged();
    void statsChanged();
    void recentsChanged();
    void pageChanged();
    void practiceTabChanged();
    void runningChanged();
    void pausedChanged();
    void cameraOnChanged();
    void liveChanged();
    void messageChanged();
    void warningChanged();
    void camerasChanged();
    void canPressKeysChanged();
    void cameraAuthChanged();
    void launchAtLoginChanged();
    void takenHotKeysChanged();
    void practicingChanged();
    void inOnboardingChanged();
    void runStateChanged();

private:
    // For QML.
    QVariant consentQml() const;
    QVariantList recentsQml() const;
    QString pageName() const;
    void setPageName(const QString &name);
    QString practiceTabName() const;
    void setPracticeTabName(const QString &name);
    QString messageText() const { return m_message.value_or(QString()); }
    QString warningText() const { return m_warning.value_or(QString()); }
    QVariantList camerasQml() const;
    QString runStateName() const;
    RecordListModel *recentList() { return &m_recentList; }
    RecordListModel *cameraList() { return &m_cameraList; }
    static QStringList pageNames();
    static QStringList practiceTabNames();

    void applySettings();
    void placeOverlay();

    void handleTargetChange(const std::optional<RunningApp> &app);
    void slideDone(NavCommand command, const NavResult &result);
    // The target is gone: the readout names no application.
    void forgetTarget();
    // Takes back the warning that no slideshow could be moved, if it is the
    // one shown.
    void dropNoTargetWarning();
    void runStep(const PresentingStep &step, const TrackerFrame &frame);

    // One action of a chord that has both a global hot key and a menu
    // shortcut; runs it unless the other source just ran it.
    enum class Chord { toggle, pause };
    enum class ChordSource { hotKey, menu };
    void chordPressed(Chord chord, ChordSource source);

    void setStats(const Stats &stats);
    void setRecents(std::vector<RecentSession> recents);
    // Publish and store without telling the user.
    Store::WriteResult storeStats(const Stats &stats);
    Store::WriteResult storeRecents(std::vector<RecentSession> recents);
    void noteSessionWrites(const std::optional<Store::WriteResult> &stats,
                           const std::optional<Store::WriteResult> &recents);
    // Publishes the readout when it changed; `change` edits a copy of it.
    void setLive(const LiveStatus &live);
    void changeLive(const std::function<void(LiveStatus &)> &change);
    // `control` and `record`: what the message answers (see messageFor) and
    // which stored record failed, if any.
    void setMessage(std::optional<QString> message, const QString &control = {}, const QString &record = {});
    void storeSettings(const KorvaniSettings &settings, const QString &control);
    void setWarning(std::optional<QString> warning);
    void setRunning(bool running, bool paused);
    void setConsent(std::optional<Consent> consent);
    void setInOnboarding(bool on);
    void setPracticing(bool on);
    void setCameras(std::vector<CameraInfo> cameras);

    std::unique_ptr<Tracker> m_tracker;
    std::unique_ptr<SlideController> m_slides;
    std::unique_ptr<OverlayController> m_overlay;
    std::shared_ptr<CameraBackend> m_camera;
    std::unique_ptr<WindowList> m_windows;
    std::unique_ptr<LoginItem> m_loginItem;
    std::unique_ptr<AppControl> m_app;
    std::unique_ptr<HotKeys> m_hotKeys;
    Timers *m_timers = nullptr;
    const Clock *m_clock = nullptr;
    std::function<QDateTime()> m_now;

    KorvaniSettings m_settings;
    std::optional<Consent> m_consent;
    Stats m_stats;
    std::vector<RecentSession> m_recents;
    Page m_page = Page::home;
    PracticeTab m_practiceTab = PracticeTab::course;
    bool m_running = false;
    bool m_paused = false;
    bool m_cameraOn = false;
    LiveStatus m_live;
    std::optional<QString> m_message;
    QString m_messageFor;
    QString m_messageRecord;
    std::optional<QString> m_warning;
    std::optional<QString> m_noTargetWarning; // the last one shown
    std::vector<CameraInfo> m_cameras;
    KeyAccess m_keyAccess = KeyAccess::noX11Session;
    CameraAuth m_cameraAuth = CameraAuth::notDetermined;
    bool m_launchAtLogin = false;
    bool m_practicing = false;
    bool m_inOnboarding = false;

    std::optional<QDateTime> m_sessionStart;
    struct SessionApp
    {
        QString name;
        std::optional<QString> bundleID;
    };
    std::optional<SessionApp> m_sessionApp;
    double m_lastLiveAt = 0;
    std::unique_ptr<Timer> m_screenTimer;
    std::unique_ptr<Timer> m_permTimer;
    std::unique_ptr<Timer> m_hideTimer;
    struct ChordPress
    {
        ChordSource source;
        double atMs;
    };
    std::optional<ChordPress> m_lastChord[2];

    RecordListModel m_recentList;
    RecordListModel m_cameraList;
};
