/*
 * Carries a gallery program from its argument check to its exit code. The constructor starts the
 * counting of Qt's messages, appearance() sets the mode that look() judges by, and finish() turns
 * the results into 0 or 1. Two tallies stay apart: one for the whole process with what Qt reports,
 * and m_seen with what the view checks find. A failed save() enters neither, so the caller has to
 * pass it on through finish()'s argument.
 */
#include "GalleryOutput.h"

#include "DesignFixtures.h"
#include "ViewCheck.h"
#include "support/LeakCheck.h"
#include "tracking/EngineData.h"

#include <QFileInfo>

#include <cstdio>

namespace GalleryOutput {
namespace {

// Kept outside the class because Qt's message handler is a plain function and carries no object.
int counted = 0;

void count(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    std::fprintf(stderr, "%s\n", qPrintable(message));
    // The offscreen platform cannot raise a window (the overlay while
    // presenting); that says nothing about the drawing.
    if (message.startsWith(QLatin1String("This plugin does not support")))
        return;
    if (type != QtDebugMsg && type != QtInfoMsg)
        ++counted;
}

} // namespace

void countProblems()
{
    qInstallMessageHandler(count);
}

int problems()
{
    return counted;
}

bool isBlank(const QImage &image)
{
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != first)
                return false;
        }
    }
    return true;
}

bool save(const QImage &image, const QString &path)
{
    // The order matters: a null image has no first pixel for isBlank() to read, and a blank one is
    // turned down before a file is written.
    if (image.isNull() || isBlank(image) || !image.save(path)) {
        std::fprintf(stderr, "gallery: %s is blank or could not be written\n", qPrintable(path));
        return false;
    }
    return true;
}

Gallery::Gallery(int argc, char **argv)
    : m_program(QFileInfo(QString::fromLocal8Bit(argc > 0 ? argv[0] : "gallery")).fileName())
{
    // argv[0] is the program itself, so one argument makes argc 2. Otherwise m_started stays false
    // and no message handler is installed.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", qPrintable(m_program));
        return;
    }
    m_out = QDir(QString::fromLocal8Bit(argv[1]));
    m_started = true;
    countProblems();
    // Pictograms and bones come from engine.js, as in the program: the
    // pictures show what a person sees.
    if (EngineData::glyphs().empty()) {
        std::fprintf(stderr, "%s: engine.js gives no pictograms\n", qPrintable(m_program));
        // Counting this as a seen problem makes finish() return 1 even if every picture is
        // written.
        ++m_seen;
    }
}

QString Gallery::appearance(bool dark)
{
    DesignFixtures::setAppearance(dark);
    // look() reads this to choose the surface rule and to label its messages.
    m_dark = dark;
    const QString folder = m_out.filePath(QLatin1String(dark ? "dark" : "light"));
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "%s: cannot make %s\n", qPrintable(m_program), qPrintable(folder));
        return {};
    }
    return folder;
}

void Gallery::look(const QString &name, QQuickWindow *window, const QImage &drawn, const QStringList &mustShow)
{
    const QStringList found = ViewCheck::problems({window, drawn, m_dark, mustShow});
    for (const QString &problem : found)
        std::fprintf(stderr, "%s: %s/%s: %s\n", qPrintable(m_program), m_dark ? "dark" : "light", qPrintable(name),
                     qPrintable(problem));
    m_seen += int(found.size());
}

int Gallery::finish(bool ok)
{
    if (m_seen > 0)
        std::fprintf(stderr, "%s: %d problem(s) a person would see\n", qPrintable(m_program), m_seen);
    if (problems() > 0)
        std::fprintf(stderr, "%s: %d problem(s) reported while drawing\n", qPrintable(m_program), problems());
    checkLeaksBeforeQtShutdown();
    return ok && problems() == 0 && m_seen == 0 ? 0 : 1;
}

} // namespace GalleryOutput
