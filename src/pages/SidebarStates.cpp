/*
 * Turns the presenting, practice and camera flags into the sidebar's texts and colours. It keeps
 * no state: callers pass the flags in, while when() also reads the clock and practiceDone() reads
 * the Store. Where running and practicing are both set, running wins in the title, the state, the
 * availability and the hint alike, so these agree with each other.
 */
#include "pages/SidebarStates.h"

#include "core/store/Store.h"
#include "design/Colors.h"
#include "pages/Chords.h"
#include "pages/RelativeTime.h"
#include "platform/IsolatedName.h"

QString SidebarStates::startTitle(bool running)
{
    return running ? QStringLiteral("Stop presenting") : QStringLiteral("Start presenting");
}

QString SidebarStates::state(bool running, bool paused, bool practicing)
{
    if (running)
        return paused ? QStringLiteral("Paused") : QStringLiteral("Presenting");
    return practicing ? QStringLiteral("Practising") : QStringLiteral("Ready");
}

bool SidebarStates::startAvailable(bool hasConsent, bool running, bool practicing)
{
    // Running is tested first, so Stop stays available even without consent or during practice.
    return running || (hasConsent && !practicing);
}

QString SidebarStates::startHint(bool running, bool practicing, const QStringList &taken)
{
    if (practicing && !running)
        return QStringLiteral("Leave practice first");
    return Chords::hint(Chords::toggle(), taken);
}

QColor SidebarStates::tile(bool running, bool paused, const QColor &ink, const QColor &signal)
{
    if (!running)
        return withOpacity(ink, 0.12);
    return paused ? signal : colorFromHex(0x2F9E5B);
}

QColor SidebarStates::symbol(bool running, const QColor &ink2)
{
    return running ? QColor(Qt::white) : ink2;
}

QString SidebarStates::cameraLine(bool cameraOn)
{
    // Short enough for the sidebar footer beside its tile.
    return cameraOn ? QStringLiteral("Camera on \u00B7 stays local")
                    : QStringLiteral("Camera off \u00B7 free \u00B7 no account");
}

QString SidebarStates::when(const QDateTime &date)
{
    // The clock is read at each call, so a text already returned does not age until the method is
    // called again.
    return RelativeTime::shortText(date, QDateTime::currentDateTime());
}

bool SidebarStates::practiceDone()
{
    return Store::practiceDone();
}

QString SidebarStates::gestureCount(double count)
{
    const QString number = QString::number(count, 'f', 0);
    // The noun follows the rounded text, not the raw number: 1.2 gives "1 gesture" and 1.6 gives
    // "2 gestures".
    return number + (number == QLatin1String("1") ? QStringLiteral(" gesture") : QStringLiteral(" gestures"));
}

QString SidebarStates::app(const QString &name)
{
    return isolatedName(name);
}
