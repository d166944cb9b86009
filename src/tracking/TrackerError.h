#pragma once

#include <QString>

// A camera failure, or a hand model that keeps tracking from starting, with
// the message the user sees.
class TrackerError
{
public:
    enum class Kind { failed, denied, noCamera, inUse, lost, stalled, damagedModel, missingModel };

    static TrackerError failed(const QString &detail) { return TrackerError(Kind::failed, detail); }
    static TrackerError denied() { return TrackerError(Kind::denied); }
    static TrackerError noCamera() { return TrackerError(Kind::noCamera); }
    static TrackerError inUse() { return TrackerError(Kind::inUse); }
    static TrackerError lost() { return TrackerError(Kind::lost); }
    static TrackerError stalled() { return TrackerError(Kind::stalled); }
    // `model` is the model file's name.
    static TrackerError damagedModel(const QString &model) { return TrackerError(Kind::damagedModel, model); }
    static TrackerError missingModel(const QString &model) { return TrackerError(Kind::missingModel, model); }

    Kind kind() const { return m_kind; }
    // The system's description of a failed start, or the model's name;
    // empty for the other kinds.
    const QString &detail() const { return m_detail; }
    QString message() const;

    bool operator==(const TrackerError &) const = default;

private:
    explicit TrackerError(Kind kind, QString detail = {}) : m_kind(kind), m_detail(std::move(detail)) { }

    Kind m_kind;
    QString m_detail;
};
