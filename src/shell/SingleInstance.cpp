#include "shell/SingleInstance.h"

#include "platform/Timers.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray showRequest = "show\n";
// A copy that is starting up or busy answers within this; longer means the
// socket is left over from a copy that died.
constexpr int answerMs = 1500;
// How long a copy that holds the lock may take to start listening.
constexpr int startingAttempts = 10;
constexpr unsigned long startingPauseMs = 50;
const QString socketName = QStringLiteral("korvani.socket");

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

SingleInstance::SingleInstance(const QString &path, Timers &timers, QObject *parent)
    : QObject(parent)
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

    const QString folder = QDir::tempPath() + QStringLiteral("/korvani-%1").arg(::getuid());
    const QByteArray encoded = QFile::encodeName(folder);
    if (::mkdir(encoded.constData(), 0700) != 0 && errno != EEXIST) {
        if (error)
            *error = folder + QStringLiteral(": ") + systemError(errno);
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

bool SingleInstance::askToShow() const
{
    QLocalSocket socket;
    socket.connectToServer(m_path, QIODevice::ReadWrite);
    if (!socket.waitForConnected(answerMs))
        return false;
    // Only a copy of this user's own is asked; a listener of anyone else is
    // no copy of ours.
    if (peerUid(socket.socketDescriptor()) != long(::getuid())) {
        socket.abort();
        return false;
    }
    socket.write(showRequest);
    socket.waitForBytesWritten(answerMs);
    socket.disconnectFromServer();
    return true;
}

SingleInstance::Claim SingleInstance::claim()
{
    if (askToShow())
        return Claim::shown;

    // The running copy holds a lock beside its socket for as long as it
    // lives; two launches at once cannot both take it.
    const QString lockPath = m_path + QStringLiteral(".lock");
    m_lock = ::open(QFile::encodeName(lockPath).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_lock < 0)
        return fail(lockPath + QStringLiteral(": ") + systemError(errno));
    if (::flock(m_lock, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(m_lock);
        m_lock = -1;
        if (error != EWOULDBLOCK)
            return fail(lockPath + QStringLiteral(": ") + systemError(error));
        // Another copy is starting: it answers once it listens.
        for (int attempt = 0; attempt < startingAttempts; ++attempt) {
            if (askToShow())
                return Claim::shown;
            QThread::msleep(startingPauseMs);
        }
        return fail(QStringLiteral("another copy of Korvani holds %1 but does not answer").arg(lockPath));
    }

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

void SingleInstance::acceptConnections()
{
    while (QLocalSocket *client = m_server->nextPendingConnection()) {
        if (int(m_clients.size()) >= maxClients || peerUid(client->socketDescriptor()) != long(::getuid())) {
            client->abort();
            client->deleteLater();
            continue;
        }
        serve(client);
    }
}

void SingleInstance::serve(QLocalSocket *client)
{
    client->setReadBufferSize(maxRequestBytes);
    std::unique_ptr<Timer> timeout = m_timers.oneShot([this, client] { drop(client); });
    timeout->start(clientTimeoutMs);
    m_clients.emplace(client, std::move(timeout));
    connect(client, &QLocalSocket::readyRead, this, [this, client] { readRequest(client); });
    connect(client, &QLocalSocket::disconnected, this, [this, client] { drop(client); });
    readRequest(client);
}

void SingleInstance::readRequest(QLocalSocket *client)
{
    if (!m_clients.count(client))
        return;
    if (client->canReadLine()) {
        if (client->readLine(maxRequestBytes + 1) == showRequest)
            emit showRequested();
        drop(client);
    } else if (client->bytesAvailable() >= maxRequestBytes) {
        drop(client);
    }
}

void SingleInstance::drop(QLocalSocket *client)
{
    const auto found = m_clients.find(client);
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
