#pragma once

#include "core/slides/SlidePrinters.h"
#include "platform/KeyPoster.h"
#include "platform/ScriptRunner.h"
#include "platform/Workspace.h"

#include <QCoreApplication>
#include <QThread>

#include <functional>
#include <map>
#include <set>
#include <vector>

inline RunningApp otherApp(const QString &identifier, const QString &name, qint64 pid = 4242)
{
    return RunningApp{quint64(pid) * 16, pid, identifier, name};
}

inline RunningApp thisApp()
{
    return RunningApp{7, QCoreApplication::applicationPid(), QStringLiteral("Korvani"), QStringLiteral("Korvani")};
}

class FakeWorkspace final : public Workspace
{
public:
    std::optional<RunningApp> front;
    std::set<qint64> terminatedPids;
    std::vector<RunningApp> activated;
    std::function<void(const RunningApp &)> handler;
    std::function<void()> describedHandler;
    // What the desktop says of an application by now, by process; one not
    // here is described as it was seen.
    std::map<qint64, RunningApp> descriptions;

    std::optional<RunningApp> frontApp() const override { return front; }
    bool isTerminated(const RunningApp &app) const override { return app.pid && terminatedPids.count(*app.pid); }
    RunningApp described(const RunningApp &app) const override
    {
        const auto known = app.pid ? descriptions.find(*app.pid) : descriptions.end();
        return known != descriptions.end() ? known->second : app;
    }
    void activate(const RunningApp &app) override { activated.push_back(app); }
    void setActivationHandler(std::function<void(const RunningApp &)> h) override { handler = std::move(h); }
    void setDescriptionHandler(std::function<void()> h) override { describedHandler = std::move(h); }

    // The user brings an application forward.
    void bringForward(const RunningApp &app)
    {
        front = app;
        if (handler)
            handler(app);
    }

    // What the desktop says of `app` comes in late, as the system workspace
    // tells it: the active application is reported again, then everyone hears
    // that descriptions changed.
    void describe(const RunningApp &app)
    {
        descriptions.insert_or_assign(*app.pid, app);
        if (front && sameApp(*front, app) && *front != app) {
            front = app;
            if (handler)
                handler(app);
        }
        if (describedHandler)
            describedHandler();
    }
};

class FakeKeyPoster final : public KeyPoster
{
public:
    bool allowed = true;
    bool x11 = true; // when not allowed: an X11 session without XTEST, or none
    std::vector<PostedKey> posted;
    std::function<void()> onPost; // what else happens as a key goes out

    KeyAccess access() const override
    {
        if (allowed)
            return KeyAccess::allowed;
        return x11 ? KeyAccess::noXTest : KeyAccess::noX11Session;
    }
    void post(PostedKey key) override
    {
        posted.push_back(key);
        if (onPost)
            onPost();
    }
};

class FakeScriptRunner final : public ScriptRunner
{
public:
    class FakeScript final : public Script
    {
    public:
        explicit FakeScript(FakeScriptRunner &runner) : m_runner(runner) { }
        ScriptOutcome execute() override
        {
            ++m_runner.executed;
            m_runner.threadName = QThread::currentThread()->objectName();
            return m_runner.outcome;
        }

    private:
        FakeScriptRunner &m_runner;
    };

    ScriptOutcome outcome{false, std::nullopt, QStringLiteral("ok")};
    bool canCreate = true;
    std::vector<QString> created;
    int executed = 0;
    QString threadName; // where the last script ran

    std::unique_ptr<Script> create(const QString &source) override
    {
        created.push_back(source);
        return canCreate ? std::make_unique<FakeScript>(*this) : nullptr;
    }
};
