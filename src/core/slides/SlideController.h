#pragma once

#include "core/slides/NavCommand.h"
#include "core/slides/NavResult.h"
#include "platform/SerialQueue.h"
#include "core/slides/SlideScripts.h"
#include "core/store/KorvaniSettings.h"
#include "platform/KeyPoster.h"
#include "platform/ScriptRunner.h"
#include "platform/Timers.h"
#include "platform/Workspace.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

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
    // When the target lacks the keyboard focus (our own window has it) it is
    // activated first, and the key waits until the target has held the focus
    // for one look (every `focusPollMs`); after `focusWaitMs` without it the
    // target is activated once more, and after another `focusWaitMs` the key
    // is given up.
    static constexpr int focusPollMs = 5;
    static constexpr int focusWaitMs = 180;

    // What the controller works through; the timers are made on the main
    // thread and outlive the controller. An empty `onScriptQueue` uses the
    // controller's own script thread.
    struct Services
    {
        std::unique_ptr<Workspace> workspace;
        std::unique_ptr<KeyPoster> keys;
        std::unique_ptr<ScriptRunner> scripts;
        Timers *timers = nullptr;
        std::function<void(std::function<void()>)> onScriptQueue;
    };

    explicit SlideController(Services services);
    ~SlideController() override;

    // Whether key presses may be posted, or what is missing.
    bool canPressKeys() const;
    KeyAccess keyAccess() const;
    // Why keys cannot be pressed, as the user is told; empty when they can.
    static QString noKeysReason(KeyAccess access);
    // The application in front unless it is this one, else the last other
    // application that was active and still runs.
    std::optional<RunningApp> target() const;

    // Carries out one command; `completion` runs on the main thread exactly
    // once: before this returns for a key press to a target that has the
    // keyboard focus (or when there is no target, and nothing is pressed),
    // later for a script or a key that waits for its target to come forward.
    void perform(NavCommand cmd, const KorvaniSettings &settings, std::function<void(NavResult)> completion);

    // Called on the main thread with each newly activated other application,
    // and again with the target when its name or icon comes in later, even
    // after it left the front.
    std::function<void(const std::optional<RunningApp> &)> onTargetChange;

private:
    // A key waiting for its target to take the keyboard focus.
    struct FocusWait
    {
        PostedKey key;
        RunningApp app;
        std::function<void(NavResult)> completion;
        int waitedMs = 0; // since the last activation
        int activations = 1;
        bool focusSeen = false; // at the last look
        bool done = false;
        std::unique_ptr<Timer> poll = nullptr;
    };

    void pressKey(NavCommand cmd, const KorvaniSettings &settings, const std::optional<RunningApp> &app,
                  const QString &name, std::function<void(NavResult)> completion);
    void lookForFocus(FocusWait &wait);
    void finish(FocusWait &wait, const NavResult &result);
    // The name for what was done in `app`, read as it is done: one that came
    // in while a key or script was on its way counts.
    QString nameNow(const RunningApp &app) const;
    // Posts `key` to `app`, which has the focus; done only when it still has
    // it after the key.
    NavResult postTo(const RunningApp &app, PostedKey key, const QString &name);
    void runScript(NavCommand cmd, const QString &bundleID, std::function<void(ScriptResult)> completion);
    void activated(const RunningApp &app);
    void describedAgain();

    Services m_services;
    std::unique_ptr<SlideScripts> m_scripts; // touched only on the script queue
    std::optional<RunningApp> m_lastExternalApp;
    std::vector<std::unique_ptr<FocusWait>> m_focusWaits;
    FocusWait *m_looking = nullptr; // the wait whose timer is firing
    std::unique_ptr<ThreadQueue> m_scriptQueue; // last: stopped before the rest goes
};
