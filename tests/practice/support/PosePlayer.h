#pragma once

#include "practice/support/PoseRecording.h"
#include "support/FakeTime.h"
#include "tracking/GestureEngine.h"
#include "tracking/TrackerFrame.h"

#include <QStringList>

#include <functional>
#include <memory>

// Plays recorded phases the way the tracker would: each frame moves the fake
// clock on by one frame interval, runs the practice state of a real engine.js
// and hands the frame, with its practice output, to `deliver`.
class PosePlayer
{
public:
    explicit PosePlayer(FakeTime &time)
        : m_time(time), m_recording(PoseRecording::course()), m_engine(GestureEngine::create())
    {
        if (m_engine)
            m_engine->configure(EngineInstance::practice, 3, false);
    }

    bool ready() const { return m_recording && m_engine; }
    GestureEngine &engine() { return *m_engine; }
    double frameMs() const { return 1000 / m_recording->fps; }

    // The engine events of the phase, in order.
    QStringList play(const char *name, const std::function<void(const TrackerFrame &)> &deliver)
    {
        QStringList events;
        const PoseRecording::Phase *phase = m_recording->phase(QString::fromUtf8(name));
        if (!phase)
            return {QStringLiteral("no phase ") + QString::fromUtf8(name)};
        for (const auto &points : phase->frames) {
            m_time.advanceMs(frameMs());
            TrackerFrame frame{points, std::nullopt, std::nullopt, m_time.nowMs()};
            frame.practice = m_engine->update(EngineInstance::practice, points, points ? 0.9 : 0, frame.time);
            if (frame.practice) {
                for (const EngineEvent &e : frame.practice->events)
                    events << e.type;
            }
            deliver(frame);
        }
        return events;
    }

private:
    FakeTime &m_time;
    std::optional<PoseRecording> m_recording;
    std::unique_ptr<GestureEngine> m_engine;
};
