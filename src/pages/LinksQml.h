#pragma once

#include "platform/UrlOpener.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// Links for QML, as the singleton Links: a button opens a member by name.
class LinksQml : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Links)
    QML_SINGLETON

public:
    using QObject::QObject;

    // One open request for the member's address; nothing when the member has
    // no address or no opener is installed. False when nothing opened it.
    Q_INVOKABLE bool open(const QString &name) const;
    // What to tell the user when nothing opened the member's address, which
    // is shown with it to copy.
    Q_INVOKABLE QString unopened(const QString &name) const;
    // Puts the member's address (as `address` gives it) on the clipboard.
    Q_INVOKABLE void copy(const QString &name) const;
    // The member's address as text (a mail address without "mailto:"), for
    // pages that show it; empty when it has none.
    Q_INVOKABLE QString address(const QString &name) const;
    // The member's host name as a page shows it ("korvani.example"); empty
    // when it has none.
    Q_INVOKABLE QString host(const QString &name) const;

    // The opener every open goes through, set once by the program (tests set
    // a fake); nullptr opens nothing. Not owned.
    static void setOpener(UrlOpener *opener);
};
