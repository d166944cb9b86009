#include "practice/LivePreview.h"

#include "core/AppModel.h"

#include <QQmlEngine>

LivePreview::LivePreview(QObject *parent) : QObject(parent)
{
    if (AppModel *app = AppModel::shared())
        m_feed.follow(app->tracker());
}

LivePreview *LivePreview::create(QQmlEngine *, QJSEngine *)
{
    // One for the process, owned here: every engine shares the same feed.
    static LivePreview *const instance = [] {
        auto *made = new LivePreview;
        QQmlEngine::setObjectOwnership(made, QQmlEngine::CppOwnership);
        return made;
    }();
    return instance;
}
