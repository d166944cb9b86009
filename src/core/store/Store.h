#pragma once

#include "core/store/Consent.h"
#include "core/store/KorvaniSettings.h"
#include "core/store/RecentSession.h"
#include "core/store/Stats.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The one place through which the stored records are read and written. Each
// record is one small file of its own in the application's config folder
// ($XDG_CONFIG_HOME/Korvani): settings.json, consent.json, stats.json and
// recents.json hold the record's JSON document, practiceDone.json the word
// true or false. A write goes to a new file beside the record, flushed to disk
// and renamed over it, so a record is either old or new, never broken, and no
// lock is taken. Nothing is cached: every read decodes anew.
//
// A record that is there but cannot be read whole (not JSON, as Python writes
// NaN; the wrong shape; an entry refused; a file Korvani may not open) is kept
// beside it as `<name>.json.unreadable` (`-2` … when taken) before anything
// replaces or removes it, so nothing a person stored there is lost: a copy of
// it, or the file itself moved aside when Korvani may not read it. A record
// that cannot be kept is not replaced.
//
// Nothing here throws or reports to the user. A record that is missing,
// damaged, not a plain file or larger than any real record reads as its
// default and costs no other record; a setter answers whether the record
// reached the disk and, when not, why (the caller tells the user). A recent
// presentation that cannot be encoded is left out of the list, as one that
// cannot be read is. Nothing is written through a link or over anything but a
// plain file, and no record is written that the reader would refuse.
//
// Main thread only.
namespace Store {

// A stored record that could not be read, and where it is kept.
struct KeptRecord
{
    QString record; // "recents.json"
    QString copy;   // the kept file's path
};

// What became of a write: done, or the reason the record did not reach the
// disk (the system's words, such as "No space left on device"). A record that
// was replaced but whose folder could not be flushed holds the new value and
// says why it may not survive a power cut.
struct WriteResult
{
    std::optional<QString> failure;
    std::optional<QString> notFlushed;
    // The record could not be read and was kept just now, before the write;
    // told once: a later write finds it kept already.
    std::optional<KeptRecord> kept;
    // The record holds the new value.
    explicit operator bool() const { return !failure; }
};

inline constexpr int maxRecents = 8;
// Far above any real record (eight recents take under 2 KB).
inline constexpr qint64 maxRecordBytes = 64 * 1024;

KorvaniSettings settings();
WriteResult setSettings(const KorvaniSettings &settings);

// Absent when missing, unreadable or not valid; an invalid record stays stored
// until it is overwritten or removed.
std::optional<Consent> consent();
// Absent removes the record.
WriteResult setConsent(const std::optional<Consent> &consent);

Stats stats();
WriteResult setStats(const Stats &stats);

// Newest first; at most the first 8 are read or written.
std::vector<RecentSession> recents();
WriteResult setRecents(const std::vector<RecentSession> &recents);

bool practiceDone();
WriteResult setPracticeDone(bool done);

// Removes what a write cut short by a crash left beside the records (hidden
// files of Korvani's own naming only). Called once at start, before any
// record is written.
void removeLeftovers();

// A stored record that could not be read and could not be kept either, so
// no write replaces it.
struct NotKept
{
    QString record; // "stats.json"
    QString reason; // "stats.json.unreadable and the names after it up to stats.json.unreadable-99 are taken"
};

// What the start found among the records.
struct RecordCheck
{
    // Kept just now; one kept by an earlier start is not made or told again.
    std::vector<KeptRecord> kept;
    std::vector<NotKept> notKept;
    // Records that are symbolic links ("settings.json"), not read: each reads
    // as its default, and a write refuses to go through it.
    QStringList linked;
};

// Keeps each record that is there but cannot be read whole, and finds those
// that cannot be kept and those that are links. Called once at start, after
// removeLeftovers().
RecordCheck checkRecords();

// The folder that holds the records.
QString folder();
// Tests keep their records in a folder of their own; an empty path returns to
// the user's config folder.
void useFolderForTesting(const QString &path);

} // namespace Store
