#pragma once

#include <QJsonObject>
#include <QMetaType>
#include <QJsonValue>

#include <limits>
#include <optional>

// Usage counters.
struct Stats
{
    Q_GADGET
    Q_PROPERTY(qint64 goodSessions MEMBER goodSessions)
    Q_PROPERTY(bool reviewDone MEMBER reviewDone)

public:
    qint64 goodSessions = 0; // presentations that ended with more than four gestures
    bool reviewDone = false; // the rating request was answered

    bool operator==(const Stats &) const = default;

    // One more good presentation; the count stops at its largest value.
    void countGoodSession()
    {
        if (goodSessions < std::numeric_limits<qint64>::max())
            ++goodSessions;
    }

    // Both members must be present with the right kinds; a negative count
    // refuses the record.
    static std::optional<Stats> fromJson(const QJsonValue &value);
    QJsonObject toJson() const;
};
