#pragma once

#include <QImage>
#include <QQuickWindow>
#include <QString>
#include <QStringList>

// Looks at a drawn window as a person would and lists what they would find
// wrong: text cut off or elided, an item drawn outside the area it belongs to
// (a page, a menu, a panel), a main action out of view, a surface that does
// not follow the dark appearance, text too small or too faint to read, a
// control's part (a slider's track and handle, a switch's indicator, a scroll
// bar's thumb) too faint to find. One walk over the window's items, used by
// every gallery.
namespace ViewCheck {

struct Look
{
    // The window as drawn, with its pop-ups open.
    QQuickWindow *window = nullptr;
    // The first drawing of the window after it reached its state, as a
    // person saw it; drawn again when null.
    QImage picture;
    // Whether the dark appearance is on.
    bool dark = false;
    // Object names of the items a person must see without scrolling (a
    // step's main button, a page's primary action); each must exist.
    QStringList mustShow;
};

// Every problem found, one sentence each; empty when the window reads well.
// Draws the window several times (grabs), so call it after taking the
// picture that is kept.
QStringList problems(const Look &look);

// Contrast of two opaque colours as 1 to 21.
double contrast(QColor a, QColor b);

} // namespace ViewCheck
