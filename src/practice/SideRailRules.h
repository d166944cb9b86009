#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// What the Practice Zone's header and side rail show: tab subtitles, the
// gesture rows that follow the course, the Restart / Skip link, the
// end-of-course buttons and the small camera's caption. Tabs are their raw
// values ("course", "sandbox", "check"). Stateless: the singleton
// SideRailRules in QML.
class SideRailRules : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The six short cues, one per course step 1…6.
    Q_PROPERTY(QStringList shortCues READ shortCues CONSTANT)
    // One row per gesture of GestureList.all, in its order:
    // { glyph, title, detail (the cue), step (the course step teaching it) }.
    Q_PROPERTY(QVariantList rows READ rows CONSTANT)

public:
    using QObject::QObject;

    QStringList shortCues() const;
    QVariantList rows() const;

    // Any tab other than course and sandbox counts as the camera check.
    Q_INVOKABLE QString subtitle(const QString &tab) const;
    // The subtitle on two lines, for a header with less room: broken at its
    // middle dot, or else at the space nearest its middle.
    Q_INVOKABLE QString subtitleLines(const QString &tab) const;
    Q_INVOKABLE bool highlighted(const QString &tab, int slide, int step) const;
    Q_INVOKABLE bool showsLink(const QString &tab) const;
    Q_INVOKABLE QString linkLabel(bool finished) const;
    Q_INVOKABLE bool showsFinishButtons(const QString &tab, bool finished) const;
    // The camera check shows the camera large: the rail's small one would
    // show the same picture twice.
    Q_INVOKABLE bool showsCamera(const QString &tab) const;
    // The small camera's height with `room` left in the rail beside the
    // headline, the rows, the message and the way out: 4:3 of the rail's
    // `width` when there is room, smaller in a short window, and 0 (none)
    // below the least a hand can be made out in.
    Q_INVOKABLE double cameraHeight(double room, double width) const;
    // First match wins: gestures off, no hand, "Hand in view" for a hand
    // that makes no shape, the shape's name, "Tracked".
    Q_INVOKABLE QString caption(bool enabled, bool hasHand, const QString &shape) const;
};
