/*
 * Turns QML text or a URL into a shown window. load() and loadFile() differ in how they fill the
 * component and in the context they pass; create() does the rest, from choosing the renderer to
 * showing the root. The scene owns the engine and the window, while m_root only points into that
 * window, so it must not outlive the scene.
 */
#include "QuickScene.h"

#include "design/ButtonKeys.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QSGRendererInterface>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(Korvani_DesignPlugin)

std::unique_ptr<QuickScene> QuickScene::load(const QByteArray &qml, QSize size, QString *error)
{
    const QByteArray file = "import QtQuick\nimport QtQuick.Layouts\nimport Korvani.Design\n" + qml;
    return create([&](QQmlComponent &component) { component.setData(file, QUrl()); }, size, {}, error);
}

std::unique_ptr<QuickScene> QuickScene::loadFile(const QUrl &url, QSize size, const QVariantMap &context,
                                                 QString *error)
{
    return create([&](QQmlComponent &component) { component.loadUrl(url); }, size, context, error);
}

std::unique_ptr<QuickScene> QuickScene::create(const std::function<void(QQmlComponent &)> &fill, QSize size,
                                               const QVariantMap &context, QString *error)
{
    // The static initialiser runs once per process, ahead of the first window made here, since Qt
    // wants the graphics API chosen before a window sets up its scene graph.
    static const bool software = [] {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        return true;
    }();
    Q_UNUSED(software);
    // The keys press buttons as they do in the program.
    ButtonKeys::install();
    auto scene = std::unique_ptr<QuickScene>(new QuickScene);
    scene->m_engine = std::make_unique<QQmlEngine>();
    // Qt 6.4 does not look in the resource root for modules by itself.
    scene->m_engine->addImportPath(QStringLiteral("qrc:/"));
    // Set before the component is created, so bindings find these names when first evaluated.
    for (auto it = context.begin(); it != context.end(); ++it)
        scene->m_engine->rootContext()->setContextProperty(it.key(), it.value());
    QQmlComponent component(scene->m_engine.get());
    fill(component);
    QObject *made = component.create();
    // A whole window (the main window with its menu bar) is shown as it is.
    if (auto *window = qobject_cast<QQuickWindow *>(made)) {
        scene->m_window.reset(window);
        scene->m_window->resize(size);
        scene->m_root = window->contentItem();
        scene->m_window->show();
        return scene;
    }
    auto *item = qobject_cast<QQuickItem *>(made);
    if (!item) {
        // Null when creation failed, which delete accepts; otherwise a root that is neither window
        // nor item.
        delete made;
        if (error)
            *error = component.errorString();
        return nullptr;
    }
    scene->m_window = std::make_unique<QQuickWindow>();
    scene->m_window->resize(size);
    scene->m_window->setColor(Qt::white);
    item->setParentItem(scene->m_window->contentItem());
    // The visual parent set above does not own the item; this QObject parent deletes it with the
    // window.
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
