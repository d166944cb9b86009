#pragma once

#include <QKeyCombination>

#include <functional>
#include <memory>

// System-wide key combinations that reach this application whichever window
// has the focus. Main thread only.
class HotKeyGrabber
{
public:
    virtual ~HotKeyGrabber() = default;

    // Starts listening; `pressed` is called on the main thread, inside the
    // event loop, with the id of a grabbed combination each time it is pressed.
    virtual void install(std::function<void(quint32 id)> pressed) = 0;
    // Grabs the combination under the id. False when the system refuses it
    // (another client holds it) or there is nothing to grab on.
    virtual bool grab(quint32 id, QKeyCombination combination) = 0;
};

// Grabs on the X root window of Qt's own connection, in every variant of the
// lock modifiers; without an X display nothing is grabbed.
std::unique_ptr<HotKeyGrabber> makeSystemHotKeyGrabber();
