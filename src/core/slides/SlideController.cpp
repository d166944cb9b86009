#include "core/slides/SlideController.h"

#include "platform/IsolatedName.h"

#include <QCoreApplication>
#include <QPointer>

const QString SlideController::keynote = QStringLiteral("com.apple.iWork.Keynote");
const QString SlideController::powerpoint = QStringLiteral("com.microsoft.Powerpoint");

namespace {

const QString appInFront = QStringLiteral("the app in front");
const QString viaKeyPress = QStringLiteral("key press");

QString displayName(const std::optional<RunningApp> &app)
{
    return app && app->name && !app->name->isEmpty() ? *app->name : appInFront;
}

QString automationProblem(const QString &name)
{
    return QStringLiteral("Korvani may not control ") + isolatedName(name)
        + QStringLiteral(" directly here. Using key presses meanwhile.");
}

// A key with no other application to go to would land in whatever has the
// focus, which may be a control of our own (a settings slider).
const QString noTargetProblem = QStringLiteral("No slideshow to move: click into your presentation, then go on.");

QString notInFrontProblem(const QString &name)
{
    return isolatedName(name) + QStringLiteral(" did not come to the front, so no key was pressed. Click into it once, then go on.");
}

QString focusLostProblem(const QString &name)
{
    return isolatedName(name) + QStringLiteral(" lost the focus as the key was pressed, so the slide may not have moved. Click into "
                                 "it once, then go on.");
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
    m_services.workspace->setDescriptionHandler([this] { describedAgain(); });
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

KeyAccess SlideController::keyAccess() const
{
    return m_services.keys->access();
}

QString SlideController::noKeysReason(KeyAccess access)
{
    switch (access) {
    case KeyAccess::allowed: return {};
    case KeyAccess::noXTest:
        return QStringLiteral("Korvani cannot press keys here: this X11 session has no XTEST extension.");
    case KeyAccess::noX11Session:
        return QStringLiteral("Korvani can press keys only in an X11 session (XTEST is missing here).");
    }
    return {};
}

std::optional<RunningApp> SlideController::target() const
{
    if (std::optional<RunningApp> front = m_services.workspace->frontApp(); front && !isThisApp(*front))
        return front;
    // Described again: a name read when the application first came forward
    // may have been only its window's class.
    if (m_lastExternalApp && !m_services.workspace->isTerminated(*m_lastExternalApp))
        return m_services.workspace->described(*m_lastExternalApp);
    return std::nullopt;
}

void SlideController::perform(NavCommand cmd, const KorvaniSettings &settings,
                              std::function<void(NavResult)> completion)
{
    const std::optional<RunningApp> app = target();
    const std::optional<QString> bundleID = app ? app->identifier : std::nullopt;

    if (settings.controlMode != ControlMode::smart || !bundleID || (*bundleID != keynote && *bundleID != powerpoint)) {
        pressKey(cmd, settings, app, displayName(app), std::move(completion));
        return;
    }
    runScript(cmd, *bundleID, [=, this, completion = std::move(completion)](ScriptResult result) mutable {
        const QString nameAtEnd = nameNow(*app);
        switch (result) {
        case ScriptResult::done:
            completion(NavResult{true, nameAtEnd, *bundleID == keynote ? QStringLiteral("Keynote control")
                                                                       : QStringLiteral("PowerPoint control"),
                                 std::nullopt});
            return;
        case ScriptResult::denied:
            pressKey(cmd, settings, app, nameAtEnd,
                     [nameAtEnd, completion = std::move(completion)](NavResult fallback) {
                         fallback.problem = automationProblem(nameAtEnd);
                         completion(fallback);
                     });
            return;
        case ScriptResult::notPlaying:
        case ScriptResult::failed:
            pressKey(cmd, settings, app, nameAtEnd, std::move(completion));
            return;
        }
    });
}

void SlideController::pressKey(NavCommand cmd, const KorvaniSettings &settings, const std::optional<RunningApp> &app,
                               const QString &name, std::function<void(NavResult)> completion)
{
    if (!m_services.keys->mayPost()) {
        completion(NavResult{false, name, viaKeyPress, noKeysReason(m_services.keys->access())});
        return;
    }
    const PostedKey key = keyFor(cmd, settings.nextKey);
    if (!app) {
        completion(NavResult{false, name, viaKeyPress, noTargetProblem, true});
        return;
    }
    if (m_services.workspace->hasKeyboardFocus(*app)) {
        completion(postTo(*app, key, name));
        return;
    }
    // Our own window has the focus, or no window has it for the moment: hand
    // it to the target first, and let the key wait for it.
    m_services.workspace->activate(*app);
    std::erase_if(m_focusWaits, [this](const std::unique_ptr<FocusWait> &wait) {
        return wait->done && wait.get() != m_looking;
    });
    auto wait = std::make_unique<FocusWait>(FocusWait{key, *app, std::move(completion)});
    FocusWait *waiting = wait.get();
    wait->poll = m_services.timers->repeating([this, waiting] { lookForFocus(*waiting); });
    m_focusWaits.push_back(std::move(wait));
    lookForFocus(*waiting);
    if (!waiting->done)
        waiting->poll->start(focusPollMs);
}

void SlideController::lookForFocus(FocusWait &wait)
{
    m_looking = &wait;
    // The focus must hold from one look to the next: a window of ours that was
    // only just shown can take it back right after the window manager gave it
    // away.
    const bool focused = m_services.workspace->hasKeyboardFocus(wait.app);
    if (focused && wait.focusSeen) {
        finish(wait, postTo(wait.app, wait.key, nameNow(wait.app)));
    } else if (!focused && wait.waitedMs >= focusWaitMs && wait.activations >= 2) {
        const QString name = nameNow(wait.app);
        finish(wait, NavResult{false, name, viaKeyPress, notInFrontProblem(name)});
    } else {
        if (!focused && wait.waitedMs >= focusWaitMs) {
            m_services.workspace->activate(wait.app);
            ++wait.activations;
            wait.waitedMs = 0;
        }
        wait.focusSeen = focused;
        wait.waitedMs += focusPollMs;
    }
    m_looking = nullptr;
}

QString SlideController::nameNow(const RunningApp &app) const
{
    return displayName(m_services.workspace->described(app));
}

void SlideController::finish(FocusWait &wait, const NavResult &result)
{
    // Stopped, not destroyed: this may run inside the wait's own timer.
    wait.done = true;
    wait.poll->stop();
    const std::function<void(NavResult)> completion = std::move(wait.completion);
    completion(result);
}

NavResult SlideController::postTo(const RunningApp &app, PostedKey key, const QString &name)
{
    m_services.keys->post(key);
    // The X server hands a posted key to the focus of that moment, so a focus
    // that is gone right after took the key with it (or was about to).
    if (!m_services.workspace->hasKeyboardFocus(app))
        return NavResult{false, name, viaKeyPress, focusLostProblem(name)};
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

void SlideController::describedAgain()
{
    if (!m_lastExternalApp || m_services.workspace->isTerminated(*m_lastExternalApp))
        return;
    // A name read as the target came forward may have been only its window's
    // class; those who show the target hear of the real one when it comes.
    const RunningApp now = m_services.workspace->described(*m_lastExternalApp);
    if (now == *m_lastExternalApp || !sameApp(now, *m_lastExternalApp))
        return;
    m_lastExternalApp = now;
    if (onTargetChange)
        onTargetChange(now);
}
