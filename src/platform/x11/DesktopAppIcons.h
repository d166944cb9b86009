#pragma once

#include "platform/AppIcons.h"
#include "platform/LookupCache.h"
#include "platform/x11/DesktopIcons.h"

// The icons the desktop entries name for window classes, looked up and read
// on a thread of their own and kept for the life of the process.
class DesktopAppIcons final : public AppIcons
{
public:
    // `search` says where icons are; by default the session's.
    explicit DesktopAppIcons(DesktopIcons::Search search = DesktopIcons::Search::ofSession());

    std::optional<QImage> icon(const QString &identifier) override;

    // The icons' size: enough for an 18-point row at more than twice the scale.
    static constexpr int pixels = 48;

private:
    DesktopIcons::Search m_search;
    LookupCache<QString, QImage> m_icons{QStringLiteral("app.korvani.icons")};
};
