/*
 * Keeps one entry per id with its combination, its action and whether the grab succeeded.
 * Registering installs the grabber's callback once, then grabs; a later press goes from that
 * callback through fire() to the stored action, and retry() turns refused entries into held ones.
 */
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
    // Compared with the list after the grab, so a combination refused again under the same id
    // makes no call.
    const std::vector<QKeyCombination> before = taken();
    m_keys[id] = Key{combination, std::move(action), m_grabber->grab(id, combination)};
    if (taken() != before && onTakenChanged)
        onTakenChanged();
}

std::vector<QKeyCombination> HotKeys::taken() const
{
    std::vector<QKeyCombination> combinations;
    for (const auto &[id, key] : m_keys)
        if (!key.held)
            combinations.push_back(key.combination);
    return combinations;
}

void HotKeys::retry()
{
    bool changed = false;
    for (auto &[id, key] : m_keys) {
        if (!key.held && m_grabber->grab(id, key.combination)) {
            key.held = true;
            changed = true;
        }
    }
    if (changed && onTakenChanged)
        onTakenChanged();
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
    // m_context is declared last and so destroyed first, which drops queued calls before m_keys
    // goes. The id is looked up on delivery, so a replaced action runs in its newest form.
    QMetaObject::invokeMethod(
        &m_context,
        [this, id] {
            if (const auto found = m_keys.find(id); found != m_keys.end() && found->second.action)
                found->second.action();
        },
        Qt::QueuedConnection);
}
