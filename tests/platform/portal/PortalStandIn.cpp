// A desktop portal in a process of its own, for the colour-scheme tests and
// for trying Korvani by hand: it owns org.freedesktop.portal.Desktop on the
// session bus and answers Settings.Read for the appearance's colour scheme
// with the number it was started with (default 0). Once the name is its own
// it prints "ready"; each number on a line of its input becomes the new value
// and is announced with SettingChanged. It ends at the end of its input.
//
//   portal_stand_in 1        # prefers dark
//   echo 2 | portal_stand_in # announces light once, then ends

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QSocketNotifier>

#include <cstdio>
#include <unistd.h>

namespace {

const QString path = QStringLiteral("/org/freedesktop/portal/desktop");
const QString settings = QStringLiteral("org.freedesktop.portal.Settings");
const QString group = QStringLiteral("org.freedesktop.appearance");
const QString key = QStringLiteral("color-scheme");

} // namespace

class StandInSettings : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public:
    uint scheme = 0;

public slots:
    QDBusVariant Read(const QString &readGroup, const QString &readKey)
    {
        if (readGroup != group || readKey != key) {
            sendErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"),
                           QStringLiteral("Requested setting not found"));
            return {};
        }
        // The portal wraps the value twice.
        return QDBusVariant(QVariant::fromValue(QDBusVariant(scheme)));
    }
};

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    StandInSettings portal;
    if (argc > 1)
        portal.scheme = QString::fromLocal8Bit(argv[1]).toUInt();
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerObject(path, &portal, QDBusConnection::ExportAllSlots)
        || !bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop"))) {
        std::fprintf(stderr, "portal stand-in: cannot own the portal's name on the session bus\n");
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QByteArray pending;
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[256];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            QCoreApplication::quit();
            return;
        }
        pending.append(buffer, n);
        for (qsizetype end; (end = pending.indexOf('\n')) >= 0; pending.remove(0, end + 1)) {
            bool ok = false;
            const uint value = pending.left(end).trimmed().toUInt(&ok);
            if (!ok)
                continue;
            portal.scheme = value;
            QDBusMessage signal = QDBusMessage::createSignal(path, settings, QStringLiteral("SettingChanged"));
            signal << group << key << QVariant::fromValue(QDBusVariant(value));
            bus.send(signal);
            std::printf("announced %u\n", value);
            std::fflush(stdout);
        }
    });
    return app.exec();
}

#include "PortalStandIn.moc"
