#include "shell/SingleInstance.h"

#include <QLocalServer>
#include <QLocalSocket>

#include <unistd.h>

namespace {

const QByteArray showRequest = "show\n";
// A copy that is starting up or busy answers within this; longer means the
// socket is left over from a copy that died.
constexpr int answerMs = 1500;

} // namespace

SingleInstance::SingleInstance(const QString &name, QObject *parent)
    : QObject(parent)
    , m_name(name)
{
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::serverName()
{
    return QStringLiteral("korvani-%1").arg(getuid());
}

bool SingleInstance::claim()
{
    QLocalSocket socket;
    socket.connectToServer(m_name, QIODevice::WriteOnly);
    if (socket.waitForConnected(answerMs)) {
        socket.write(showRequest);
        socket.waitForBytesWritten(answerMs);
        socket.disconnectFromServer();
        return false;
    }
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_name)) {
        // Nobody answered, so the socket is stale: take it over.
        QLocalServer::removeServer(m_name);
        m_server->listen(m_name);
    }
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
    return true;
}

void SingleInstance::acceptConnections()
{
    while (QLocalSocket *client = m_server->nextPendingConnection()) {
        const auto read = [this, client] {
            if (client->canReadLine() && client->readLine() == showRequest)
                emit showRequested();
        };
        connect(client, &QLocalSocket::readyRead, this, read);
        connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
        read();
    }
}
