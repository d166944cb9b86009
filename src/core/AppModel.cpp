/*
 * Holds the state the user interface shows and turns user actions and tracking results into
 * changes of it. Tracker reports are queued to the model's own thread; there, each frame becomes a
 * list of steps that move slides, draw on the overlay or update the live readout. Sessions begin
 * and end in start() and stop(), which switch the tracker's consumers and write the counts and
 * recent sessions. Setters store a value in memory, emit its signal and, for saved records, write
 * it to the store, with failures reported through one shared message that remembers which record
 * caused it.
 */
#include "core/AppModel.h"

#include "core/HotKeys.h"
#include "core/PresentingStep.h"
#include "core/overlay/OverlayController.h"
#include "core/slides/NavResult.h"
#include "core/slides/SlideController.h"
#include "core/store/Store.h"
#include "design/Colors.h"
#include "platform/AppControl.h"
#include "platform/Clock.h"
#include "platform/HandOver.h"
#include "platform/LoginItem.h"
#include "platform/Timer.h"
#include "platform/Timers.h"
#include "platform/WindowList.h"
#include "platform/camera/CameraBackend.h"
#include "tracking/Tracker.h"

#include <QCoreApplication>
#include <QKeySequence>
#include <QPointer>
#include <QQmlEngine>
#include <QUuid>

#include <cmath>
#include <limits>

namespace {

// A plain pointer that owns nothing: setShared() fills it, and the destructor empties it if it
// still points at the dying model.
AppModel *sharedModel = nullptr;

// Whatever is neither authorised nor denied reads as not determined, which start() lets through
// instead of refusing.
AppModel::CameraAuth authOf(CameraAccess access)
{
    switch (access) {
    case CameraAccess::authorized:
        return AppModel::CameraAuth::authorised;
    case CameraAccess::denied:
        return AppModel::CameraAuth::denied;
    case CameraAccess::notDetermined:
        break;
    }
    return AppModel::CameraAuth::notDetermined;
}

// Empty in two cases: no application at all, or one without a name. Callers that need some text
// supply their own fallback.
std::optional<QString> nameOf(const std::optional<RunningApp> &app)
{
    return app ? app->name : std::nullopt;
}

// Frames on their way to the main thread before further frames without
// events are merged (only the newest kept).
constexpr int frameBound = 4;

// A merged frame is lost, which is harmless for a pointer position but would drop a gesture.
// Frames with presenting or practice events are therefore marked when they are offered to the
// hand-over.
bool carriesEvents(const TrackerFrame &frame)
{
    return (frame.present && !frame.present->events.empty()) || (frame.practice && !frame.practice->events.empty());
}

// Stops at the largest int, because adding one more would overflow a signed number, which is
// undefined in C++.
void countGesture(LiveStatus &live)
{
    if (live.events < std::numeric_limits<int>::max())
        ++live.events;
}

const QString noTargetLabel = QStringLiteral("No slideshow to move \u00B7 click into your presentation");

// Rounds to the nearest millisecond instead of cutting off, so 1.4 s gives 1400 even if the
// product lands just below it.
int milliseconds(double seconds)
{
    return int(std::lround(seconds * 1000));
}

QString chordText(QKeyCombination keys)
{
    return QKeySequence(keys).toString(QKeySequence::NativeText);
}

// Where each record that could not be read is kept, in one message.
QString keptText(const std::vector<Store::KeptRecord> &kept)
{
    // Parts are joined with a full stop between them and none at the end, so callers can join the
    // result with further parts in the same way.
    QStringList said;
    for (const Store::KeptRecord &record : kept)
        said << AppModel::keptUnreadable.arg(record.record, record.copy);
    return said.join(QStringLiteral(". "));
}

// What the start found among the records that the user should hear, if
// anything, in one message.
std::optional<QString> recordCheckText(const Store::RecordCheck &check)
{
    // The order is fixed: records kept aside, then those that could not be kept, then links. No
    // findings give an empty optional and not an empty text, so the constructor leaves the message
    // unset.
    QStringList said;
    if (!check.kept.empty())
        said << keptText(check.kept);
    for (const Store::NotKept &record : check.notKept)
        said << AppModel::notKeptAtStart.arg(record.record, record.reason);
    for (const QString &record : check.linked)
        said << AppModel::linkedRecord.arg(record);
    if (said.isEmpty())
        return std::nullopt;
    return said.join(QStringLiteral(". "));
}

} // namespace

const QString AppModel::practisingRefusal = QStringLiteral("Leave the Practice Zone to start presenting.");
const QString AppModel::setupFirst = QStringLiteral("Finish the one-minute setup first.");
const QString AppModel::keyPressWarningEnd = QStringLiteral(" The laser and spotlight work meanwhile.");
// refreshPermissions() looks for these words in the current warning to tell whether it is about
// key presses. A warning worded without them stays up after key access returns.
const QString AppModel::keyWarningMarker = QStringLiteral("press keys");
const QString AppModel::loginItemFailure = QStringLiteral("Linux didn't allow that: ");
const QString AppModel::settingsNotSaved = QStringLiteral("Korvani could not save your settings: ");
const QString AppModel::consentNotSaved = QStringLiteral("Korvani could not save your consent: ");
const QString AppModel::consentNotRemoved = QStringLiteral("Korvani could not remove your consent: ");
const QString AppModel::statsNotSaved = QStringLiteral("Korvani could not save your presentation count: ");
const QString AppModel::recentsNotSaved = QStringLiteral("Korvani could not save your recent presentations: ");
const QString AppModel::practiceNotSaved = QStringLiteral("Korvani could not save your finished practice: ");
// Used when the write itself succeeded, so it replaces the failure prefix in writeProblem() and is
// never joined to it.
const QString AppModel::notFlushed
    = QStringLiteral("Korvani saved the change, but the disk did not confirm it, so a power cut may undo it: ");
const QString AppModel::keptUnreadable = QStringLiteral("Korvani could not read %1 and kept it as %2");
const QString AppModel::notKeptAtStart
    = QStringLiteral("Korvani could not read %1 and will not save over it, because no copy of it could be kept: %2");
const QString AppModel::linkedRecord
    = QStringLiteral("Korvani did not use %1 because it is a symbolic link; Korvani reads and saves only a plain file there");

AppModel::Parts::Parts() = default;
AppModel::Parts::Parts(Parts &&) noexcept = default;
AppModel::Parts &AppModel::Parts::operator=(Parts &&) noexcept = default;
AppModel::Parts::~Parts() = default;

// The order matters: parts are moved in first, because permissions are read from them; records are
// loaded before applySettings() uses them; and the tracker's callbacks are set before anything can
// start a session. Timers, the clock and the time source may be absent, but the tracker, slides,
// camera, login item, overlay and hot keys are used here without a check.
AppModel::AppModel(Parts parts, QObject *parent)
    : QObject(parent),
      m_recentList(RecentSession::staticMetaObject),
      m_cameraList(CameraInfo::staticMetaObject)
{
    // The owned objects, and the permissions as the system has them.
    m_tracker = std::move(parts.tracker);
    m_slides = std::move(parts.slides);
    m_overlay = std::move(parts.overlay);
    m_camera = std::move(parts.camera);
    m_windows = std::move(parts.windows);
    m_loginItem = std::move(parts.loginItem);
    m_app = std::move(parts.app);
    m_hotKeys = std::move(parts.hotKeys);
    m_timers = parts.timers;
    // The two time sources have separate jobs: m_clock measures the gap between chord triggers,
    // while m_now dates a session and gives its length.
    m_clock = parts.clock ? parts.clock : &SteadyClock::shared();
    m_now = parts.now ? std::move(parts.now) : [] { return QDateTime::currentDateTimeUtc(); };
    m_keyAccess = m_slides->keyAccess();
    m_cameraAuth = authOf(m_camera->access());
    m_launchAtLogin = m_loginItem->enabled();

    // The stored records (once the leftovers of cut-short writes are gone
    // and what cannot be read is kept aside), consent (or the demo's unsaved
    // one), the start page and the cameras.
    Store::removeLeftovers();
    const Store::RecordCheck check = Store::checkRecords();
    m_settings = Store::settings();
    m_consent = Store::consent();
    // Fills in only when nothing is stored, and goes to memory alone, so the next start without
    // the demo option finds no consent from it.
    if (!m_consent && parts.demoConsent)
        m_consent = Consent::now();
    // Only a missing consent opens the onboarding here. Whether a present one is still valid is
    // asked by hasConsent() when the camera is wanted.
    m_inOnboarding = !m_consent.has_value();
    if (parts.startPage) {
        // An unknown page name is ignored and the default page stays.
        if (const std::optional<Page> page = pageFromRaw(*parts.startPage))
            m_page = *page;
    }
    m_stats = Store::stats();
    m_recents = Store::recents();
    m_recentList.setRecords(recentsQml());
    m_cameras = Tracker::camerasOf(*m_camera);
    m_cameraList.setRecords(camerasQml());
    // Said on Home and in the tray panel, until the next start of a
    // presentation; a copy made on an earlier start is not said again.
    if (std::optional<QString> found = recordCheckText(check))
        setMessage(*found);

    // The presenting loop's callbacks. Each report becomes one unit of work
    // on the main thread; the tracker dies before this object, so none is
    // posted to a dead one.
    const auto toMain = [this](std::function<void()> work) {
        QMetaObject::invokeMethod(this, std::move(work), Qt::QueuedConnection);
    };
    auto frames = HandOver<TrackerFrame>::make(
            m_tracker->queue(), toMain, [this](const TrackerFrame &frame) { handleFrame(frame); }, frameBound);
    // The lambda holds the hand-over, so it lives as long as the tracker keeps this callback. The
    // second argument marks a frame that must not be merged away.
    m_tracker->setOnFrame([frames](const TrackerFrame &frame) { frames->offer(frame, carriesEvents(frame)); });
    m_tracker->setOnStatus([this](const TrackerStatus &status) {
        QMetaObject::invokeMethod(this, [this, status] { handleStatus(status); }, Qt::QueuedConnection);
    });
    m_tracker->setOnError([this](const TrackerError &error) {
        QMetaObject::invokeMethod(this, [this, error] { handleError(error); }, Qt::QueuedConnection);
    });
    m_tracker->setOnRunning([this](bool on) {
        QMetaObject::invokeMethod(this, [this, on] { handleRunning(on); }, Qt::QueuedConnection);
    });
    m_slides->onTargetChange = [guard = QPointer(this)](const std::optional<RunningApp> &app) {
        if (guard)
            guard->handleTargetChange(app);
    };

    // The stored settings take effect, and the start/stop and pause hot keys
    // are registered.
    applySettings();
    // Set before the keys are registered, so that a chord found taken during registration can
    // already be reported.
    m_hotKeys->onTakenChanged = [this] { emit takenHotKeysChanged(); };
    m_hotKeys->registerDefaultKeys(
            [guard = QPointer(this)] {
                if (guard)
                    guard->chordPressed(Chord::toggle, ChordSource::hotKey);
            },
            [guard = QPointer(this)] {
                if (guard)
                    guard->chordPressed(Chord::pause, ChordSource::hotKey);
            });

    // Camera and screen changes are watched for the life of the model.
    if (parts.watchCameras)
        parts.watchCameras(this, [this] { setCameras(Tracker::camerasOf(*m_camera)); });
    if (parts.watchScreens)
        parts.watchScreens(this, [this] { placeOverlay(); });

    // The permission poll, for the life of the model.
    if (m_timers) {
        // Without a timer source there is no permission poll, no regular overlay placement and no
        // hiding of the window after a start; the rest of the model works without them.
        m_permTimer = m_timers->repeating([this] { refreshPermissions(); });
        m_permTimer->start(permissionIntervalMs);
        // A start that failed or was stopped meanwhile leaves the window as it
        // is, with its message in sight.
        m_hideTimer = m_timers->oneShot([this] {
            if (m_running)
                m_app->hide();
        });
    }
}

AppModel::~AppModel()
{
    if (sharedModel == this)
        sharedModel = nullptr;
    // The timers go first, so that no tick calls into parts that are being taken down.
    m_permTimer.reset();
    m_screenTimer.reset();
    m_slides->onTargetChange = nullptr;
    // The tracker drains its queue as it goes, so no callback runs after this.
    m_tracker->setOnFrame({});
    m_tracker->setOnStatus({});
    m_tracker->setOnError({});
    m_tracker->setOnRunning({});
    // Ended by hand, not left to the order of the members, so the slides and the overlay still
    // exist while the tracker finishes its queue. Work already queued to this object is dropped by
    // Qt when the object goes.
    m_tracker.reset();
}

AppModel *AppModel::shared()
{
    return sharedModel;
}

void AppModel::setShared(AppModel *model)
{
    sharedModel = model;
}

AppModel *AppModel::create(QQmlEngine *, QJSEngine *)
{
    // The QML engine would otherwise own the object this factory returns and delete it at its own
    // end, while C++ code still holds it. Without a shared model the result is null.
    if (sharedModel)
        QJSEngine::setObjectOwnership(sharedModel, QJSEngine::CppOwnership);
    return sharedModel;
}

// ---- fields ----

void AppModel::setSettings(const KorvaniSettings &settings)
{
    // The name of the first differing setting serves as the control a save failure is shown
    // beside. It is worked out before the call, while m_settings still holds the old values.
    storeSettings(settings, KorvaniSettings::firstDifference(m_settings, settings));
}

void AppModel::storeSettings(const KorvaniSettings &settings, const QString &control)
{
    // Compared before the assignment, since afterwards both would be equal and nothing would be
    // saved.
    const bool changed = settings != m_settings;
    m_settings = settings;
    // Emitted for equal settings too, so bound controls read the value again; the disk write and
    // applySettings() are kept for real changes.
    emit settingsChanged();
    if (changed) {
        // Applied also when not stored: it holds for this run, and the user
        // is told it will not outlast it.
        noteWrite(Store::setSettings(m_settings), QStringLiteral("settings"), control, settingsNotSaved);
        applySettings();
    }
}

void AppModel::setPage(Page page)
{
    m_page = page;
    emit pageChanged();
}

void AppModel::setPracticeTab(PracticeTab tab)
{
    m_practiceTab = tab;
    emit practiceTabChanged();
}

bool AppModel::hasConsent() const
{
    return m_consent && m_consent->isValid();
}

RunState AppModel::runState() const
{
    // The pause flag has a meaning only while running, so it is not looked at when the session is
    // off.
    if (!m_running)
        return RunState::off;
    return m_paused ? RunState::paused : RunState::on;
}

void AppModel::setStats(const Stats &stats)
{
    noteWrite(storeStats(stats), QStringLiteral("stats"), QStringLiteral("stats"), statsNotSaved);
}

// Changes memory and disk but reports nothing, handing the result back. stop() needs that to put
// the outcome of two writes in one message, while setStats() reports at once.
Store::WriteResult AppModel::storeStats(const Stats &stats)
{
    m_stats = stats;
    emit statsChanged();
    return Store::setStats(m_stats);
}

void AppModel::setRecents(std::vector<RecentSession> recents)
{
    noteWrite(storeRecents(std::move(recents)), QStringLiteral("recents"), QStringLiteral("recents"), recentsNotSaved);
}

Store::WriteResult AppModel::storeRecents(std::vector<RecentSession> recents)
{
    m_recents = std::move(recents);
    // Built from m_recents, so it follows the assignment, and comes before the signal, so that a
    // handler finds the list and the records in step.
    m_recentList.setRecords(recentsQml());
    emit recentsChanged();
    return Store::setRecents(m_recents);
}

void AppModel::noteSessionWrites(const std::optional<Store::WriteResult> &stats,
                                 const std::optional<Store::WriteResult> &recents)
{
    // An empty argument means that record was not written in this session, which counts as no
    // problem.
    const std::optional<QString> statsProblem = stats ? writeProblem(*stats, statsNotSaved) : std::nullopt;
    const std::optional<QString> recentsProblem = recents ? writeProblem(*recents, recentsNotSaved) : std::nullopt;
    // With one problem at most, the two reports cannot hide each other: if the count failed and
    // the recents were saved, the second call clears only a message tagged "recents", so the one
    // about the count stays.
    if (!statsProblem || !recentsProblem) {
        if (stats)
            noteWrite(*stats, QStringLiteral("stats"), QStringLiteral("stats"), statsNotSaved);
        if (recents)
            noteWrite(*recents, QStringLiteral("recents"), QStringLiteral("recents"), recentsNotSaved);
        return;
    }
    // One message names both, so that the second does not hide the first.
    setMessage(*statsProblem + QStringLiteral(". ") + *recentsProblem, QStringLiteral("recents"),
               QStringLiteral("recents"));
}

void AppModel::setLive(const LiveStatus &live)
{
    // Comparing first keeps bindings quiet when a report brings the same readout again, as can
    // happen many times while the camera runs.
    if (live == m_live)
        return;
    m_live = live;
    emit liveChanged();
}

void AppModel::changeLive(const std::function<void(LiveStatus &)> &change)
{
    // The change is made on a copy, so setLive() can compare old with new and several altered
    // fields give a single signal.
    LiveStatus live = m_live;
    change(live);
    setLive(live);
}

void AppModel::setMessage(std::optional<QString> message, const QString &control, const QString &record)
{
    m_message = std::move(message);
    // The control says where the message is shown, the record which later write may clear it. Both
    // are emptied along with the message, so an old tag cannot match a later write.
    m_messageFor = m_message ? control : QString();
    m_messageRecord = m_message ? record : QString();
    emit messageChanged();
}

// A good write clears only the message its own record left. A camera refusal, for example, carries
// no record and stays in sight when the settings are saved.
void AppModel::noteWrite(const Store::WriteResult &result, const QString &record, const QString &control,
                         const QString &failurePrefix)
{
    if (const std::optional<QString> problem = writeProblem(result, failurePrefix))
        setMessage(*problem, control, record);
    else if (m_message && m_messageRecord == record)
        setMessage(std::nullopt);
}

std::optional<QString> AppModel::writeProblem(const Store::WriteResult &result, const QString &failurePrefix)
{
    QStringList said;
    // Failure comes before a missing flush, and only one of the two is said. A record kept aside
    // is added to either, or stands alone after an otherwise good write.
    if (result.failure)
        said << failurePrefix + *result.failure;
    else if (result.notFlushed)
        said << notFlushed + *result.notFlushed;
    if (result.kept)
        said << keptText({*result.kept});
    if (said.isEmpty())
        return std::nullopt;
    return said.join(QStringLiteral(". "));
}

void AppModel::setWarning(std::optional<QString> warning)
{
    m_warning = std::move(warning);
    emit warningChanged();
}

void AppModel::setRunning(bool running, bool paused)
{
    // runningChanged goes out while m_paused still has its old value. A handler that needs both
    // should listen to runStateChanged, which is emitted once both are set.
    m_running = running;
    emit runningChanged();
    m_paused = paused;
    emit pausedChanged();
    emit runStateChanged();
}

void AppModel::setConsent(std::optional<Consent> consent)
{
    m_consent = std::move(consent);
    emit consentChanged();
}

void AppModel::setInOnboarding(bool on)
{
    m_inOnboarding = on;
    emit inOnboardingChanged();
}

void AppModel::setPracticing(bool on)
{
    m_practicing = on;
    emit practicingChanged();
}

void AppModel::setCameras(std::vector<CameraInfo> cameras)
{
    m_cameras = std::move(cameras);
    m_cameraList.setRecords(camerasQml());
    emit camerasChanged();
}

// ---- for QML ----

QVariant AppModel::consentQml() const
{
    // No consent becomes an invalid variant, which QML sees as undefined.
    return m_consent ? QVariant::fromValue(*m_consent) : QVariant();
}

QVariantList AppModel::recentsQml() const
{
    QVariantList list;
    list.reserve(qsizetype(m_recents.size()));
    for (const RecentSession &session : m_recents)
        list.append(QVariant::fromValue(session));
    return list;
}

QString AppModel::pageName() const
{
    return rawValue(m_page);
}

void AppModel::setPageName(const QString &name)
{
    // A name that matches no page changes nothing and emits nothing.
    if (const std::optional<Page> page = pageFromRaw(name))
        setPage(*page);
}

QString AppModel::practiceTabName() const
{
    return rawValue(m_practiceTab);
}

void AppModel::setPracticeTabName(const QString &name)
{
    if (const std::optional<PracticeTab> tab = practiceTabFromRaw(name))
        setPracticeTab(*tab);
}

QVariantList AppModel::camerasQml() const
{
    QVariantList list;
    list.reserve(qsizetype(m_cameras.size()));
    for (const CameraInfo &camera : m_cameras)
        list.append(QVariant::fromValue(camera));
    return list;
}

QString AppModel::runStateName() const
{
    switch (runState()) {
    case RunState::off:
        return QStringLiteral("off");
    case RunState::on:
        return QStringLiteral("on");
    case RunState::paused:
        return QStringLiteral("paused");
    }
    // Reached only by a value outside the three states; the compiler also needs a return here.
    return QStringLiteral("off");
}

QStringList AppModel::pageNames()
{
    QStringList names;
    for (Page page : allPages)
        names << rawValue(page);
    return names;
}

QStringList AppModel::practiceTabNames()
{
    QStringList names;
    for (PracticeTab tab : allPracticeTabs)
        names << rawValue(tab);
    return names;
}

QString AppModel::pageTitle(const QString &page)
{
    const std::optional<Page> found = pageFromRaw(page);
    return found ? title(*found) : QString();
}

QString AppModel::pageIcon(const QString &page)
{
    const std::optional<Page> found = pageFromRaw(page);
    return found ? icon(*found) : QString();
}

QString AppModel::practiceTabTitle(const QString &tab)
{
    const std::optional<PracticeTab> found = practiceTabFromRaw(tab);
    return found ? title(*found) : QString();
}

// ---- settings and overlay ----

void AppModel::applySettings()
{
    // The camera choice is not passed on here: the tracker gets it through switchCamera() and with
    // each setConsumers() call.
    m_tracker->configure(m_settings.sensitivity, m_settings.swipes);
    m_overlay->state().setLaserColor(colorFromCssHex(m_settings.laserColor));
    m_overlay->state().setHud(m_settings.hud);
    if (m_running)
        placeOverlay();
}

void AppModel::placeOverlay()
{
    // Makes the call harmless from the timer, screen changes and target changes while no session
    // runs, when showing the overlay would be wrong.
    if (!m_running)
        return;
    const std::optional<RunningApp> target = m_slides->target();
    // An application that quit gets no activation to say so: each look at
    // the target also takes it off the readout.
    if (!target)
        forgetTarget();
    // The display setting, the target's process and the window list decide the screen. A missing
    // target or an unknown process is passed as empty.
    m_overlay->show(OverlayController::screen(m_settings.display, target ? target->pid : std::nullopt, *m_windows));
}

// ---- the presenting loop ----

void AppModel::handleFrame(const TrackerFrame &frame)
{
    OverlayState &overlay = m_overlay->state();
    // The flags are gathered before the first step runs, and the frame's steps are chosen from
    // them. Running a step, such as blanking the screen, changes the overlay that the next frame's
    // flags are read from.
    const PresentingFlags flags{m_practicing,       bool(practiceSink), m_running,   m_paused,       overlay.status(),
                                overlay.blank(),    overlay.frozen(),   m_live.shape, m_live.enabled, m_lastLiveAt};
    for (const PresentingStep &step : presentingSteps(frame, flags))
        runStep(step, frame);
}

void AppModel::runStep(const PresentingStep &step, const TrackerFrame &frame)
{
    using Kind = PresentingStep::Kind;
    OverlayState &overlay = m_overlay->state();
    switch (step.kind) {
    case Kind::feedPractice:
        if (practiceSink)
            practiceSink(frame);
        break;
    case Kind::pointer:
        m_overlay->pointer(step.laser, step.spot);
        break;
    case Kind::status:
        overlay.setStatus(step.text);
        break;
    case Kind::countGesture:
        changeLive(countGesture);
        break;
    case Kind::lastEvent:
        changeLive([&](LiveStatus &live) { live.lastEvent = step.text; });
        break;
    case Kind::slideMove:
        // The answer may come after the session or the model has ended, hence the guard. The
        // command is copied because the step belongs to this frame's list, which is gone by then.
        m_slides->perform(step.command, m_settings, [guard = QPointer(this), command = step.command](NavResult result) {
            if (guard)
                guard->slideDone(command, result);
        });
        break;
    case Kind::setBlank:
        overlay.setBlank(step.flag);
        break;
    case Kind::freeze:
        // The step's laser field doubles as the point to freeze.
        overlay.setFrozen(step.laser);
        break;
    case Kind::clearSpot:
        overlay.setSpot(std::nullopt);
        break;
    case Kind::clearPointer:
        overlay.clearPointer();
        break;
    case Kind::keepAnimating:
        m_overlay->keepAnimating();
        break;
    case Kind::label:
        m_overlay->label(step.text, milliseconds(step.seconds));
        break;
    case Kind::refreshLive:
        // Kept even when the readout turns out unchanged: this time goes back into the next
        // frame's flags.
        m_lastLiveAt = step.time;
        changeLive([&](LiveStatus &live) {
            live.shape = step.text;
            live.enabled = step.flag;
        });
        break;
    }
}

void AppModel::handleStatus(const TrackerStatus &status)
{
    changeLive([&](LiveStatus &live) {
        live.fps = status.fps;
        live.detectMs = status.detectMs;
        live.light = status.light;
    });
}

void AppModel::handleError(const TrackerError &error)
{
    // A stall leaves the session running and is only reported; other errors end it.
    if (error.kind() != TrackerError::Kind::stalled && m_running) {
        stop();
        m_overlay->hide();
    }
    // Set last, because stop() may have put up a message about the session's records and the error
    // is the one to be read.
    setMessage(error.message());
}

void AppModel::handleRunning(bool on)
{
    // Follows the tracker's report and not m_running, because practice uses the camera while no
    // session runs.
    m_cameraOn = on;
    emit cameraOnChanged();
}

void AppModel::handleTargetChange(const std::optional<RunningApp> &app)
{
    // A change between sessions needs no note, since start() asks for the target itself.
    if (!m_running)
        return;
    setLive(m_live.withTarget(nameOf(app)));
    placeOverlay();
}

void AppModel::slideDone(NavCommand command, const NavResult &result)
{
    if (result.noTarget) {
        // Nothing moved: no slide change to count or show, and the presenter
        // reads why on the overlay, in the window and in the tray panel.
        m_noTargetWarning = result.problem;
        // The text is also remembered in m_noTargetWarning, so that the next clean slide change
        // can take down this warning and leave others alone.
        setWarning(result.problem);
        forgetTarget();
        m_overlay->label(noTargetLabel, 2400);
        return;
    }
    changeLive([&](LiveStatus &live) {
        live.targetApp = result.app;
        live.via = result.via;
        // An answer that arrives after stop() still updates the target and the route, but no
        // longer adds to the count of a session already recorded.
        if (m_running)
            countGesture(live);
    });
    if (m_running)
        m_overlay->flashNav(command);
    // A problem does not mean the slide stayed: with ok set it moved and the warning only adds
    // something, so the label tells the two apart.
    if (result.problem) {
        setWarning(result.problem);
        m_overlay->label(result.ok ? QStringLiteral("Slide changed") : QStringLiteral("Allow key presses in Settings"),
                         2400);
    } else {
        dropNoTargetWarning();
    }
}

void AppModel::forgetTarget()
{
    // Returning early matters because placeOverlay() comes here on each tick without a target: the
    // name saved the first time stays as it was.
    if (!m_live.targetApp)
        return;
    // The session's record still names the last application that got slides.
    if (m_sessionApp)
        m_sessionApp->name = *m_live.targetApp;
    setLive(m_live.withTarget(std::nullopt));
}

void AppModel::dropNoTargetWarning()
{
    // The first test is needed because two empty optionals compare equal.
    if (m_warning && m_warning == m_noTargetWarning)
        setWarning(std::nullopt);
}

// ---- sessions ----

void AppModel::start()
{
    // Expects no session to be running, which toggle() checks. Each refusal below returns before
    // setRunning(), so no camera consumer, overlay or session record is left behind by a start
    // that did not happen.
    setMessage(std::nullopt);
    if (!hasConsent()) {
        // Said beside the consent button, where the window now opens: a hot
        // key pressed during the first run must not just do nothing.
        setMessage(setupFirst, QStringLiteral("consent"));
        setInOnboarding(true);
        if (openMainWindow)
            openMainWindow();
        m_app->activate();
        return;
    }
    // An undecided permission is not refused here; only a clear no is.
    if (m_cameraAuth == CameraAuth::denied || m_cameraAuth == CameraAuth::restricted) {
        setMessage(TrackerError::denied().message());
        return;
    }
    if (const std::optional<TrackerError> &error = m_tracker->cannotTrack()) {
        setMessage(error->message());
        return;
    }
    if (m_practicing) {
        setMessage(practisingRefusal);
        return;
    }
    // The Practice Zone's page is left unpractised only while its window is
    // minimised or hidden; showing it again would end the talk, so the window
    // comes back on Home.
    if (m_page == Page::practice)
        setPage(Page::home);
    // Asking for key posting has no answer to wait for here: XTEST is there
    // or it is not.
    if (!m_slides->canPressKeys())
        setWarning(SlideController::noKeysReason(m_slides->keyAccess()) + keyPressWarningEnd);

    // Comes before placeOverlay(), which does nothing while m_running is false. The fresh readout
    // below then resets the gesture count to zero before the tracker is told to present.
    setRunning(true, false);
    const std::optional<RunningApp> target = m_slides->target();
    LiveStatus live;
    live.targetApp = nameOf(target);
    setLive(live);
    m_sessionStart = m_now();
    // "Presentation" stands in when there is no target or it has no name, so the recent session
    // has a title in any case.
    m_sessionApp = SessionApp{nameOf(target).value_or(QStringLiteral("Presentation")),
                              target ? target->identifier : std::nullopt};
    // The first argument is for presenting and the second for practice. Each caller sets its own
    // and passes an empty value for the others.
    m_tracker->setConsumers(true, std::nullopt, std::nullopt, m_settings.cameraID);
    placeOverlay();
    m_overlay->label(QStringLiteral("Korvani on"), 1400);
    if (m_timers) {
        // Repeated because a presentation can move to another screen, or its application quit,
        // without a signal reaching the model. stop() drops the timer.
        m_screenTimer = m_timers->repeating([this] { placeOverlay(); });
        m_screenTimer->start(screenIntervalMs);
    }
    // Hides only a window that is in front when the session starts; the timer then checks again
    // that the session is still running.
    if (m_settings.hideOnStart && m_app->isActive() && m_hideTimer)
        m_hideTimer->start(hideOnStartMs);
}

void AppModel::stop()
{
    if (!m_running)
        return;
    // Read once at the start, so both thresholds below and the saved record use the same number.
    const int gestures = m_live.events;
    std::optional<Store::WriteResult> counted;
    std::optional<Store::WriteResult> recorded;
    // Five gestures make a session count as a good one, while a single gesture is enough for the
    // recent list. With 3 gestures the session is listed but not counted; with 0 it leaves no
    // trace.
    if (gestures > 4) {
        Stats stats = m_stats;
        stats.countGoodSession();
        counted = storeStats(stats);
    }
    if (m_sessionStart && m_sessionApp && gestures >= 1) {
        RecentSession session;
        session.id = QUuid::createUuid();
        // The current target wins; if it has quit, forgetTarget() has left its name in
        // m_sessionApp.
        session.app = m_live.targetApp.value_or(m_sessionApp->name);
        session.bundleID = m_sessionApp->bundleID;
        session.startedAt = *m_sessionStart;
        // Milliseconds to seconds with the fraction kept: 90500 ms gives 90.5.
        session.duration = double(m_sessionStart->msecsTo(m_now())) / 1000.0;
        session.gestures = gestures;
        std::vector<RecentSession> recents = m_recents;
        // Newest first. The list is changed as a copy and handed over whole, so memory, the QML
        // list and the file are replaced together.
        recents.insert(recents.begin(), session);
        recorded = storeRecents(std::move(recents));
    }
    noteSessionWrites(counted, recorded);
    // Comes before the overlay is hidden, so that a later placeOverlay() returns early and does
    // not bring it back.
    setRunning(false, false);
    dropNoTargetWarning();
    m_tracker->setConsumers(false, std::nullopt, std::nullopt, m_settings.cameraID);
    // A session stopped while paused would otherwise leave the tracker paused for the next session
    // or for practice.
    m_tracker->setPaused(false);
    m_overlay->hide();
    m_screenTimer.reset();
    m_sessionStart.reset();
}

void AppModel::toggle()
{
    if (m_running)
        stop();
    else
        start();
}

void AppModel::togglePause()
{
    if (!m_running)
        return;
    // Flips the flag first; the lines below read m_paused as the new state.
    setRunning(true, !m_paused);
    m_tracker->setPaused(m_paused);
    // Takes the laser or spotlight off the screen, since a pointer drawn before the pause would
    // have nothing to move or remove it.
    m_overlay->state().clearPointer();
    m_overlay->state().setStatus(QStringLiteral("idle"));
    if (m_paused)
        m_overlay->label(QStringLiteral("Gestures paused · %1 to resume").arg(chordText(HotKeys::pauseKeys)), 3000);
    else
        m_overlay->label(QStringLiteral("Gestures on"), 1400);
}

void AppModel::beginPractice()
{
    // The camera opens only with the user's consent, whoever asks for it.
    if (!hasConsent())
        return;
    // Practice and presenting exclude each other: this side ends the session, whereas start()
    // refuses while practice is on.
    if (m_running)
        stop();
    setPracticing(true);
    m_tracker->setConsumers(std::nullopt, true, std::nullopt, m_settings.cameraID);
}

void AppModel::endPractice()
{
    setPracticing(false);
    m_tracker->setConsumers(std::nullopt, false, std::nullopt, m_settings.cameraID);
}

void AppModel::switchCamera(const QString &cameraID)
{
    // QML passes a plain string, so an empty one stands for no chosen camera.
    switchCamera(cameraID.isEmpty() ? std::nullopt : std::optional<QString>(cameraID));
}

void AppModel::switchCamera(const std::optional<QString> &cameraID)
{
    KorvaniSettings changed = m_settings;
    changed.cameraID = cameraID;
    storeSettings(changed, QStringLiteral("cameraID"));
    // Needed beside the save, because applySettings() does not tell the tracker about the camera.
    m_tracker->switchCamera(cameraID);
}

void AppModel::answerReview()
{
    // The record is written whole, so the other counts are copied along with the new flag.
    Stats changed = m_stats;
    changed.reviewDone = true;
    setStats(changed);
}

void AppModel::clearRecents()
{
    setRecents({});
}

void AppModel::resetSettings()
{
    // With the defaults already in place nothing is written, but the signal still goes out. A
    // failure is shown beside the reset control, not beside a single setting.
    storeSettings(KorvaniSettings(), QStringLiteral("resetSettings"));
}

// ---- permissions, consent, login item ----

void AppModel::refreshPermissions()
{
    // Runs on a timer, so each value is compared with the last known one and a signal goes out
    // only for a difference.
    const KeyAccess keys = m_slides->keyAccess();
    if (keys != m_keyAccess) {
        m_keyAccess = keys;
        emit canPressKeysChanged();
        // Takes down the key warning once keys work again, and leaves unrelated warnings standing.
        if (canPressKeys() && m_warning && m_warning->contains(keyWarningMarker))
            setWarning(std::nullopt);
    }
    const CameraAuth auth = authOf(m_camera->access());
    if (auth != m_cameraAuth) {
        m_cameraAuth = auth;
        emit cameraAuthChanged();
    }
    const bool login = m_loginItem->enabled();
    if (login != m_launchAtLogin) {
        m_launchAtLogin = login;
        emit launchAtLoginChanged();
    }
    // A hot key another program held may be free by now.
    m_hotKeys->retry();
}

QString AppModel::noKeyPresses() const
{
    return SlideController::noKeysReason(m_keyAccess);
}

QStringList AppModel::takenHotKeys() const
{
    QStringList chords;
    // The portable form is the same in every language, unlike the native one used in overlay
    // labels.
    for (const QKeyCombination keys : m_hotKeys->taken())
        chords.append(QKeySequence(keys).toString(QKeySequence::PortableText));
    return chords;
}

void AppModel::requestCamera()
{
    // The answer may come on any thread; the model is touched on its own.
    m_camera->requestAccess([guard = QPointer(this)](bool) {
        // Goes through the application object because the guard may be tested only on the main
        // thread: elsewhere the model could be destroyed between the test and the call. The answer
        // itself is ignored, and the permission is read afresh.
        QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [guard] {
                    if (guard)
                        guard->refreshPermissions();
                },
                Qt::QueuedConnection);
    });
}

void AppModel::requestKeys()
{
    // Nothing to ask on X11: keys can be posted exactly when XTEST is there.
    if (!m_slides->canPressKeys())
        openPrivacy(QStringLiteral("Privacy_Accessibility"));
    refreshPermissions();
}

void AppModel::openPrivacy(const QString &) { }

QString AppModel::privacyNotice(const QString &anchor) const
{
    // An anchor not listed here gives an empty text.
    if (anchor == QStringLiteral("Privacy_Camera"))
        return TrackerError::denied().message();
    if (anchor == QStringLiteral("Privacy_Accessibility"))
        return canPressKeys() ? QStringLiteral("Korvani can press keys here; nothing to allow.") : noKeyPresses();
    // No slideshow here takes scripted commands, so slides always move by key.
    if (anchor == QStringLiteral("Privacy_Automation"))
        return QStringLiteral("Korvani changes slides here by key press; nothing to allow.");
    return {};
}

void AppModel::setLaunchAtLogin(bool on)
{
    const QString control = QStringLiteral("launchAtLogin");
    // Only a refusal by the system gets the prefix that blames it; other reasons are shown as they
    // stand. Success clears only a message this switch left.
    if (const std::optional<LoginItem::Refusal> refusal = m_loginItem->setEnabled(on))
        setMessage(refusal->by == LoginItem::Refusal::By::system ? loginItemFailure + refusal->reason
                                                                 : refusal->reason,
                   control, control);
    else if (m_message && m_messageRecord == control)
        setMessage(std::nullopt);
    // Still the old value after setEnabled(), because only refreshPermissions() updates the field.
    // That call emits for a real change and the test below for an unchanged one, so exactly one
    // signal goes out.
    const bool before = m_launchAtLogin;
    refreshPermissions();
    // A switch the user flipped shows what it asked for until the model
    // speaks again: an unchanged status is published too, so it reads it.
    if (m_launchAtLogin == before)
        emit launchAtLoginChanged();
}

void AppModel::giveConsent()
{
    const Consent consent = Consent::now();
    // Written before memory changes, the reverse of the settings, because a consent counts only
    // once it is stored.
    const Store::WriteResult stored = Store::setConsent(consent);
    noteWrite(stored, QStringLiteral("consent"), QStringLiteral("consent"), consentNotSaved);
    // A consent the file does not hold is not given; one it holds is, also
    // when a power cut may still undo it, so memory says what the disk says.
    if (stored) {
        setConsent(consent);
        // start() set this message without a record, so noteWrite() does not clear it.
        if (m_message == setupFirst)
            setMessage(std::nullopt);
    }
}

void AppModel::withdrawConsent()
{
    // The session and practice end first, so the tracker is told to drop both consumers before the
    // consent goes.
    stop();
    if (m_practicing)
        endPractice();
    noteWrite(Store::setConsent(std::nullopt), QStringLiteral("consent"), QStringLiteral("consent"),
              consentNotRemoved);
    // Withdrawn for this run in any case.
    setConsent(std::nullopt);
    setInOnboarding(true);
}

void AppModel::finishOnboarding()
{
    setInOnboarding(false);
    setPage(Page::home);
}

// ---- chords ----

void AppModel::toggleFromMenu()
{
    // The source is passed along because a single key press can reach the model through the menu
    // and through the global hot key.
    chordPressed(Chord::toggle, ChordSource::menu);
}

void AppModel::togglePauseFromMenu()
{
    chordPressed(Chord::pause, ChordSource::menu);
}

void AppModel::chordPressed(Chord chord, ChordSource source)
{
    const double now = m_clock->nowMs();
    // Each chord has its own slot, so a toggle followed quickly by a pause is not taken for one
    // press.
    std::optional<ChordPress> &last = m_lastChord[chord == Chord::toggle ? 0 : 1];
    // Both the source and the time must fit. A hot key at 1000 ms and a menu trigger at 1000 +
    // samePressMs are one press; two hot key triggers that close are two, since one source reports
    // a press once.
    const bool samePress = last && last->source != source && now - last->atMs <= samePressMs;
    if (samePress) {
        // Counted once: the next trigger of either source is a new press.
        last.reset();
        return;
    }
    // Only a press that was acted on is remembered, as the first half of a possible pair.
    last = ChordPress{source, now};
    if (chord == Chord::toggle)
        toggle();
    else
        togglePause();
}
