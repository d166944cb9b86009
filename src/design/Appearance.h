#pragma once

#include <QObject>

// Tells views when the appearance turns between light and dark, so that
// drawings and the QML tokens re-resolve. Qt 6.4 reports no colour-scheme
// change, so this watches the application palette (see isDarkPalette).
class Appearance : public QObject
{
    Q_OBJECT

public:
    // The one watcher, created on first use on the GUI thread.
    static Appearance *instance();

    bool isDark() const { return m_dark; }

signals:
    void changed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Appearance();
    void recheck();

    bool m_dark = false;
};
