#pragma once

#include <QString>

#include <optional>

// The read-only defaults of Korvani.conf: "KorvaniDemoConsent" (a demo
// machine acts as consented) and "KorvaniPage" (the page to open on). The
// file is read only when it is a plain file of sane size: anything else in
// its place, a FIFO above all, which would hold the start for ever, counts as
// no file.
struct StoredDefaults
{
    static constexpr qint64 maxBytes = 64 * 1024;

    bool demoConsent = false;
    // The page's name when it is stored as text.
    std::optional<QString> page;
    // A "KorvaniPage" of any kind is stored.
    bool pageStored = false;

    // $XDG_CONFIG_HOME/Korvani/Korvani.conf.
    static QString path();
    static StoredDefaults read();
};
