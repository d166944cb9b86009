/*
 * Words the hot keys for buttons, menus and notices, given the list of chords another program
 * holds. Chords travel in portable form and become native text only for display, through text().
 * The functions keep no state: each asks the `taken` list afresh and leaves out, or explains, a
 * chord found there.
 */
#include "pages/Chords.h"

#include <QKeySequence>

QString Chords::text(const QString &portable)
{
    return QKeySequence(portable, QKeySequence::PortableText).toString(QKeySequence::NativeText);
}

QStringList Chords::keys(const QString &portable)
{
    const QString native = text(portable);
    QStringList caps;
    QString key;
    // A lone "+" is a key of its own ("Ctrl++").
    for (qsizetype i = 0; i < native.size(); ++i) {
        // A "+" ends a key only when one has been collected. In "Ctrl++" the first "+" closes
        // "Ctrl" and empties `key`, so the second is appended as a key itself.
        if (native[i] == QLatin1Char('+') && !key.isEmpty()) {
            caps.append(key);
            key.clear();
        } else {
            key.append(native[i]);
        }
    }
    // The last key has no "+" after it and is added here; an empty chord gives no caps.
    if (!key.isEmpty())
        caps.append(key);
    return caps;
}

QString Chords::hint(const QString &portable, const QStringList &taken)
{
    // The match is on the exact portable string, so `taken` must spell a chord as toggle() and
    // pause() do: "Shift+Alt+G" would not match "Alt+Shift+G".
    return taken.contains(portable) ? QString() : text(portable);
}

QStringList Chords::promisedKeys(const QString &portable, const QStringList &taken)
{
    return taken.contains(portable) ? QStringList() : keys(portable);
}

QString Chords::menuHint(const QString &portable, const QStringList &taken)
{
    if (taken.contains(portable))
        return QStringLiteral("%1: taken by another program").arg(text(portable));
    return text(portable);
}

QString Chords::anytime(const QStringList &taken)
{
    // Said beside Start while nothing is presented.
    if (taken.contains(toggle()) || taken.contains(pause()))
        return takenNotice(taken, false, false, false);
    return QStringLiteral("Start or stop anytime with %1, pause with %2.").arg(text(toggle()), text(pause()));
}

QString Chords::takenNotice(const QStringList &taken, bool running, bool paused, bool practicing)
{
    const bool toggleTaken = taken.contains(toggle());
    const bool pauseTaken = taken.contains(pause());
    if (!toggleTaken && !pauseTaken)
        return {};
    // At least one chord is taken from here on, so when it isn't both, the one not matching
    // toggleTaken must be pause.
    const QString said = toggleTaken && pauseTaken
        ? QStringLiteral("%1 and %2 are taken by another program, so they do nothing here")
              .arg(text(toggle()), text(pause()))
        : QStringLiteral("%1 is taken by another program, so it does nothing here")
              .arg(text(toggleTaken ? toggle() : pause()));
    // Only a button the state shows and lets be pressed is named: Start while
    // nothing is presented and no practice is on, Stop and Pause (or Resume)
    // while presenting.
    QStringList works;
    // While presenting this is Stop, even during practice; otherwise it is Start, unless practice
    // is on, when no button is named.
    if (toggleTaken && (running || !practicing))
        works << (running ? QStringLiteral("Stop") : QStringLiteral("Start"));
    if (pauseTaken && running)
        works << (paused ? QStringLiteral("Resume") : QStringLiteral("Pause"));
    // Reached, for example, when only the pause chord is taken and nothing is presented.
    if (works.isEmpty())
        return said + QLatin1Char('.');
    if (works.size() == 1)
        return said + QStringLiteral(": the %1 button works.").arg(works.front());
    // Two entries need both chords taken while presenting; the toggle's button was added first, so
    // the buttons follow the order of the chords in `said`.
    return said + QStringLiteral(": the %1 and %2 buttons work.").arg(works[0], works[1]);
}

QString Chords::cameraOff(const QStringList &taken)
{
    // The two sentences are chosen separately, so one taken chord doesn't remove the mention of
    // the other.
    const QString off = taken.contains(toggle())
        ? QStringLiteral("Pressing Stop or closing the Practice Zone turns it off.")
        : QStringLiteral("Pressing Stop, closing the Practice Zone, or %1 turns it off.").arg(text(toggle()));
    const QString paused = taken.contains(pause())
        ? QStringLiteral("While gestures are paused, no frames are analysed.")
        : QStringLiteral("While gestures are paused (%1), no frames are analysed.").arg(text(pause()));
    return off + QLatin1Char(' ') + paused;
}

QString Chords::stopAnytime(const QStringList &taken)
{
    // Only the toggle chord stops presenting, so a taken pause chord changes nothing here.
    if (taken.contains(toggle()))
        return QStringLiteral("Stop anytime from the tray.");
    return QStringLiteral("Stop anytime from the tray or with %1.").arg(text(toggle()));
}
