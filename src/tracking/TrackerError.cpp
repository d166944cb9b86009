/*
 * Turns each kind of error into the sentence the user reads, adding the stored detail where a
 * start failed or a hand model is at fault.
 */
#include "tracking/TrackerError.h"

QString TrackerError::message() const
{
    // There is no default label, so a compiler that checks enum switches can point out a new kind
    // without a message.
    switch (m_kind) {
    case Kind::failed:
        return QStringLiteral("The camera could not start: ") + m_detail;
    case Kind::denied:
        return QStringLiteral("Camera access is off for Korvani. Korvani may not open the camera: your user needs "
                              "to be in the \"video\" group (ask whoever runs this computer), then press Start "
                              "again.");
    case Kind::noCamera:
        return QStringLiteral("No camera was found. Connect one and try again.");
    case Kind::inUse:
        return QStringLiteral("The camera is in use by another app. Close that app and try again.");
    case Kind::lost:
        return QStringLiteral("The camera stopped (unplugged, or another app took it). Press Start to try again.");
    case Kind::stalled:
        return QStringLiteral("The camera isn't sending video. Close other apps using it, or press Stop and Start.");
    case Kind::damagedModel:
        return QStringLiteral("Hand tracking could not start: the hand model %1 is damaged; reinstall Korvani.")
            .arg(m_detail);
    case Kind::missingModel:
        return QStringLiteral("Hand tracking could not start: the hand model %1 is missing; reinstall Korvani.")
            .arg(m_detail);
    }
    // Reached only by a value outside the enum, which gives an empty message.
    return {};
}
