#pragma once

#include "tracking/EngineRecords.h"

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// A gesture pictogram from the engine's glyph table, fitted to the item: one
// pose ("peace"), or two joined by an arrow ("peace>fist": the first small and
// faint on the left, the second full height on the right).
class GlyphView : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString spec READ spec WRITE setSpec NOTIFY changed)
    // Unset (invalid) colours mean their defaults: G.ink, G.signal, and for
    // faint the ink at 0.35.
    Q_PROPERTY(QColor ink READ ink WRITE setInk NOTIFY changed)
    Q_PROPERTY(QColor signal READ signal WRITE setSignal NOTIFY changed)
    Q_PROPERTY(QColor faint READ faint WRITE setFaint NOTIFY changed)

public:
    struct Colors
    {
        QColor ink;
        QColor signal;
        QColor faint; // invalid: ink at 0.35
    };

    explicit GlyphView(QQuickItem *parent = nullptr);

    QString spec() const { return m_spec; }
    void setSpec(const QString &spec);
    QColor ink() const { return m_ink; }
    void setInk(const QColor &ink);
    QColor signal() const { return m_signal; }
    void setSignal(const QColor &signal);
    QColor faint() const { return m_faint; }
    void setFaint(const QColor &faint);

    void paint(QPainter *painter) override;

    // The whole spec into a w × h box at the painter's origin.
    static void drawSpec(QPainter &painter, const GlyphTable &table, const QString &spec, const QSizeF &size,
                         const Colors &colors);
    // One named pose into `box`; `faded` turns the highlighting of hot dots
    // off. An unknown name, or a pose without points, draws nothing.
    static void drawPose(QPainter &painter, const GlyphTable &table, const QString &name, const QRectF &box,
                         const QColor &ink, const QColor &signal, bool faded);

signals:
    void changed();

private:
    void set(QColor &field, const QColor &value);

    QString m_spec;
    QColor m_ink;
    QColor m_signal;
    QColor m_faint;
};
