#pragma once

#include <QJsonObject>
#include <QMetaType>
#include <QJsonValue>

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

    // Both members must be present with the right kinds.
    static std::optional<Stats> fromJson(const QJsonValue &value);
    QJsonObject toJson() const;
};
