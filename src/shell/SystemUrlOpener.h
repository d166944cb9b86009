#pragma once

#include "platform/UrlOpener.h"

// Opens addresses with the desktop's default browser or mail client.
class SystemUrlOpener final : public UrlOpener
{
public:
    bool open(const QUrl &url) override;
};
