/*
 * Installs a message filter on the first call, which swallows one exact warning and hands the rest
 * down the chain.
 */
#include "platform/camera/AudioNotice.h"

#include "platform/ChainedMessageHandler.h"

#include <QString>

namespace {

void filter(QtMsgType type, const QMessageLogContext &context, const QString &text);

// Never destroyed: a thread may log while the process exits.
const ChainedMessageHandler &link()
{
    static const ChainedMessageHandler *const installed = new ChainedMessageHandler(filter);
    return *installed;
}

void filter(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    // Type and whole text must both match, so a warning worded even slightly differently still
    // gets through.
    if (type == QtWarningMsg && text == QLatin1String("PulseAudioService: pa_context_connect() failed"))
        return;
    link().passOn(type, context, text);
}

} // namespace

void quietAudioNotice()
{
    link();
}
