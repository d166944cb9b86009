#include "QuickScene.h"

#include <QQmlComponent>
#include <QSGRendererInterface>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(Korvani_DesignPlugin)

std::unique_ptr<QuickScene> QuickScene::load(const QByteArray &qml, QSize size, QString *error)
{
    static const bool software = [] {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        return true;
    }();
    Q_UNUSED(software);
    auto scene = std::unique_ptr<QuickScene>(new QuickScene);
    scene->m_engine = std::make_unique<QQmlEngine>();
    scene->m_engine->addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(scene->m_engine.get());
    component.setData("import QtQuick\nimport QtQuick.Layouts\nimport Korvani.Design\n" + qml, QUrl());
    QObject *made = component.create();
    auto *item = qobject_cast<QQuickItem *>(made);
    if (!item) {
        delete made;
        if (error)
            *error = component.errorString();
        return nullptr;
    }
    scene->m_window = std::make_unique<QQuickWindow>();
    scene->m_window->resize(size);
    scene->m_window->setColor(Qt::white);
    item->setParentItem(scene->m_window->contentItem());
    item->setParent(scene->m_window.get());
    scene->m_root = item;
    scene->m_window->show();
    return scene;
}

QQuickItem *QuickScene::find(const QString &name) const
{
    return m_root->findChild<QQuickItem *>(name);
}

QImage QuickScene::grab()
{
    return m_window->grabWindow();
}

QRectF QuickScene::rectOf(const QQuickItem *item) const
{
    return item->mapRectToItem(m_root, QRectF(0, 0, item->width(), item->height()));
}
