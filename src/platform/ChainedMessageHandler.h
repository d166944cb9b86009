#pragma once

#include <QtGlobal>

#include <mutex>

// A handler put in front of Qt's message handler for the rest of the
// process. Qt's handler is one for the whole process and is called on
// whichever thread logs, so a handler taken out again could still be running
// on another thread, and the handlers put in front of it would lose their
// link: a link is made once, never removed nor destroyed (threads may log
// while the process exits), and passes each message on to the handler that
// was in place before it.
class ChainedMessageHandler
{
public:
    // Puts `handler` in place now.
    explicit ChainedMessageHandler(QtMessageHandler handler);

    ChainedMessageHandler(const ChainedMessageHandler &) = delete;
    ChainedMessageHandler &operator=(const ChainedMessageHandler &) = delete;

    // Hands the message to the handler that was in place before this one.
    void passOn(QtMsgType type, const QMessageLogContext &context, const QString &text) const;

private:
    // A lock, unlike the rest of the program's state: Qt calls the handler
    // from any thread, and a message logged while this one is being put in
    // place waits here for the handler before it instead of being dropped.
    mutable std::mutex m_mutex;
    QtMessageHandler m_previous = nullptr;
};
