#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// Which view the root view shows for a page (its raw value: "home",
// "practice", …). A page whose view is not built yet shows a plain
// placeholder with the page's title. A QML singleton; pure functions.
class PageViews : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE static QUrl source(const QString &page);
    // The first-run flow's view.
    Q_INVOKABLE static QUrl onboarding();
    // The placeholder's view.
    static QUrl placeholder();
};
