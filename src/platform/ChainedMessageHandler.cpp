#include "platform/ChainedMessageHandler.h"

ChainedMessageHandler::ChainedMessageHandler(QtMessageHandler handler)
{
    const std::lock_guard lock(m_mutex);
    m_previous = qInstallMessageHandler(handler);
}

void ChainedMessageHandler::passOn(QtMsgType type, const QMessageLogContext &context, const QString &text) const
{
    QtMessageHandler previous = nullptr;
    {
        const std::lock_guard lock(m_mutex);
        previous = m_previous;
    }
    // Called without the lock: the handler before may log in turn.
    if (previous)
        previous(type, context, text);
}
