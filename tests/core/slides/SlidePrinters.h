#pragma once

#include "core/slides/NavResult.h"
#include "platform/Workspace.h"

#include <ostream>

// Readable failure messages for what the slide controller reports.
inline void PrintTo(const NavResult &r, std::ostream *out)
{
    *out << "{ok " << r.ok << ", " << r.app.toStdString() << ", " << r.via.toStdString() << ", "
         << r.problem.value_or("no problem").toStdString() << (r.noTarget ? ", no target" : "") << "}";
}

// What tells one application from another.
inline void PrintTo(const RunningApp &app, std::ostream *out)
{
    *out << "{window " << app.window << ", pid " << (app.pid ? QString::number(*app.pid).toStdString() : "none")
         << ", " << app.identifier.value_or("no identifier").toStdString() << ", "
         << app.name.value_or("no name").toStdString() << ", " << app.icon.value_or("no icon").toStdString() << "}";
}
