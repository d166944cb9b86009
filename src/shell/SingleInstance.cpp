#include "shell/SingleInstance.h"

#include "platform/PlainFile.h"

#include "platform/Timers.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray showRequest = "show\n";
const QByteArray shownAnswer = "shown\n";
// How often a launch looks again at a copy that holds the lock.
constexpr int lockLookMs = 50;
const QString socketName = QStringLiteral("korvani.socket");

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The user's cache folder: $XDG_CACHE_HOME when absolute, else ~/.cache.
QString cacheFolder()
{
    const QString cache = qEnvironmentVariable("XDG_CACHE_HOME");
    if (cache.startsWith(u'/'))
        return cache;
    return QDir::homePath() + QStringLiteral("/.cache");
}

} // namespace

const QString SingleInstance::notRespondingText = QStringLiteral("Korvani is running but not responding");

SingleInstance::SingleInstance(const QString &path, Timers &timers, QObject *parent)
    : QObject(parent)
    , pause([](int ms) { QThread::msleep(static_cast<unsigned long>(ms)); })
    , m_path(path)
    , m_timers(timers)
{
}

SingleInstance::~SingleInstance()
{
    // Callers still connected go first, quietly: their signals must not reach
    // an object half gone.
    for (auto &[client, timer] : m_clients) {
        client->disconnect(this);
        delete client;
    }
    if (m_lock >= 0)
        ::close(m_lock);
}

QString SingleInstance::privateFolderProblem(const QString &folder)
{
    struct stat info{};
    if (::lstat(QFile::encodeName(folder).constData(), &info) != 0)
        return folder + QStringLiteral(": ") + systemError(errno);
    if (S_ISLNK(info.st_mode))
        return folder + QStringLiteral(" is a symbolic link");
    if (!S_ISDIR(info.st_mode))
        return folder + QStringLiteral(" is not a folder");
    if (info.st_uid != ::getuid())
        return folder + QStringLiteral(" belongs to another user");
    if ((info.st_mode & 077) != 0)
        return folder + QStringLiteral(" is open to other users");
    return {};
}

QString SingleInstance::socketPath(QString *error)
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (runtime.startsWith(u'/') && privateFolderProblem(runtime).isEmpty())
        return runtime + u'/' + socketName;

    const QString cache = cacheFolder();
    const QString folder = cache + QStringLiteral("/Korvani");
    const QByteArray encoded = QFile::encodeName(folder);
    if (const std::optional<QString> failure = PlainFile::makeFolder(folder, 0700)) {
        if (error)
            *error = *failure;
        return {};
    }
    // A folder of our own that has become readable by others is made private
    // again before use; anything else in its place is refused.
    struct stat info{};
    if (::lstat(encoded.constData(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid())
        ::chmod(encoded.constData(), 0700);
    const QString problem = privateFolderProblem(folder);
    if (!problem.isEmpty()) {
        if (error)
            *error = problem;
        return {};
    }
    return folder + u'/' + socketName;
}

long SingleInstance::peerUid(qintptr descriptor)
{
    ucred credentials{};
    socklen_t size = sizeof(credentials);
    if (descriptor < 0 || ::getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
        return -1;
    return long(credentials.uid);
}

SingleInstance::Claim SingleInstance::fail(const QString &reason)
{
    m_failure = reason;
    return Claim::failed;
}

SingleInstance::Asked SingleInstance::askToShow() const
{
    QLocalSocket socket;
    socket.connectToServer(m_path, QIODevice::ReadWrite);
    if (!socket.waitForConnected(answerMs))
        return Asked::noListener;
    // Only a copy of this user's own is asked; a listener of anyone else is
    // no copy of ours.
    if (peerUid(socket.socketDescriptor()) != long(::getuid())) {
        socket.abort();
        return Asked::noListener;
    }
    QElapsedTimer waited;
    waited.start();
    socket.write(showRequest);
    socket.waitForBytesWritten(answerMs);
    while (!socket.canReadLine() && socket.state() == QLocalSocket::ConnectedState) {
        const qint64 left = answerMs - waited.elapsed();
        if (left <= 0 || !socket.waitForReadyRead(int(left)))
            break;
    }
    const bool answered = socket.canReadLine() && socket.readLine(shownAnswer.size() + 1) == shownAnswer;
    socket.abort();
    return answered ? Asked::answered : Asked::silent;
}

bool SingleInstance::takeLock()
{
    return ::flock(m_lock, LOCK_EX | LOCK_NB) == 0;
}

SingleInstance::Claim SingleInstance::claim()
{
    const Asked first = askToShow();
    if (first == Asked::answered)
        return Claim::shown;

    // The running copy holds a lock beside its socket for as long as it
    // lives; two launches at once cannot both take it.
    const QString lockPath = m_path + QStringLiteral(".lock");
    m_lock = ::open(QFile::encodeName(lockPath).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_lock < 0)
        return fail(lockPath + QStringLiteral(": ") + systemError(errno));
    if (takeLock())
        return listen(); // a listener that holds no lock is no copy of ours
    if (errno != EWOULDBLOCK) {
        const int error = errno;
        ::close(m_lock);
        m_lock = -1;
        return fail(lockPath + QStringLiteral(": ") + systemError(error));
    }
    // A copy holds the lock. One that listens and stays silent is stuck; one
    // that does not listen yet is starting and answers once it does, or is
    // quitting and lets go of the lock.
    Asked asked = first;
    for (int waited = 0; asked == Asked::noListener && waited < lockWaitMs; waited += lockLookMs) {
        pause(lockLookMs);
        if (takeLock())
            return listen();
        asked = askToShow();
    }
    ::close(m_lock);
    m_lock = -1;
    if (asked == Asked::answered)
        return Claim::shown;
    m_failure = notRespondingText;
    return Claim::notResponding;
}

SingleInstance::Claim SingleInstance::listen()
{
    // Ours now: whatever lies at the path is left over (a dead copy's socket,
    // a stray file) in our private folder, so it is removed. unlink never
    // follows a link.
    const QByteArray encoded = QFile::encodeName(m_path);
    struct stat info{};
    if (::lstat(encoded.constData(), &info) == 0) {
        if (S_ISDIR(info.st_mode))
            return fail(m_path + QStringLiteral(" is a folder"));
        if (::unlink(encoded.constData()) != 0)
            return fail(m_path + QStringLiteral(": ") + systemError(errno));
    }

    m_server = new QLocalServer(this);
    m_server->setMaxPendingConnections(maxClients);
    if (!m_server->listen(m_path)) {
        const QString reason = m_path + QStringLiteral(": ") + m_server->errorString();
        delete m_server;
        m_server = nullptr;
        return fail(reason);
    }
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
    return Claim::running;
}

void SingleInstance::stopListening()
{
    if (!m_server)
        return;
    m_server->disconnect(this);
    m_server->close(); // removes the socket
    delete m_server;
    m_server = nullptr;
    while (!m_clients.empty())
        drop(m_clients.front().first);
}

void SingleInstance::acceptConnections()
{
    while (QLocalSocket *client = m_server->nextPendingConnection()) {
        if (peerUid(client->socketDescriptor()) != long(::getuid())) {
            client->abort();
            client->deleteLater();
            continue;
        }
        // A launch sends its line at once: the caller that has waited
        // longest without one makes room.
        if (int(m_clients.size()) >= maxClients)
            drop(m_clients.front().first);
        serve(client);
    }
}

void SingleInstance::serve(QLocalSocket *client)
{
    client->setReadBufferSize(maxRequestBytes);
    std::unique_ptr<Timer> timeout = m_timers.oneShot([this, client] { drop(client); });
    timeout->start(clientTimeoutMs);
    m_clients.emplace_back(client, std::move(timeout));
    connect(client, &QLocalSocket::readyRead, this, [this, client] { readRequest(client); });
    connect(client, &QLocalSocket::disconnected, this, [this, client] { drop(client); });
    readRequest(client);
}

void SingleInstance::readRequest(QLocalSocket *client)
{
    const auto served = [client](const auto &entry) { return entry.first == client; };
    if (std::find_if(m_clients.begin(), m_clients.end(), served) == m_clients.end())
        return;
    if (client->canReadLine()) {
        if (client->readLine(maxRequestBytes + 1) == showRequest) {
            emit showRequested();
            // A few bytes into an empty socket: written at once.
            client->write(shownAnswer);
            client->flush();
        }
        drop(client);
    } else if (client->bytesAvailable() >= maxRequestBytes) {
        drop(client);
    }
}

void SingleInstance::drop(QLocalSocket *client)
{
    const auto found = std::find_if(m_clients.begin(), m_clients.end(),
                                    [client](const auto &entry) { return entry.first == client; });
    if (found == m_clients.end())
        return;
    // The timer may be what called this: it is let go on the next turn of
    // the loop, not while it runs.
    std::unique_ptr<Timer> timer = std::move(found->second);
    m_clients.erase(found);
    client->disconnect(this);
    client->abort();
    client->deleteLater();
    timer->stop();
    QMetaObject::invokeMethod(this, [done = std::shared_ptr<Timer>(std::move(timer))] {}, Qt::QueuedConnection);
}
