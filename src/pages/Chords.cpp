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
        if (native[i] == QLatin1Char('+') && !key.isEmpty()) {
            caps.append(key);
            key.clear();
        } else {
            key.append(native[i]);
        }
    }
    if (!key.isEmpty())
        caps.append(key);
    return caps;
}
