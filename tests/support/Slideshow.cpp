/*
 * Runs LibreOffice Impress on a copy of the test deck under X and reads the slide back as the
 * colour of one screen pixel. start() launches soffice, polls the window manager's list until a
 * window of its process group carries the show title, then proves with real key presses that the
 * show listens. The polling helpers at the top run a nested event loop between checks and are
 * shared by the waits below. The X connection and root window set up in start() serve the later
 * queries, and the window found there decides where slideOnScreen() looks. stop() kills the
 * process group and forgets the windows; the connection lasts until the destructor.
 */
#include "support/Slideshow.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include <unistd.h>

using namespace std::chrono_literals;

namespace {

// Tells the show's window from the others of the same process group; a window without this title
// start is taken for the editor.
const QString presentingPrefix = QStringLiteral("Presenting: ");

// Lets the caller's event loop run for `time`.
void pause(std::chrono::milliseconds time)
{
    // A nested loop rather than a sleep, so the test's own windows keep painting and answering
    // between two checks.
    QEventLoop loop;
    QTimer::singleShot(time, &loop, &QEventLoop::quit);
    loop.exec();
}

// Checks `condition` every 10 ms until it holds or `bound` has passed.
bool waitFor(const std::function<bool()> &condition, std::chrono::milliseconds bound)
{
    QElapsedTimer clock;
    clock.start();
    // The condition is tried before the clock, so a bound of 0 still gets one check. The bound is
    // looked at between checks, so a slow condition can overrun it.
    while (!condition()) {
        if (clock.elapsed() >= bound.count())
            return false;
        pause(10ms);
    }
    return true;
}

// The process group of a process, 0 when it is gone.
qint64 processGroupOf(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    // "pid (name) state ppid pgrp …"; the name may hold spaces and brackets.
    const QByteArray line = stat.readAll();
    // Cuts after the last bracket, since the name may hold some itself. From "42 (a) b) S 7 40 …"
    // this leaves "S 7 40 …", so index 2 is the group, 40.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 2 ? fields[2].toLongLong() : 0;
}

// Allows for small shifts in how a colour is painted: (240, 16, 0) still counts as red, with
// differences of 15, 16 and 0. Two slide colours differ by 255 in at least one channel, so a pixel
// cannot match two slides.
bool near(QColor a, QColor b)
{
    return std::abs(a.red() - b.red()) < 24 && std::abs(a.green() - b.green()) < 24
        && std::abs(a.blue() - b.blue()) < 24;
}

} // namespace

QColor Slideshow::colourOf(int slide)
{
    static const QColor colours[slideCount] = {QColor(0xff0000), QColor(0x00ff00), QColor(0x0000ff),
                                               QColor(0xffff00)};
    // A slide outside 0 to 3 gives an invalid QColor instead of reading past the array.
    return slide >= 0 && slide < slideCount ? colours[slide] : QColor();
}

std::optional<QString> Slideshow::unavailable()
{
    // The first thing missing is the one reported. xdotool counts as needed because start()
    // presses its keys through it.
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return QStringLiteral("no X display (DISPLAY is not set): slideshow test skipped");
    if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
        return QStringLiteral("soffice is not installed (scripts/test.sh installs libreoffice-impress and "
                              "libreoffice-gtk3): slideshow test skipped");
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        return QStringLiteral("xdotool is not installed (scripts/setup.sh installs it): slideshow test skipped");
    if (!QFile::exists(QStringLiteral(KORVANI_SLIDESHOW_DECK)))
        return QStringLiteral("the test deck " KORVANI_SLIDESHOW_DECK " is missing: slideshow test skipped");
    return std::nullopt;
}

// setsid() makes the child's pid its group id as well. findWindows() and stop() rely on this when
// they use processId() as the group. The channels are merged so that start() can quote error
// output too when soffice ends early.
Slideshow::Slideshow()
{
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    // Its own process group, so that everything LibreOffice starts goes with
    // one signal.
    m_process.setChildProcessModifier([] { ::setsid(); });
}

Slideshow::~Slideshow()
{
    // Kills the group before the members go, since the folder is removed with them and LibreOffice
    // must no longer be writing there.
    stop();
    if (m_x)
        xcb_disconnect(m_x);
}

xcb_atom_t Slideshow::atom(const char *name) const
{
    // The 0 asks the server to create the atom if it does not exist yet, so XCB_ATOM_NONE comes
    // back only when there is no reply. xcb allocates replies with malloc, hence free() here and
    // in the other queries.
    xcb_intern_atom_reply_t *reply =
        xcb_intern_atom_reply(m_x, xcb_intern_atom(m_x, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

namespace {

QByteArray property(xcb_connection_t *x, xcb_window_t window, xcb_atom_t name, xcb_atom_t type)
{
    // The length counts 4-byte units, so at most 16 KiB are read. A missing property, a property
    // of another type and a failed request all come out as empty bytes; callers need not tell them
    // apart.
    xcb_get_property_reply_t *reply =
        xcb_get_property_reply(x, xcb_get_property(x, 0, window, name, type, 0, 4096), nullptr);
    QByteArray bytes;
    if (reply && reply->type != XCB_ATOM_NONE)
        bytes = QByteArray(static_cast<const char *>(xcb_get_property_value(reply)),
                           xcb_get_property_value_length(reply));
    std::free(reply);
    return bytes;
}

std::vector<xcb_window_t> windows(const QByteArray &bytes)
{
    // Window ids take 4 bytes: 8 bytes give two windows, and a remainder too short for an id is
    // dropped.
    std::vector<xcb_window_t> list(size_t(bytes.size()) / sizeof(xcb_window_t));
    // An empty vector's data() may be null, which memcpy must never get.
    if (!list.empty())
        std::memcpy(list.data(), bytes.constData(), list.size() * sizeof(xcb_window_t));
    return list;
}

} // namespace

bool Slideshow::start(std::chrono::milliseconds bound)
{
    if (const std::optional<QString> why = unavailable()) {
        m_error = *why;
        return false;
    }
    if (!m_folder.isValid()) {
        m_error = QStringLiteral("no throwaway folder: ") + m_folder.errorString();
        return false;
    }
    // xcb_connect returns an object even when it fails, so the error has to be asked for, and the
    // destructor has to release the object in either case.
    m_x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(m_x)) {
        m_error = QStringLiteral("cannot open the X display");
        return false;
    }
    m_root = xcb_setup_roots_iterator(xcb_get_setup(m_x)).data->root;

    // A killed LibreOffice leaves a lock file beside its deck: each show gets
    // a copy of its own.
    const QString deck = m_folder.filePath(QStringLiteral("deck.fodp"));
    // QFile::copy does not overwrite, so a second start() on the same object would end here: a
    // Slideshow gives one show.
    if (!QFile::copy(QStringLiteral(KORVANI_SLIDESHOW_DECK), deck)) {
        m_error = QStringLiteral("cannot copy the deck to ") + deck;
        return false;
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The slideshow repaints and takes keys under Xvfb only with the GTK
    // backend; the accessibility bus it would look for is not there.
    environment.insert(QStringLiteral("SAL_USE_VCLPLUGIN"), QStringLiteral("gtk3"));
    environment.insert(QStringLiteral("NO_AT_BRIDGE"), QStringLiteral("1"));
    m_process.setProcessEnvironment(environment);
    // With a profile of its own, soffice does not hand the deck to a LibreOffice that already
    // runs, whose windows would lie outside our process group.
    m_process.start(QStandardPaths::findExecutable(QStringLiteral("soffice")),
                    {QStringLiteral("--nologo"), QStringLiteral("--norestore"), QStringLiteral("--show"), deck,
                     QStringLiteral("-env:UserInstallation=")
                         + QUrl::fromLocalFile(m_folder.filePath(QStringLiteral("profile"))).toString()});
    if (!m_process.waitForStarted(10000)) {
        m_error = QStringLiteral("soffice did not start: ") + m_process.errorString();
        return false;
    }

    QElapsedTimer clock;
    clock.start();
    // The steps below share one budget: with a bound of 180 s and the windows found after 8 s, 172
    // s are left for the rest. It stops at 0, so a late step gets a last check and not a negative
    // wait.
    const auto left = [&] { return std::max(0ms, bound - std::chrono::milliseconds(clock.elapsed())); };
    const auto ended = [&] { return m_process.state() == QProcess::NotRunning; };
    // ended() is asked again after the wait because it also ends the wait; an early exit must not
    // pass for a window found.
    if (!waitFor([&] { return ended() || findWindows(); }, left()) || ended()) {
        m_error = ended() ? QStringLiteral("soffice ended before its show came up: ")
                                + QString::fromLocal8Bit(m_process.readAll().right(400))
                          : QStringLiteral("no show window within %1 s").arg(bound.count() / 1000);
        stop();
        return false;
    }
    // Comes after the window search, because slideOnScreen() measures in the middle of m_show once
    // that is known.
    if (!waitForSteadySlide(0, 1s, left())) {
        m_error = QStringLiteral("the first slide did not show steadily within %1 s (showing: %2)")
                      .arg(bound.count() / 1000)
                      .arg(slideOnScreen());
        stop();
        return false;
    }
    // A show that is painted may still drop keys for a while: ready is when
    // it has followed one key there and back.
    const auto pressKey = [](const char *key) {
        QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QString::fromLatin1(key)});
    };
    bool answered = false;
    // xdotool sends the key to whichever window has the focus, so each try asks for activation
    // again. Whether that worked is not checked here: the change to slide 1 decides.
    while (!answered && left() > 0ms) {
        activate(m_show);
        waitUntilActive(m_show, std::min<std::chrono::milliseconds>(left(), 2s));
        pressKey("Right");
        answered = waitForSlide(1, std::min<std::chrono::milliseconds>(left(), 1s));
    }
    if (!answered) {
        m_error = QStringLiteral("the show did not follow the Right key within %1 s").arg(bound.count() / 1000);
        stop();
        return false;
    }
    // The show drops keys for a moment after each change, so the way back
    // may take more than one press.
    bool back = false;
    while (!back && left() > 0ms) {
        // Presses only while another slide, or none, is seen, so a show already back at the first
        // slide gets no further key. The 200 ms of steadiness then confirm that it stays there.
        if (slideOnScreen() != 0)
            pressKey("Left");
        back = waitForSteadySlide(0, 200ms, std::min<std::chrono::milliseconds>(left(), 1s));
    }
    if (!back) {
        m_error = QStringLiteral("the show did not come back to its first slide with the Left key within %1 s (showing: %2)")
                      .arg(bound.count() / 1000)
                      .arg(slideOnScreen());
        stop();
        return false;
    }
    return true;
}

bool Slideshow::findWindows()
{
    // Valid as a group id because the child leads its own session. The window's owner is another
    // process than the one started, so groups are compared and not pids.
    const qint64 group = m_process.processId();
    const xcb_atom_t pidAtom = atom("_NET_WM_PID");
    const xcb_atom_t nameAtom = atom("_NET_WM_NAME");
    const xcb_atom_t utf8 = atom("UTF8_STRING");
    // The managed windows, not a search by class: that first finds the
    // process's unmapped group leader.
    for (const xcb_window_t window : windows(property(m_x, m_root, atom("_NET_CLIENT_LIST"), XCB_ATOM_WINDOW))) {
        const QByteArray pidBytes = property(m_x, window, pidAtom, XCB_ATOM_CARDINAL);
        // Too few bytes for a 32-bit pid means that the window does not state its owner, so it
        // cannot be matched.
        if (pidBytes.size() < 4)
            continue;
        quint32 pid = 0;
        std::memcpy(&pid, pidBytes.constData(), sizeof pid);
        if (processGroupOf(pid) != group)
            continue;
        QByteArray title = property(m_x, window, nameAtom, utf8);
        if (title.isEmpty())
            title = property(m_x, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING);
        if (QString::fromUtf8(title).startsWith(presentingPrefix)) {
            m_show = window;
            m_pid = pid;
        } else if (!m_editor) {
            m_editor = window;
        }
    }
    return m_show != 0;
}

void Slideshow::stop()
{
    // Read before the kill, as processId() is 0 once the process has finished. That also makes a
    // second call harmless: with no group there is nothing to signal, and the fields are just
    // cleared again.
    const qint64 group = m_process.processId();
    if (group > 0) {
        ::kill(pid_t(-group), SIGKILL);
        m_process.waitForFinished(5000);
        // The show's own process is not our child: wait until the group is
        // gone before its folder is removed.
        waitFor([&] { return ::kill(pid_t(-group), 0) != 0 && errno == ESRCH; }, 5s);
    }
    m_show = m_editor = 0;
    m_pid = 0;
}

int Slideshow::slideOnScreen() const
{
    if (!m_x)
        return -1;
    // The middle of the show window, else of the screen.
    int16_t x = 0, y = 0;
    xcb_window_t window = m_show ? m_show : m_root;
    xcb_get_geometry_reply_t *geometry = xcb_get_geometry_reply(m_x, xcb_get_geometry(m_x, window), nullptr);
    if (!geometry)
        return -1;
    // Turns the window's middle into screen coordinates: a 1920 by 1080 window at (100, 0) gives
    // (1060, 540).
    xcb_translate_coordinates_reply_t *place = xcb_translate_coordinates_reply(
        m_x, xcb_translate_coordinates(m_x, window, m_root, int16_t(geometry->width / 2), int16_t(geometry->height / 2)),
        nullptr);
    std::free(geometry);
    if (!place)
        return -1;
    x = place->dst_x;
    y = place->dst_y;
    std::free(place);

    // Read from the root window, so the answer is what the screen shows at that spot, even if
    // another window covers the show there.
    xcb_get_image_reply_t *image = xcb_get_image_reply(
        m_x, xcb_get_image(m_x, XCB_IMAGE_FORMAT_Z_PIXMAP, m_root, x, y, 1, 1, ~0u), nullptr);
    if (!image)
        return -1;
    quint32 pixel = 0;
    std::memcpy(&pixel, xcb_get_image_data(image), std::min<size_t>(sizeof pixel, size_t(xcb_get_image_data_length(image))));
    std::free(image);
    // The mask drops the unused top byte: 0xffff0000 becomes 0xff0000, the red of slide 0.
    const QColor colour(QRgb(pixel & 0xffffff));
    for (int slide = 0; slide < slideCount; ++slide)
        if (near(colour, colourOf(slide)))
            return slide;
    return -1;
}

bool Slideshow::waitForSlide(int slide, std::chrono::milliseconds bound)
{
    return waitFor([&] { return slideOnScreen() == slide; }, bound);
}

bool Slideshow::waitForSteadySlide(int slide, std::chrono::milliseconds steady, std::chrono::milliseconds bound)
{
    QElapsedTimer since;
    return waitFor(
        [&] {
            // One sample of another slide restarts the count. With `steady` at 200 ms, a flicker
            // after 150 ms means a fresh 200 ms from the next match on.
            if (slideOnScreen() != slide) {
                since.invalidate();
                return false;
            }
            if (!since.isValid())
                since.start();
            return since.elapsed() >= steady.count();
        },
        bound);
}

xcb_window_t Slideshow::activeWindow() const
{
    if (!m_x)
        return 0;
    // The window manager keeps this property on the root window; without it the list is empty and
    // the answer is 0, no window.
    const std::vector<xcb_window_t> active =
        windows(property(m_x, m_root, atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW));
    return active.empty() ? 0 : active.front();
}

void Slideshow::activate(xcb_window_t window) const
{
    if (!m_x)
        return;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = atom("_NET_ACTIVE_WINDOW");
    message.data.data32[0] = 2; // as a pager does: not held back as focus stealing
    message.data.data32[1] = XCB_CURRENT_TIME;
    // The message names the window but goes to the root, where the window manager listens through
    // these two masks. Without the flush it could stay in xcb's buffer while the caller already
    // waits for its effect.
    xcb_send_event(m_x, 0, m_root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&message));
    xcb_flush(m_x);
}

bool Slideshow::waitUntilActive(xcb_window_t window, std::chrono::milliseconds bound) const
{
    return waitFor([&] { return activeWindow() == window; }, bound);
}
