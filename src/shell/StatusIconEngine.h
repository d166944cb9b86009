#pragma once

#include "design/RunState.h"

#include <QColor>
#include <QIconEngine>
#include <QImage>

#include <optional>

// The tray icon for a run state, drawn at whatever size the tray asks for,
// in an ink that shows on the tray's panel with a thin halo of the opposite
// tone, so it also reads when the panel's colour was guessed wrong. While
// presenting its laser dot is lit in the signal colour.
class StatusIconEngine : public QIconEngine
{
public:
    StatusIconEngine(RunState state, QColor panel);

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override;
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QIconEngine *clone() const override;
    QString key() const override;

    // Dark ink on a light panel, light ink on a dark one.
    static QColor inkFor(const QColor &panel);
    // The icon as a QIcon.
    static QIcon icon(RunState state, const QColor &panel);
    // The mark in `rect` (a square is used) with its halo.
    static void draw(QPainter &painter, const QRect &rect, RunState state, const QColor &panel);
    // The panel's colour in a picture of the icon's place on the screen: the
    // most common colour of its outer columns, which the mark leaves empty;
    // none from a picture too small to have any.
    static std::optional<QColor> panelIn(const QImage &place);

private:
    RunState m_state;
    QColor m_panel;
};
