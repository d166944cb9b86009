#pragma once

#include "design/Components/HandTables.h"
#include "tracking/EngineRecords.h"

#include <QDir>
#include <QImage>
#include <QString>
#include <QStringList>

class QQuickWindow;

// What the galleries share: counting the problems QML reports while drawing,
// and writing pictures that must not come out blank.
namespace GalleryOutput {

// From now on every warning or error Qt reports is printed and counted (but
// the offscreen platform's notes on what it cannot do).
void countProblems();
int problems();

// True when every pixel has the first pixel's colour.
bool isBlank(const QImage &image);

// Writes the picture; false (with a message) when it is blank or cannot be
// written.
bool save(const QImage &image, const QString &path);

// A gallery program's frame: its one argument is the output folder; problems
// are counted from the start and pictograms come from the fixtures' table.
class Gallery
{
public:
    Gallery(int argc, char **argv);
    Gallery(const Gallery &) = delete;
    Gallery &operator=(const Gallery &) = delete;

    // False (after a usage line) without exactly one argument.
    bool started() const { return m_started; }
    const QDir &out() const { return m_out; }
    // Switches to the light or dark appearance and returns its folder under
    // the output folder, made if missing; empty (after a message) when it
    // cannot be made.
    QString appearance(bool dark);
    // Looks at the drawn window (with its pop-ups open) as a person would,
    // `drawn` being its first drawing in this state: every problem found is
    // printed under the picture's name and counted. `mustShow` names the
    // items that must be in view without scrolling.
    void look(const QString &name, QQuickWindow *window, const QImage &drawn, const QStringList &mustShow = {});
    // The exit code: 0 when every picture was written (`ok`) and nothing was
    // reported, else 1. Leaks are looked for here in the sanitizer build.
    int finish(bool ok);

private:
    QString m_program;
    QDir m_out;
    bool m_started = false;
    bool m_dark = false;
    int m_seen = 0;
};

} // namespace GalleryOutput
