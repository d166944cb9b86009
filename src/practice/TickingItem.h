#pragma once

#include <QQuickPaintedItem>
#include <QTimer>

// A painted item that redraws on its own at most 30 times a second while it
// is visible and running, drawing a pure function of `now` (seconds of the
// steady clock, so every such item shows the same phase at the same
// moment). A stopped item draws the `now` it was given, which is how tests
// and the gallery pick a moment.
class TickingItem : public QQuickPaintedItem
{
    Q_OBJECT
    Q_PROPERTY(double now READ now WRITE setNow NOTIFY nowChanged)
    Q_PROPERTY(bool running READ running WRITE setRunning NOTIFY runningChanged)

public:
    explicit TickingItem(QQuickItem *parent = nullptr);

    double now() const { return m_now; }
    void setNow(double now);
    bool running() const { return m_running; }
    void setRunning(bool running);

signals:
    void nowChanged();
    void runningChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    void retime();

    double m_now = 0;
    bool m_running = true;
    QTimer m_timer;
};
