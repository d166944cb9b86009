#pragma once

#include <QImage>
#include <QObject>
#include <QString>

#include <optional>

// Other applications' icons, by the identifier their windows give (the window
// class). Finding one reads other programs' files, so the answer may come
// later. Main thread only.
class AppIcons : public QObject
{
    Q_OBJECT

public:
    // The icon for `identifier` as far as it is known: absent while it is
    // looked up (found() follows), a null image when the desktop has none.
    virtual std::optional<QImage> icon(const QString &identifier) = 0;

signals:
    // The icon for `identifier` is known now.
    void found(const QString &identifier);
};
