#pragma once

#include <QImage>
#include <QQmlComponent>
#include <QVariantMap>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <functional>
#include <memory>

// One QML snippet that imports Korvani.Design, shown in an offscreen window
// drawn by Qt Quick's software renderer so it can be grabbed as an image.
class QuickScene
{
public:
    // The snippet is the body of the file: imports are added in front. On
    // failure the result is null and `error` holds the QML messages.
    static std::unique_ptr<QuickScene> load(const QByteArray &qml, QSize size, QString *error = nullptr);
    // A whole QML file; `context` becomes properties of the root context. A
    // file whose root is a window is shown as that window; its root item is
    // the window's content item.
    static std::unique_ptr<QuickScene> loadFile(const QUrl &url, QSize size, const QVariantMap &context = {},
                                                QString *error = nullptr);

    QQuickItem *root() const { return m_root; }
    QQuickWindow *window() const { return m_window.get(); }
    // The item with this objectName below the root, or nullptr.
    QQuickItem *find(const QString &name) const;
    // Lays out and renders; the window's pixels.
    QImage grab();
    // An item's rectangle in the root's coordinates (after a grab).
    QRectF rectOf(const QQuickItem *item) const;

private:
    static std::unique_ptr<QuickScene> create(const std::function<void(QQmlComponent &)> &fill, QSize size,
                                              const QVariantMap &context, QString *error);

    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    QQuickItem *m_root = nullptr;
};
