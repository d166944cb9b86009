#pragma once

#include "platform/ColorScheme.h"

#include <QDBusConnection>
#include <QObject>
#include <QVariant>

class QDBusVariant;

// The desktop portal's "color-scheme" setting (namespace
// org.freedesktop.appearance) on the session bus, with its change signal.
// The portal is a program of its own: it may start after Korvani, end and
// start again; each time it comes on the bus its value is read anew.
class ColorSchemePortal final : public QObject, public ColorSchemeSource
{
    Q_OBJECT

public:
    explicit ColorSchemePortal(QDBusConnection bus = QDBusConnection::sessionBus(), QObject *parent = nullptr);

    std::optional<ColorScheme> current() override;
    void setChangeHandler(std::function<void(ColorScheme)> handler) override;

    // The portal's number: 1 prefers dark, 2 prefers light, anything else
    // (0 included) no preference; absent when the value is no number.
    static std::optional<ColorScheme> fromPortal(const QVariant &value);

private slots:
    void settingChanged(const QString &group, const QString &key, const QDBusVariant &value);

private:
    void readWhenItComes();
    void tell(const QVariant &value);

    QDBusConnection m_bus;
    std::function<void(ColorScheme)> m_handler;
};
