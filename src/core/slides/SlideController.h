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
    static constexpr int activationDelayMs = 180;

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

    // Whether key presses may be posted.
    bool canPressKeys() const;
    // The application in front unless it is this one, else the last other
    // application that was active and still runs.
    std::optional<RunningApp> target() const;

    // Carries out one command; `completion` runs on the main thread exactly
    // once: before this returns for a key press, later for a script.
    void perform(NavCommand cmd, const KorvaniSettings &settings, std::function<void(NavResult)> completion);

    // Called on the main thread with each newly activated other application.
    std::function<void(const std::optional<RunningApp> &)> onTargetChange;

private:
    NavResult pressKey(NavCommand cmd, const KorvaniSettings &settings, const std::optional<RunningApp> &app,
                       const QString &name);
    void runScript(NavCommand cmd, const QString &bundleID, std::function<void(ScriptResult)> completion);
    void activated(const RunningApp &app);

    Services m_services;
    std::unique_ptr<SlideScripts> m_scripts; // touched only on the script queue
    std::optional<RunningApp> m_lastExternalApp;
    std::vector<std::unique_ptr<Timer>> m_pendingKeys; // key presses waiting for the target to take the focus
    std::unique_ptr<ThreadQueue> m_scriptQueue; // last: stopped before the rest goes
};
