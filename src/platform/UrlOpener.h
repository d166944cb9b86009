#pragma once

#include <QUrl>

// Hands a web or mail address to the desktop, which opens it in the default
// browser or mail client. Main thread only.
class UrlOpener
{
public:
    virtual ~UrlOpener() = default;
    // False when no application took the address (none is set up for it).
    virtual bool open(const QUrl &url) = 0;
};
