/*
 * Gives each control mode its stored text and the texts the user sees, and finds a mode again from
 * its stored text.
 */
#include "core/store/ControlMode.h"

#include "core/store/StoredJson.h"

QString rawValue(ControlMode mode)
{
    // Any mode but smart is stored as "keys", so a third mode would need its own case here.
    return mode == ControlMode::smart ? QStringLiteral("smart") : QStringLiteral("keys");
}

std::optional<ControlMode> controlModeFromRaw(const QString &raw)
{
    return StoredJson::caseFromRaw(allControlModes, raw);
}

QString label(ControlMode mode)
{
    return mode == ControlMode::smart ? QStringLiteral("Smart (recommended)") : QStringLiteral("Key presses only");
}

QString help(ControlMode mode)
{
    if (mode == ControlMode::smart)
        return QStringLiteral("Here Korvani changes slides by key press in every app.");
    return QStringLiteral("Always press the arrow key in the app in front, like a clicker does.");
}
