#pragma once

#include "platform/x11/DesktopSupport.h"

#include <QString>

// A RandR monitor on the X screen (xrandr --setmonitor), gone again at the
// end of the scope. Given the output "screen" (Xvfb's only one), it stands
// in for the screen's own monitor, so the screen looks that size.
class Monitor
{
public:
    Monitor(const QString &name, const QString &geometry, const QString &outputs = QStringLiteral("none"))
        : m_name(name)
    {
        m_added = DesktopSupport::run(QStringLiteral("xrandr"), {QStringLiteral("--setmonitor"), name, geometry, outputs})
            == 0;
    }
    ~Monitor() { remove(); }
    Monitor(const Monitor &) = delete;
    Monitor &operator=(const Monitor &) = delete;

    bool added() const { return m_added; }
    void remove()
    {
        if (m_added)
            DesktopSupport::run(QStringLiteral("xrandr"), {QStringLiteral("--delmonitor"), m_name});
        m_added = false;
    }

private:
    QString m_name;
    bool m_added = false;
};
