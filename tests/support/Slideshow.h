#pragma once

#include "support/EventWait.h"

#include <QColor>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <xcb/xcb.h>

#include <chrono>
#include <optional>

// A real slideshow for the desktop tests: LibreOffice Impress showing a copy
// of a four-slide deck (ColourDeck.fodp), each slide one colour, so that the
// pixel in the middle of the screen tells which slide shows. The copy and the
// LibreOffice profile live in a throwaway folder; the destructor kills
// LibreOffice and removes the folder.
//
//     if (const std::optional<QString> why = Slideshow::unavailable())
//         GTEST_SKIP() << why->toStdString();
//     Slideshow show;
//     ASSERT_TRUE(show.start()) << show.error().toStdString();
//
// Every wait is bounded and keeps the caller's event loop running, so the
// test's own Qt windows stay alive meanwhile.
class Slideshow
{
public:
    static constexpr int slideCount = 4;
    // How long LibreOffice may take to show the first slide: 7 to 9 s on an
    // idle machine, many times that on a loaded one.
    static constexpr std::chrono::milliseconds startBound = std::chrono::seconds(180);

    // The colour that fills slide `slide` (0 to 3).
    static QColor colourOf(int slide);
    // Why no slideshow can run here (no X display, soffice not installed);
    // absent when one can.
    static std::optional<QString> unavailable();

    Slideshow();
    ~Slideshow();
    Slideshow(const Slideshow &) = delete;
    Slideshow &operator=(const Slideshow &) = delete;

    // Starts the show and returns once its first slide has filled the screen
    // steadily for a second (the editor flickers through just after start)
    // and the show has followed the Right and Left keys (pressed with
    // xdotool), so the show is in front on its first slide. False, with
    // `error()` saying why, when that does not happen in `bound`.
    bool start(std::chrono::milliseconds bound = startBound);
    const QString &error() const { return m_error; }
    // Kills LibreOffice; the destructor does it too.
    void stop();

    // The process that owns the show's windows (not the one started: the
    // soffice script starts it), and the show's and the editor's window.
    qint64 pid() const { return m_pid; }
    xcb_window_t showWindow() const { return m_show; }
    xcb_window_t editorWindow() const { return m_editor; }

    // The slide whose colour is in the middle of the show, -1 for none.
    int slideOnScreen() const;
    // Waits until `slide` shows; false when it does not within `bound`.
    bool waitForSlide(int slide, std::chrono::milliseconds bound = waitBound);
    // Waits until `slide` has shown without a change for `steady`.
    bool waitForSteadySlide(int slide, std::chrono::milliseconds steady, std::chrono::milliseconds bound);

    // The window the window manager calls active, and asking it to activate
    // one (as a click on it would).
    xcb_window_t activeWindow() const;
    void activate(xcb_window_t window) const;
    // Waits until `window` is the active one; false when it is not in `bound`.
    bool waitUntilActive(xcb_window_t window, std::chrono::milliseconds bound = waitBound) const;

private:
    bool findWindows();
    xcb_atom_t atom(const char *name) const;

    QTemporaryDir m_folder;
    QProcess m_process;
    xcb_connection_t *m_x = nullptr;
    xcb_window_t m_root = 0;
    qint64 m_pid = 0;
    xcb_window_t m_show = 0;
    xcb_window_t m_editor = 0;
    QString m_error;
};
