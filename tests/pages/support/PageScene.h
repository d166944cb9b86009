#pragma once

#include "core/AppModel.h"

#include "QuickScene.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QQuickItem>
#include <QtQml/QQmlExtensionPlugin>

#include <memory>

// The modules the pages import, beside Korvani.Design (QuickScene's).
Q_IMPORT_QML_PLUGIN(Korvani_CorePlugin)
Q_IMPORT_QML_PLUGIN(Korvani_OverlayPlugin)
Q_IMPORT_QML_PLUGIN(Korvani_PracticePlugin)
Q_IMPORT_QML_PLUGIN(Korvani_PagesPlugin)

// One page of Korvani.Pages on a given model, offscreen, with ways to find
// its controls and work them as their own input handlers do.
class PageScene
{
public:
    // `view`: a file of Korvani.Pages, or a whole "qrc:" address.
    PageScene(AppModel &model, const QString &view, QSize size = {1180, 780})
    {
        AppModel::setShared(&model);
        const QUrl url = view.startsWith(QLatin1String("qrc:")) ? QUrl(view) : QUrl(QStringLiteral("qrc:/Korvani/Pages/") + view);
        m_scene = QuickScene::loadFile(url, size, {}, &m_error);
        if (m_scene) {
            m_scene->root()->setSize(size);
            settle();
        }
    }
    ~PageScene()
    {
        m_scene.reset();
        AppModel::setShared(nullptr);
    }

    bool loaded() const { return m_scene != nullptr; }
    const QString &error() const { return m_error; }
    QuickScene &scene() { return *m_scene; }

    // The item of this objectName anywhere under the root (inside repeaters,
    // loaders and their delegates too), or nullptr.
    QQuickItem *find(const QString &name) const { return find(m_scene->root(), name); }
    static QQuickItem *find(QQuickItem *under, const QString &name)
    {
        if (!under)
            return nullptr;
        for (QQuickItem *child : under->childItems()) {
            if (child->objectName() == name)
                return child;
            if (QQuickItem *found = find(child, name))
                return found;
        }
        return nullptr;
    }

    // A press of a button, as a click delivers it.
    static void click(QObject *button) { QMetaObject::invokeMethod(button, "clicked"); }
    // A switch flipped by the user.
    static void flip(QObject *toggle)
    {
        QMetaObject::invokeMethod(toggle, "toggle");
        QMetaObject::invokeMethod(toggle, "toggled");
    }
    // A slider dragged to a position.
    static void drag(QObject *slider, double position)
    {
        slider->setProperty("value", position);
        QMetaObject::invokeMethod(slider, "moved");
    }
    // A pop-up picker's choice at this index.
    static void choose(QObject *picker, int index)
    {
        picker->setProperty("currentIndex", index);
        QMetaObject::invokeMethod(picker, "activated", Q_ARG(int, index));
    }

    void settle()
    {
        QCoreApplication::processEvents();
        if (m_scene)
            m_scene->grab();
    }

private:
    std::unique_ptr<QuickScene> m_scene;
    QString m_error;
};
