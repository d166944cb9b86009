#pragma once

#include "shell/support/ShellRig.h"

#include "QuickScene.h"

#include <QQuickItem>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

// One view of Korvani.Pages on the shared model, drawn offscreen; clicks go
// through Qt's own event path.
struct OffscreenView
{
    std::unique_ptr<QuickScene> scene;

    explicit OffscreenView(const char *file, QSize size = {1180, 780})
    {
        QString error;
        scene = QuickScene::loadFile(QUrl(QStringLiteral("qrc:/Korvani/Pages/%1.qml").arg(QLatin1String(file))),
                                     size, {}, &error);
        EXPECT_TRUE(scene) << error.toStdString();
        if (scene) {
            scene->root()->setSize(size);
            scene->grab();
        }
    }
    // Visible and laid out, after the latest state is drawn.
    QQuickItem *shown(const QString &name)
    {
        scene->grab();
        QQuickItem *item = ShellRig::findIn(scene->root(), name);
        return item && item->isVisible() && item->width() > 0 ? item : nullptr;
    }
    QString text(const QString &name)
    {
        QQuickItem *item = shown(name);
        return item ? item->property("text").toString() : QString();
    }
    // A click in the middle of the item; the view is drawn again after it.
    void click(const QString &name)
    {
        QQuickItem *item = shown(name);
        ASSERT_TRUE(item) << name.toStdString();
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(scene->window(), Qt::LeftButton, {}, centre.toPoint());
        scene->grab();
    }
};
