#pragma once

#include "core/store/Consent.h"
#include "core/store/KorvaniSettings.h"
#include "core/store/RecentSession.h"
#include "core/store/Stats.h"

#include <QString>

#include <optional>
#include <vector>

// The one place through which the stored records are read and written. Each
// record is one JSON document stored as bytes under its own key of the user's
// settings (organisation and application "Korvani"); "practiceDone" is a plain
// boolean. Nothing is cached: every read decodes anew, every write is stored
// and synced at once. Nothing here fails or reports: what cannot be read gives
// the default, what cannot be written removes its key.
//
// Main thread only.
namespace Store {

inline constexpr int maxRecents = 8;

KorvaniSettings settings();
void setSettings(const KorvaniSettings &settings);

// Absent when missing, unreadable or not valid; an invalid record stays stored
// until it is overwritten or removed.
std::optional<Consent> consent();
// Absent removes the key.
void setConsent(const std::optional<Consent> &consent);

Stats stats();
void setStats(const Stats &stats);

// Newest first; at most the first 8 are read or written.
std::vector<RecentSession> recents();
void setRecents(const std::vector<RecentSession> &recents);

bool practiceDone();
void setPracticeDone(bool done);

// Tests keep their records in a file of their own; an empty path returns to
// the user's settings.
void useFileForTesting(const QString &path);

} // namespace Store
