#pragma once

#include <QString>

#include <memory>
#include <optional>

// Whether the application starts when the user logs in. Main thread only.
class LoginItem
{
public:
    virtual ~LoginItem() = default;
    virtual bool enabled() const = 0;
    // Absent on success, else the system's description of the failure.
    virtual std::optional<QString> setEnabled(bool on) = 0;
};

// The XDG autostart entry of the running executable.
std::unique_ptr<LoginItem> makeSystemLoginItem();
