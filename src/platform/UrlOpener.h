#pragma once

#include <QUrl>

// Hands a web or mail address to the desktop, which opens it in the default
// browser or mail client. The result is not reported: nothing happens when no
// application takes the address. Main thread only.
class UrlOpener
{
public:
    virtual ~UrlOpener() = default;
    virtual void open(const QUrl &url) = 0;
};
