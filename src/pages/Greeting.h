#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The Home page's greeting line, before it is upper-cased: the phrase of the
// hour, then ", " and the first name when there is one.
namespace Greeting {

// "Working late" before 5, "Good morning" before 12, "Good afternoon" before
// 18, else "Good evening".
QString phrase(int hour);
// The first word of the full name; words are split at spaces, empty pieces
// dropped.
QString firstName(const QString &fullName);
QString text(int hour, const QString &fullName);
// Now, for the user the process runs as.
QString text();

} // namespace Greeting

// For QML: `Greeting.text()`, worked out at each call.
class GreetingQml : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Greeting)
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE static QString text() { return Greeting::text(); }
};
