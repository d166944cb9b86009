#pragma once

#include "platform/HotKeyGrabber.h"

#include <QKeyCombination>
#include <QObject>

#include <functional>
#include <map>
#include <memory>

// The two system-wide key combinations: Alt+Shift+G starts or stops
// presenting, Alt+Shift+P pauses or resumes. A pressed combination's action
// runs on the main thread, on a later turn of the event loop. Registrations
// last for the process; a refused one leaves its combination silently inactive.
// Main thread only.
class HotKeys final
{
public:
    static constexpr quint32 toggleId = 1;
    static constexpr quint32 pauseId = 2;
    static constexpr QKeyCombination toggleKeys{Qt::AltModifier | Qt::ShiftModifier, Qt::Key_G};
    static constexpr QKeyCombination pauseKeys{Qt::AltModifier | Qt::ShiftModifier, Qt::Key_P};

    explicit HotKeys(std::unique_ptr<HotKeyGrabber> grabber);
    HotKeys(const HotKeys &) = delete;
    HotKeys &operator=(const HotKeys &) = delete;

    // Alt+Shift+G (id 1) with `toggle`, then Alt+Shift+P (id 2) with `pause`.
    void registerDefaultKeys(std::function<void()> toggle, std::function<void()> pause);

    // Stores the action under the id, replacing any earlier one, and grabs the
    // combination; a refusal is not reported.
    void registerKey(quint32 id, QKeyCombination combination, std::function<void()> action);

private:
    void installIfNeeded();
    void fire(quint32 id);

    std::unique_ptr<HotKeyGrabber> m_grabber;
    std::map<quint32, std::function<void()>> m_actions;
    bool m_installed = false;
    QObject m_context; // posted actions die with the instance
};
