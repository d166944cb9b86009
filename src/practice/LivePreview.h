#pragma once

#include "design/Components/PreviewFeed.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// The camera picture for the camera tiles, as the QML singleton
// LivePreview: one feed that follows the application model's tracker, made
// the first time QML asks for it. Without an application model (tests, the
// gallery) the feed stays empty and the tiles draw their dark ground.
class LivePreview : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(PreviewFeed *feed READ feed CONSTANT)

public:
    explicit LivePreview(QObject *parent = nullptr);

    PreviewFeed *feed() { return &m_feed; }

    static LivePreview *create(QQmlEngine *, QJSEngine *);

private:
    PreviewFeed m_feed;
};
