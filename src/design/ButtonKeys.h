#pragma once

#include <QObject>

// Return and Enter press the button that has the keyboard's focus, as Space
// does and as buttons on this desktop do: the button goes down with the key
// and acts when it is let go, once however long the key is held. While a
// button has the focus the key is its own, so no shortcut or key handler
// around it acts on the same press. Qt Quick's buttons answer Space alone.
class ButtonKeys : public QObject
{
    Q_OBJECT

public:
    // Watches every key sent in the application from now on; once.
    static void install();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ButtonKeys() = default;
};
