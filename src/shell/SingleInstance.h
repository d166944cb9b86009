#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

// One running copy per user: the first launch listens on a local socket; a
// later launch finds it there, asks it to show its window and ends.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    // `name` is the socket's name; serverName() gives the one per user.
    explicit SingleInstance(const QString &name, QObject *parent = nullptr);
    ~SingleInstance() override;

    // True when this process is the one that runs (it now listens); false
    // when another copy answered and was asked to show its window.
    bool claim();

    static QString serverName();

signals:
    // Another launch asked this copy to show its window.
    void showRequested();

private:
    void acceptConnections();

    QString m_name;
    QLocalServer *m_server = nullptr;
};
