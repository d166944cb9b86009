#include "platform/x11/DesktopSupport.h"

#include "platform/HotKeyGrabber.h"
#include "platform/KeyPoster.h"
#include "platform/Workspace.h"
#include "platform/x11/X11Connection.h"
#include "support/FifoTrap.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

using namespace DesktopSupport;
using namespace std::chrono_literals;

namespace {

struct WorkspaceDesktopTest : DesktopTest
{
    std::vector<RunningApp> activations;
    std::unique_ptr<Workspace> workspace;

    void watch()
    {
        workspace = makeSystemWorkspace();
        workspace->setActivationHandler([this](const RunningApp &app) { activations.push_back(app); });
    }
    bool inFront(const KeyWindow &window) const
    {
        const std::optional<RunningApp> front = workspace->frontApp();
        return front && front->pid == window.pid();
    }

    // Desktop entries come from a data folder of the test's own, where one
    // names the application whose windows have the class KorvaniDeckA.
    QTemporaryDir dataHome;
    void nameTheDeck()
    {
        QDir(dataHome.path()).mkpath(QStringLiteral("applications"));
        QFile entry(dataHome.filePath(QStringLiteral("applications/korvani-test-deck.desktop")));
        ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
        entry.write("[Desktop Entry]\nType=Application\nName=Test Deck\nIcon=x-office-presentation\n"
                    "StartupWMClass=KorvaniDeckA\n");
        entry.close();
        qputenv("XDG_DATA_HOME", dataHome.path().toLocal8Bit());
    }
    void TearDown() override { qunsetenv("XDG_DATA_HOME"); }
};

} // namespace

TEST_F(WorkspaceDesktopTest, theFrontAppFollowsTheFocus)
{
    // A desktop entry names the first application; the second has none and
    // goes by its class.
    ASSERT_NO_FATAL_FAILURE(nameTheDeck());

    KeyWindow a(QStringLiteral("KorvaniDeckA"));
    ASSERT_TRUE(a.waitFor(QStringLiteral("focus")));
    watch();
    // Its entry is read away from the main thread: the name may come later.
    ASSERT_TRUE(
        waitUntil([&] { return inFront(a) && workspace->frontApp().value_or(RunningApp{}).name == "Test Deck"; }));
    const RunningApp first = *workspace->frontApp();
    EXPECT_EQ(first.identifier, "KorvaniDeckA");
    EXPECT_EQ(first.name, "Test Deck");
    EXPECT_EQ(first.icon, "x-office-presentation");
    EXPECT_FALSE(isThisApp(first));

    KeyWindow b(QStringLiteral("KorvaniDeckB"));
    ASSERT_TRUE(b.waitFor(QStringLiteral("focus")));
    ASSERT_TRUE(waitUntil([&] { return !activations.empty() && activations.back().pid == b.pid(); }));
    const RunningApp second = *workspace->frontApp();
    EXPECT_EQ(second.pid, b.pid());
    EXPECT_EQ(second.identifier, "KorvaniDeckB");
    EXPECT_EQ(second.name, "KorvaniDeckB");
    EXPECT_EQ(activations.back(), second);

    workspace->activate(first);
    ASSERT_TRUE(a.waitFor(QStringLiteral("focus"), 2));
    ASSERT_TRUE(waitUntil([&] { return activations.back().pid == a.pid(); }));
    EXPECT_EQ(activations.back(), first);
    EXPECT_TRUE(inFront(a));

    EXPECT_FALSE(workspace->isTerminated(second));
    b.quit();
    EXPECT_TRUE(workspace->isTerminated(second));
}

// Other programs' files hold nothing up: among the desktop entries is a link
// to a FIFO, read as the application comes to the front. It is named all the
// same, by its own entry, and nothing waits on the FIFO.
TEST_F(WorkspaceDesktopTest, anEntryThatIsAFifoHoldsNothingUp)
{
    QTemporaryDir outside;
    const FifoTrap fifo(outside.filePath(QStringLiteral("fifo")));
    ASSERT_TRUE(fifo.made());
    ASSERT_NO_FATAL_FAILURE(nameTheDeck());
    ASSERT_TRUE(QFile::link(outside.filePath(QStringLiteral("fifo")),
                            dataHome.filePath(QStringLiteral("applications/a-fifo.desktop"))));

    KeyWindow deck(QStringLiteral("KorvaniDeckA"));
    ASSERT_TRUE(deck.waitFor(QStringLiteral("focus")));
    watch();
    EXPECT_TRUE(waitUntil(
        [&] {
            const std::optional<RunningApp> front = workspace->frontApp();
            return front && front->pid == deck.pid() && front->name == QStringLiteral("Test Deck");
        }));
    EXPECT_FALSE(fifo.heldAReader());
}

// An application that is no longer in front when its entry comes in is not
// reported active again; the description handler says that it may be
// described otherwise now.
TEST_F(WorkspaceDesktopTest, anEntryForAnAppBehindTheFrontOneIsAnnounced)
{
    ASSERT_NO_FATAL_FAILURE(nameTheDeck());
    KeyWindow deck(QStringLiteral("KorvaniDeckA"));
    ASSERT_TRUE(deck.waitFor(QStringLiteral("focus")));
    // Seen through a workspace of its own, so that the watched one has not
    // asked for the deck's entry yet.
    const std::unique_ptr<Workspace> probe = makeSystemWorkspace();
    const std::optional<RunningApp> deckSeen = probe->frontApp();
    ASSERT_TRUE(deckSeen && deckSeen->pid == deck.pid());
    KeyWindow other(QStringLiteral("KorvaniDeckB"));
    ASSERT_TRUE(waitUntil([&] { return probe->frontApp().value_or(RunningApp{}).pid == other.pid(); }));
    watch();
    std::vector<QString> namesTold;
    workspace->setDescriptionHandler(
        [&] { namesTold.push_back(workspace->described(*deckSeen).name.value_or(QStringLiteral("no name"))); });

    EXPECT_EQ(workspace->described(*deckSeen).name, QStringLiteral("KorvaniDeckA"));
    ASSERT_TRUE(waitUntil([&] { return !namesTold.empty() && namesTold.back() == QStringLiteral("Test Deck"); }))
        << namesTold.size() << " descriptions told";
    for (const RunningApp &app : activations)
        EXPECT_NE(app.pid, deck.pid());
}

TEST_F(WorkspaceDesktopTest, eachReturnFromThisAppIsAnActivationHoweverQuick)
{
    watch();
    QWidget own;
    own.resize(200, 100);
    own.show();
    KeyWindow deck(QStringLiteral("KorvaniDeckA"));
    ASSERT_TRUE(deck.waitFor(QStringLiteral("focus")));
    ASSERT_TRUE(waitUntil([&] { return !activations.empty() && activations.back().pid == deck.pid(); }));
    activations.clear();

    // Two quick switches to our window and back, all done before this
    // process looks at its events again.
    const QString ownId = QString::number(own.winId());
    const QString deckId = QString::number(workspace->frontApp()->window);
    QStringList switches;
    for (int i = 0; i < 2; ++i)
        switches << QStringLiteral("windowactivate") << QStringLiteral("--sync") << ownId
                 << QStringLiteral("windowactivate") << QStringLiteral("--sync") << deckId;
    ASSERT_EQ(run(QStringLiteral("xdotool"), switches), 0);

    // (A late report of the deck's first activation may come on top.)
    ASSERT_TRUE(waitUntil([&] { return activations.size() >= 2; })) << activations.size() << " activations";
    for (const RunningApp &app : activations)
        EXPECT_EQ(app.pid, deck.pid());
}

TEST_F(WorkspaceDesktopTest, postedKeysReachTheWindowInFront)
{
    KeyWindow window(QStringLiteral("KorvaniKeys"));
    ASSERT_TRUE(window.waitFor(QStringLiteral("focus")));
    const std::unique_ptr<KeyPoster> poster = makeSystemKeyPoster();
    ASSERT_TRUE(poster->mayPost());
    const std::pair<PostedKey, const char *> keys[] = {{PostedKey::right, "key Right"}, {PostedKey::left, "key Left"},
                                                       {PostedKey::space, "key space"}, {PostedKey::pageDown, "key Next"},
                                                       {PostedKey::pageUp, "key Prior"}};
    for (const auto &[key, line] : keys) {
        poster->post(key);
        ASSERT_TRUE(window.waitFor(QString::fromLatin1(line)));
    }
    EXPECT_EQ(window.lines().filter(QStringLiteral("key ")).size(), 5);
}

// Another client holds Alt+Shift+G: our grab of it is refused without an X
// error reaching anyone, and Alt+Shift+P still comes through.
TEST_F(WorkspaceDesktopTest, aTakenCombinationIsRefusedAndTheOtherWorks)
{
    Display *other = XOpenDisplay(nullptr);
    ASSERT_NE(other, nullptr);
    const KeyCode g = XKeysymToKeycode(other, XK_g);
    for (unsigned lock : {0u, unsigned(LockMask), unsigned(Mod2Mask), unsigned(LockMask | Mod2Mask)})
        XGrabKey(other, g, Mod1Mask | ShiftMask | lock, DefaultRootWindow(other), False, GrabModeAsync, GrabModeAsync);
    XSync(other, False);

    const std::unique_ptr<HotKeyGrabber> grabber = makeSystemHotKeyGrabber();
    std::vector<quint32> pressed;
    grabber->install([&](quint32 id) { pressed.push_back(id); });
    EXPECT_FALSE(grabber->grab(1, QKeyCombination(Qt::AltModifier | Qt::ShiftModifier, Qt::Key_G)));
    EXPECT_TRUE(grabber->grab(2, QKeyCombination(Qt::AltModifier | Qt::ShiftModifier, Qt::Key_P)));

    run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("alt+shift+g"), QStringLiteral("alt+shift+p")});
    ASSERT_TRUE(waitUntil([&] { return !pressed.empty(); }));
    EXPECT_EQ(pressed, std::vector<quint32>{2});
    XCloseDisplay(other);
}

// A property read gives exactly the items stored, whatever their width: the
// reply's length is already a byte count.
TEST_F(DesktopTest, aPropertyReadsAsExactlyItsItems)
{
    const X11Connection x = X11Connection::qt();
    ASSERT_TRUE(x);
    Display *display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    const Atom items = XInternAtom(display, "_KORVANI_TEST_ITEMS", False);
    const long three[3] = {11, 22, 33};
    XChangeProperty(display, DefaultRootWindow(display), items, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(three), 3);
    XSync(display, False);
    EXPECT_EQ(x.values32(x.root, x.atom("_KORVANI_TEST_ITEMS"), XCB_ATOM_CARDINAL),
              (std::vector<quint32>{11, 22, 33}));
    EXPECT_EQ(x.value32(x.root, x.atom("_KORVANI_TEST_ITEMS"), XCB_ATOM_CARDINAL), 11u);

    XChangeProperty(display, DefaultRootWindow(display), items, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char *>("abc"), 3);
    XSync(display, False);
    EXPECT_EQ(x.property(x.root, x.atom("_KORVANI_TEST_ITEMS"), XCB_ATOM_STRING), QByteArray("abc"));

    XDeleteProperty(display, DefaultRootWindow(display), items);
    XCloseDisplay(display);
}
