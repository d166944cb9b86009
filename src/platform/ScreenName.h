#pragma once

#include <QString>

class QScreen;

// A screen's name (its connector, "HDMI-1", or the name given to a monitor
// with xrandr --setmonitor), as text. Qt reads a monitor's name one byte a
// character, as Latin-1, while the names people give are UTF-8 in practice:
// "Büro" would read "BÃ¼ro". Not isolated: a text of ours isolates it.
QString screenName(const QScreen &screen);

// A name read one byte a character, read again as UTF-8 where its bytes are
// valid UTF-8; any other name as it is (Latin-1 then, or already read as
// more than bytes).
QString utf8WhereValid(const QString &name);
