#pragma once

#include "design/Components/HandTables.h"
#include "tracking/EngineRecords.h"

#include <QColor>
#include <QQuickPaintedItem>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <vector>

// The 21 tracked hand points as a skeleton over the whole item, mirrored in x
// to match the mirrored camera preview. Anything but exactly 21 points draws
// nothing. Takes no clicks, so views beneath stay usable.
class HandSkeleton : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    // A list of points in the tracker's convention (fractions of the 4:3
    // window, origin top left, not mirrored): QML points or objects with x and
    // y. An empty list, or one with an entry that is neither, is no hand.
    Q_PROPERTY(QVariantList points READ pointList WRITE setPointList NOTIFY changed)
    Q_PROPERTY(QColor bone READ bone WRITE setBone NOTIFY changed)
    Q_PROPERTY(QColor joint READ joint WRITE setJoint NOTIFY changed)
    // Unset (invalid) means G.signal.
    Q_PROPERTY(QColor tip READ tip WRITE setTip NOTIFY changed)
    // The bone line width ("width" is the item's own).
    Q_PROPERTY(double boneWidth READ boneWidth WRITE setBoneWidth NOTIFY changed)
    Q_PROPERTY(double tipRadius READ tipRadius WRITE setTipRadius NOTIFY changed)
    Q_PROPERTY(double jointRadius READ jointRadius WRITE setJointRadius NOTIFY changed)

public:
    struct Style
    {
        QColor bone;
        QColor joint;
        QColor tip;
        double width = 3;
        double tipRadius = 6;
        double jointRadius = 3;
    };

    explicit HandSkeleton(QQuickItem *parent = nullptr);

    // The default look: bones 0xF6F5F1 at 0.9, joints 0xF6F5F1, tips G.signal.
    static Style defaultStyle();

    const std::optional<std::vector<Pt>> &points() const { return m_points; }
    void setPoints(const std::optional<std::vector<Pt>> &points);

    QVariantList pointList() const;
    void setPointList(const QVariantList &points);
    QColor bone() const { return m_style.bone; }
    void setBone(const QColor &color);
    QColor joint() const { return m_style.joint; }
    void setJoint(const QColor &color);
    QColor tip() const { return m_tip; }
    void setTip(const QColor &color);
    double boneWidth() const { return m_style.width; }
    void setBoneWidth(double width);
    double tipRadius() const { return m_style.tipRadius; }
    void setTipRadius(double radius);
    double jointRadius() const { return m_style.jointRadius; }
    void setJointRadius(double radius);

    void paint(QPainter *painter) override;

    static std::optional<std::vector<Pt>> pointsFromList(const QVariantList &list);
    // Where a hand point lands in a view of `size`: mirrored in x.
    static QPointF place(const Pt &point, const QSizeF &size);
    // Bone pairs that are not two indices within 0…20 are skipped.
    static void draw(QPainter &painter, const QSizeF &size, const std::optional<std::vector<Pt>> &points,
                     const Style &style, const HandTables::Bones &bones, const std::set<int> &tips);

signals:
    void changed();

private:
    template <typename T>
    void set(T &field, const T &value);

    std::optional<std::vector<Pt>> m_points;
    Style m_style = defaultStyle();
    QColor m_tip;
};
