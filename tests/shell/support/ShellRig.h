#pragma once

#include "core/model/ModelRig.h"

#include "core/AppModel.h"
#include "core/store/RecentSession.h"
#include "core/store/Store.h"
#include "design/ButtonKeys.h"
#include "design/Fonts.h"

#include <QCoreApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QUuid>

#include <memory>

// The application model on fakes (camera, desktop, clock, records of the
// test's own) as the one QML reads, and a QML engine for the shell's views.
class ShellRig
{
public:
    explicit ShellRig(ModelRig::Options options = {})
        : m_rig(std::make_unique<ModelRig>(std::move(options)))
    {
        static const bool fonts = (Fonts::registerAll(), true);
        Q_UNUSED(fonts);
        // The keys press buttons as they do in the program.
        ButtonKeys::install();
        AppModel::setShared(m_rig->model.get());
        m_engine.addImportPath(QStringLiteral("qrc:/"));
    }
    ~ShellRig() { AppModel::setShared(nullptr); }

    AppModel &model() { return *m_rig->model; }
    QQmlEngine &engine() { return m_engine; }
    ModelRig &rig() { return *m_rig; }

    void show(const QString &page) { model().setProperty("page", page); }
    // Another program holds both global hot keys, as at a launch beside it.
    void holdHotKeysElsewhere()
    {
        ModelRig::Options options;
        options.hotKeysHeldElsewhere = {HotKeys::toggleId, HotKeys::pauseId};
        m_rig->relaunch(options);
        AppModel::setShared(m_rig->model.get());
    }
    void setSwipes(bool on)
    {
        KorvaniSettings settings = model().settings();
        settings.swipes = on;
        model().setSettings(settings);
    }
    // Finished presentations (three unless asked for more), as a later
    // launch reads them.
    void addRecents(int count = 3)
    {
        const QDateTime now = QDateTime::currentDateTime();
        std::vector<RecentSession> recents;
        const std::pair<const char *, int> past[] = {{"LibreOffice Impress", 42}, {"Okular", 7},
                                                     {"A presentation app with a very long name indeed", 12}};
        int hoursAgo = 2;
        for (int n = 0; n < count; ++n) {
            const auto &[app, gestures] = past[n % 3];
            RecentSession session;
            session.id = QUuid::createUuid();
            session.app = QLatin1String(app);
            session.startedAt = now.addSecs(-3600 * hoursAgo);
            session.gestures = gestures;
            recents.push_back(session);
            hoursAgo = n < 2 ? hoursAgo * 9 : hoursAgo + 24;
        }
        Store::setRecents(recents);
        rebuild();
    }
    void withdrawConsent() { model().withdrawConsent(); }
    // A new model on the same records, as at the next start.
    void relaunch() { rebuild(); }
    // A refused start: its message shows.
    void refuseStart()
    {
        model().beginPractice();
        model().start();
        model().endPractice();
    }
    void present(bool paused)
    {
        model().start();
        settle();
        if (paused)
            model().togglePause();
        settle();
    }
    // Presenting, with a slideshow in front, the tracker reports `count`
    // swipes.
    void gestures(int count)
    {
        m_rig->present(otherApp(QStringLiteral("libreoffice-impress"), QStringLiteral("LibreOffice Impress")));
        for (int i = 0; i < count; ++i)
            swipe(5000 + i * 100);
    }
    // Presenting, the tracker reports a swipe at frame time `time`.
    void swipe(double time = 5000)
    {
        EngineOutput out;
        out.status = QStringLiteral("point");
        out.shape = QStringLiteral("point");
        out.enabled = true;
        out.events = {EngineEvent{QStringLiteral("SWIPE_RIGHT"), std::nullopt, std::nullopt}};
        TrackerFrame frame;
        frame.present = out;
        frame.time = time;
        model().handleFrame(frame);
    }
    // The item of that object name at or below `item` in the visual tree,
    // where loaders and repeaters hang the views they make.
    static QQuickItem *findIn(QQuickItem *item, const QString &name)
    {
        if (item->objectName() == name)
            return item;
        for (QQuickItem *child : item->childItems()) {
            if (QQuickItem *found = findIn(child, name))
                return found;
        }
        return nullptr;
    }

    // Runs what the fakes and the model have queued.
    void settle()
    {
        m_rig->pump();
        QCoreApplication::processEvents();
    }

private:
    void rebuild()
    {
        AppModel::setShared(nullptr);
        m_rig->relaunch();
        AppModel::setShared(m_rig->model.get());
    }

    std::unique_ptr<ModelRig> m_rig;
    QQmlApplicationEngine m_engine;
};
