#pragma once

#include <QString>

// A camera failure, with the message the user sees.
class TrackerError
{
public:
    enum class Kind { failed, denied, noCamera, inUse, lost, stalled };

    static TrackerError failed(const QString &detail) { return TrackerError(Kind::failed, detail); }
    static TrackerError denied() { return TrackerError(Kind::denied); }
    static TrackerError noCamera() { return TrackerError(Kind::noCamera); }
    static TrackerError inUse() { return TrackerError(Kind::inUse); }
    static TrackerError lost() { return TrackerError(Kind::lost); }
    static TrackerError stalled() { return TrackerError(Kind::stalled); }

    Kind kind() const { return m_kind; }
    // The system's description of a failed start; empty for the other kinds.
    const QString &detail() const { return m_detail; }
    QString message() const;

    bool operator==(const TrackerError &) const = default;

private:
    explicit TrackerError(Kind kind, QString detail = {}) : m_kind(kind), m_detail(std::move(detail)) { }

    Kind m_kind;
    QString m_detail;
};
