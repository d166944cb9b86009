#include "platform/camera/AudioNotice.h"

#include <QString>
#include <QtGlobal>

#include <mutex>

namespace {

QtMessageHandler passOn = nullptr;

void filter(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtWarningMsg && text == QLatin1String("PulseAudioService: pa_context_connect() failed"))
        return;
    if (passOn)
        passOn(type, context, text);
}

} // namespace

void quietAudioNotice()
{
    static std::once_flag once;
    std::call_once(once, [] { passOn = qInstallMessageHandler(filter); });
}
