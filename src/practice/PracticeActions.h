#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class AppModel;
class PracticeModel;

Q_MOC_INCLUDE("core/AppModel.h")
Q_MOC_INCLUDE("practice/PracticeModel.h")

// What the Practice Zone's rail does that takes more than one model call,
// as the QML singleton PracticeActions.
class PracticeActions : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // "Start on my presentation": practice ends first (so the start is not
    // refused for practising), then presenting starts, and the page turns to
    // Home last: turning the page destroys the Practice Zone, and with it
    // the QML handler that called this.
    Q_INVOKABLE static void startPresenting(PracticeModel *pm, AppModel *app);
};
