/*
 * Reads the renderer name from a short-lived OpenGL context, matches it against known software
 * rasterizers and, on a match, switches Qt Quick to its software renderer.
 */
#include "platform/desktop/QuickBackend.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>
#include <QSGRendererInterface>

namespace QuickBackend {

bool rasterizesOnProcessor(const QString &glRenderer)
{
    if (glRenderer.trimmed().isEmpty())
        return true;
    // Hardware drivers built on LLVM name it too ("AMD Radeon …, LLVM 15"),
    // so only the software rasterizers' own names count.
    static const char *const software[] = {"llvmpipe", "softpipe", "swrast", "software rasterizer"};
    // A substring match, since the name carries more text: "llvmpipe (LLVM 15)" matches, "AMD
    // Radeon, LLVM 15" does not.
    for (const char *name : software) {
        if (glRenderer.contains(QLatin1String(name), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

QString probeGlRenderer()
{
    QOpenGLContext context;
    if (!context.create())
        return {};
    QOffscreenSurface surface;
    surface.setFormat(context.format());
    surface.create();
    if (!surface.isValid() || !context.makeCurrent(&surface))
        return {};
    // glGetString needs the context current, and its string belongs to OpenGL, so it is copied
    // before doneCurrent().
    const auto *name = reinterpret_cast<const char *>(context.functions()->glGetString(GL_RENDERER));
    const QString renderer = name ? QString::fromUtf8(name) : QString();
    context.doneCurrent();
    return renderer;
}

bool choose()
{
    // Tested first, so a backend set by the user also spares the probe.
    if (qEnvironmentVariableIsSet("QT_QUICK_BACKEND") || qEnvironmentVariableIsSet("QSG_RHI_BACKEND"))
        return false;
    if (!rasterizesOnProcessor(probeGlRenderer()))
        return false;
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    return true;
}

} // namespace QuickBackend
