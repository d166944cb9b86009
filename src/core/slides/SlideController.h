#pragma once

#include "core/slides/NavCommand.h"
#include "core/slides/NavResult.h"
#include "platform/SerialQueue.h"
#include "core/slides/SlideScripts.h"
#include "core/store/KorvaniSettings.h"
#include "platform/KeyPoster.h"
#include "platform/ScriptRunner.h"
#include "platform/Workspace.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

// The key for a command: next by the next-key setting, previous Page Up when
// next is Page Down, else Left.
PostedKey keyFor(NavCommand cmd, NextKey nextKey);

// Turns a slide move into a key press in the presentation application the
// user works with, or into a script for Keynote and PowerPoint, and says what
// it did. Main thread, but for the scripts, which run on their own queue.
class SlideController final : public QObject
{
    Q_OBJECT

public:
    static const QString keynote;    // "com.apple.iWork.Keynote"
    static const QString powerpoint; // "com.microsoft.Powerpoint"
    // With this application in front the target is activated first, and the
    // key waits until the target has held the keyboard focus for one look
    // (every `focusPollMs`); after `focusWaitMs` without it the target is
    // activated once more, and after another `focusWaitMs` the key is given
    // up.
    static constexpr int focusPollMs = 5;
    static constexpr int focusWaitMs = 180;

    // What the controller works through. An empty `delay` uses a main-thread
    // timer, an empty `onScriptQueue` the controller's own script thread.
    struct Services
    {
        std::unique_ptr<Workspace> workspace;
        std::unique_ptr<KeyPoster> keys;
        std::unique_ptr<ScriptRunner> scripts;
        std::function<void(int ms, std::function<void()>)> delay;
        std::function<void(std::function<void()>)> onScriptQueue;
    };

    // The desktop's own workspace, key poster and script runner.
    SlideController();
    explicit SlideController(Services services);
    ~SlideController() override;

    // Whether key presses may be posted.
    bool canPressKeys() const;
    // The application in front unless it is this one, else the last other
    // application that was active and still runs.
    std::optional<RunningApp> target() const;

    // Carries out one command; `completion` runs on the main thread exactly
    // once: before this returns for a key press to a target that has the
    // keyboard focus (or when there is no target), later for a script or a
    // key that waits for its target to come forward.
    void perform(NavCommand cmd, const KorvaniSettings &settings, std::function<void(NavResult)> completion);

    // Called on the main thread with each newly activated other application.
    std::function<void(const std::optional<RunningApp> &)> onTargetChange;

private:
    void pressKey(NavCommand cmd, const KorvaniSettings &settings, const std::optional<RunningApp> &app,
                  const QString &name, std::function<void(NavResult)> completion);
    // Posts `key` once `app` has held the keyboard focus from one look to the
    // next; `waitedMs` since the last of `activations`.
    void postWhenFocused(PostedKey key, const RunningApp &app, const QString &name, int waitedMs, int activations,
                         bool focusSeen, std::function<void(NavResult)> completion);
    // Posts `key` to `app`, which has the focus; done only when it still has
    // it after the key.
    NavResult postTo(const RunningApp &app, PostedKey key, const QString &name);
    void runScript(NavCommand cmd, const QString &bundleID, std::function<void(ScriptResult)> completion);
    void activated(const RunningApp &app);

    Services m_services;
    std::unique_ptr<SlideScripts> m_scripts; // touched only on the script queue
    std::optional<RunningApp> m_lastExternalApp;
    std::unique_ptr<ThreadQueue> m_scriptQueue; // last: stopped before the rest goes
};
