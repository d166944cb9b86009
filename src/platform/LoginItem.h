#pragma once

#include <QString>

#include <memory>
#include <optional>

// Whether the application starts when the user logs in. Main thread only.
class LoginItem
{
public:
    // Why a change did not happen: the system refused it (a full disk, a
    // folder that cannot be made), or Korvani itself would not do it (a link
    // in the entry's place, a path no entry can hold). `reason` is a sentence
    // fragment for the system's refusals, a whole sentence for Korvani's own.
    struct Refusal
    {
        enum class By { system, korvani };
        Refusal(QString reason, By by = By::system) : reason(std::move(reason)), by(by) { }
        QString reason;
        By by;
    };

    virtual ~LoginItem() = default;
    virtual bool enabled() const = 0;
    // Absent on success.
    virtual std::optional<Refusal> setEnabled(bool on) = 0;
};

// The XDG autostart entry of the running executable.
std::unique_ptr<LoginItem> makeSystemLoginItem();
