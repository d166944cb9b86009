#pragma once

#include "platform/HotKeyGrabber.h"

#include <QKeyCombination>
#include <QObject>

#include <functional>
#include <map>
#include <memory>
#include <vector>

// The two system-wide key combinations: Alt+Shift+G starts or stops
// presenting, Alt+Shift+P pauses or resumes. A pressed combination's action
// runs on the main thread, on a later turn of the event loop. Registrations
// last for the process. A combination another program holds is taken() until
// a retry() finds it free, so that the views can say why it does nothing.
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
    // combination; a refused one counts as taken.
    void registerKey(quint32 id, QKeyCombination combination, std::function<void()> action);

    // The combinations another program holds, in the order of their ids.
    std::vector<QKeyCombination> taken() const;
    // Grabs again each combination that was taken; calls onTakenChanged when
    // one became ours.
    void retry();
    // Called when taken() changes.
    std::function<void()> onTakenChanged;

private:
    struct Key
    {
        QKeyCombination combination;
        std::function<void()> action;
        bool held = false;
    };

    void installIfNeeded();
    void fire(quint32 id);

    std::unique_ptr<HotKeyGrabber> m_grabber;
    std::map<quint32, Key> m_keys;
    bool m_installed = false;
    QObject m_context; // posted actions die with the instance
};
