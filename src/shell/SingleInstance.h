#pragma once

#include "platform/Timer.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QLocalServer;
class QLocalSocket;
class Timers;

// One running copy per user: the first launch takes a lock and listens on a
// local socket beside it, in a folder only the user can reach; a later launch
// finds it there, asks it to show its window, waits for its answer and ends.
// Only a peer of the same user counts, on either side, and the listener gives
// no caller more than a few bytes and a second; when every place is taken,
// the caller waiting longest makes room for a new one.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    enum class Claim {
        // This process is the one that runs; it now listens.
        running,
        // Another copy was asked to show its window and answered.
        shown,
        // Another copy holds the lock but did not answer in time.
        notResponding,
        // None of these: failure() says why. Running on would put a second
        // copy on the same records.
        failed,
    };

    // Connections served at once; more are closed at once.
    static constexpr int maxClients = 4;
    // The longest request read; a caller that sends more is cut off.
    static constexpr int maxRequestBytes = 16;
    // A caller that has not sent its line by then is cut off.
    static constexpr int clientTimeoutMs = 1000;
    // How long a launch waits for the running copy's answer.
    static constexpr int answerMs = 1000;
    // How long a launch waits for a copy that holds the lock to listen (it is
    // starting) or to let go of it (it is quitting, which takes at most 2 s).
    static constexpr int lockWaitMs = 2500;

    // `path` is the socket's full path (socketPath() gives the one per user);
    // `timers` time the callers and outlive this object.
    SingleInstance(const QString &path, Timers &timers, QObject *parent = nullptr);
    ~SingleInstance() override;

    Claim claim();
    // Why the claim failed, for the user; empty otherwise.
    const QString &failure() const { return m_failure; }
    // What a launch says when the running copy does not answer.
    static const QString notRespondingText;

    // Stops listening and lets every caller go, first thing at quit: a
    // launch from now on finds no copy to answer it. The lock is kept.
    void stopListening();

    // Waits between two looks at a copy that holds the lock; sleeps the given
    // milliseconds unless a test puts something else here.
    std::function<void(int ms)> pause;

    // Callers being served now.
    int openClients() const { return int(m_clients.size()); }

    // The socket's path: in $XDG_RUNTIME_DIR when that is the user's own
    // private folder, else in a private folder "Korvani" in the user's cache
    // folder ($XDG_CACHE_HOME, else ~/.cache), made here if missing; never in
    // the temporary folder, where anyone could take the name first. Empty,
    // with the reason in `error`, when no folder of the user's own can be had.
    static QString socketPath(QString *error);

    // Why `folder` is not private to this user (missing, a link, not a
    // folder, someone else's, open to others); empty when it is.
    static QString privateFolderProblem(const QString &folder);

    // The user id of the process at the other end of a connected local
    // socket, or -1 when the system does not say.
    static long peerUid(qintptr descriptor);

signals:
    // Another launch asked this copy to show its window.
    void showRequested();

private:
    void acceptConnections();
    void serve(QLocalSocket *client);
    void readRequest(QLocalSocket *client);
    void drop(QLocalSocket *client);
    // What became of a show request.
    enum class Asked { answered, noListener, silent };
    Asked askToShow() const;
    bool takeLock();
    Claim listen();
    Claim fail(const QString &reason);

    QString m_path;
    Timers &m_timers;
    QString m_failure;
    int m_lock = -1;   // held while this copy runs
    QLocalServer *m_server = nullptr;
    // In the order they came, each with its cut-off.
    std::vector<std::pair<QLocalSocket *, std::unique_ptr<Timer>>> m_clients;
};
