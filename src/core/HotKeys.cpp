#include "core/HotKeys.h"

HotKeys::HotKeys(std::unique_ptr<HotKeyGrabber> grabber) : m_grabber(std::move(grabber)) { }

void HotKeys::registerDefaultKeys(std::function<void()> toggle, std::function<void()> pause)
{
    registerKey(toggleId, toggleKeys, std::move(toggle));
    registerKey(pauseId, pauseKeys, std::move(pause));
}

void HotKeys::registerKey(quint32 id, QKeyCombination combination, std::function<void()> action)
{
    installIfNeeded();
    m_actions[id] = std::move(action);
    m_grabber->grab(id, combination);
}

void HotKeys::installIfNeeded()
{
    if (m_installed)
        return;
    m_installed = true;
    m_grabber->install([this](quint32 id) { fire(id); });
}

void HotKeys::fire(quint32 id)
{
    QMetaObject::invokeMethod(
        &m_context,
        [this, id] {
            if (const auto found = m_actions.find(id); found != m_actions.end() && found->second)
                found->second();
        },
        Qt::QueuedConnection);
}
