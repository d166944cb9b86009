#include "core/slides/SlideController.h"

#include <QCoreApplication>
#include <QPointer>

const QString SlideController::keynote = QStringLiteral("com.apple.iWork.Keynote");
const QString SlideController::powerpoint = QStringLiteral("com.microsoft.Powerpoint");

namespace {

const QString appInFront = QStringLiteral("the app in front");
const QString viaKeyPress = QStringLiteral("key press");

QString automationProblem(const QString &name)
{
    return QStringLiteral("Allow Korvani to control ") + name
        + QStringLiteral(" in System Settings › Privacy & Security › Automation for direct control. Using key "
                         "presses meanwhile.");
}

} // namespace

PostedKey keyFor(NavCommand cmd, NextKey nextKey)
{
    if (cmd == NavCommand::prev)
        return nextKey == NextKey::pageDown ? PostedKey::pageUp : PostedKey::left;
    switch (nextKey) {
    case NextKey::space: return PostedKey::space;
    case NextKey::pageDown: return PostedKey::pageDown;
    case NextKey::arrowRight: break;
    }
    return PostedKey::right;
}

SlideController::SlideController(Services services)
    : m_services(std::move(services)), m_scripts(std::make_unique<SlideScripts>(std::move(m_services.scripts)))
{
    Q_ASSERT(m_services.workspace && m_services.keys && m_services.timers);
    if (!m_services.onScriptQueue) {
        m_scriptQueue = std::make_unique<ThreadQueue>(QStringLiteral("app.korvani.applescript"));
        m_services.onScriptQueue = [queue = m_scriptQueue.get()](std::function<void()> work) {
            queue->post(std::move(work));
        };
    }
    if (const std::optional<RunningApp> front = m_services.workspace->frontApp(); front && !isThisApp(*front))
        m_lastExternalApp = front;
    m_services.workspace->setActivationHandler([this](const RunningApp &app) { activated(app); });
}

SlideController::~SlideController()
{
    // The script thread may still use the scripts: stop it first.
    m_scriptQueue.reset();
}

bool SlideController::canPressKeys() const
{
    return m_services.keys->mayPost();
}

std::optional<RunningApp> SlideController::target() const
{
    if (std::optional<RunningApp> front = m_services.workspace->frontApp(); front && !isThisApp(*front))
        return front;
    if (m_lastExternalApp && !m_services.workspace->isTerminated(*m_lastExternalApp))
        return m_lastExternalApp;
    return std::nullopt;
}

void SlideController::perform(NavCommand cmd, const KorvaniSettings &settings,
                              std::function<void(NavResult)> completion)
{
    const std::optional<RunningApp> app = target();
    const QString name = app && app->name && !app->name->isEmpty() ? *app->name : appInFront;
    const std::optional<QString> bundleID = app ? app->identifier : std::nullopt;

    if (settings.controlMode != ControlMode::smart || !bundleID || (*bundleID != keynote && *bundleID != powerpoint)) {
        completion(pressKey(cmd, settings, app, name));
        return;
    }
    runScript(cmd, *bundleID, [=, this, completion = std::move(completion)](ScriptResult result) {
        switch (result) {
        case ScriptResult::done:
            completion(NavResult{true, name, *bundleID == keynote ? QStringLiteral("Keynote control")
                                                                  : QStringLiteral("PowerPoint control"),
                                 std::nullopt});
            return;
        case ScriptResult::denied: {
            NavResult fallback = pressKey(cmd, settings, app, name);
            fallback.problem = automationProblem(name);
            completion(fallback);
            return;
        }
        case ScriptResult::notPlaying:
        case ScriptResult::failed:
            completion(pressKey(cmd, settings, app, name));
            return;
        }
    });
}

NavResult SlideController::pressKey(NavCommand cmd, const KorvaniSettings &settings,
                                    const std::optional<RunningApp> &app, const QString &name)
{
    if (!m_services.keys->mayPost())
        return NavResult{false, name, viaKeyPress,
                         QStringLiteral("Korvani needs permission to press keys. Open Settings › Permissions and "
                                        "allow it under Accessibility.")};
    const PostedKey key = keyFor(cmd, settings.nextKey);
    const std::optional<RunningApp> front = m_services.workspace->frontApp();
    if (front && isThisApp(*front) && app) {
        // Our own window has the focus: hand it to the target first, and give
        // the window manager a moment before the key follows.
        m_services.workspace->activate(*app);
        std::erase_if(m_pendingKeys, [](const std::unique_ptr<Timer> &timer) { return !timer->isActive(); });
        auto timer = m_services.timers->oneShot([keys = m_services.keys.get(), key] { keys->post(key); });
        timer->start(activationDelayMs);
        m_pendingKeys.push_back(std::move(timer));
    } else {
        m_services.keys->post(key);
    }
    return NavResult{true, name, viaKeyPress, std::nullopt};
}

void SlideController::runScript(NavCommand cmd, const QString &bundleID,
                                std::function<void(ScriptResult)> completion)
{
    QPointer<SlideController> self(this);
    SlideScripts *scripts = m_scripts.get();
    m_services.onScriptQueue([=, completion = std::move(completion)] {
        const ScriptResult result = scripts->run(cmd, bundleID);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [=] {
                if (self)
                    completion(result);
            },
            Qt::QueuedConnection);
    });
}

void SlideController::activated(const RunningApp &app)
{
    if (isThisApp(app))
        return;
    m_lastExternalApp = app;
    if (onTargetChange)
        onTargetChange(app);
}
