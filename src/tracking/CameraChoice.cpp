/*
 * Picks a camera id by falling through three preferences in order.
 */
#include "tracking/CameraChoice.h"

#include <algorithm>

std::optional<QString> chooseCamera(const std::optional<QString> &requestedId, const std::vector<CameraDevice> &devices,
                                    const std::optional<CameraDevice> &systemDefault)
{
    auto exists = [&](const QString &id) {
        return std::any_of(devices.begin(), devices.end(), [&](const CameraDevice &d) { return d.id == id; });
    };
    // An id whose device is gone is passed over, not reported.
    if (requestedId && exists(*requestedId))
        return requestedId;
    const auto builtIn = std::find_if(devices.begin(), devices.end(), [](const CameraDevice &d) { return d.builtIn; });
    if (builtIn != devices.end())
        return builtIn->id;
    // Taken without looking it up in the list, so an empty list can still yield an id.
    if (systemDefault)
        return systemDefault->id;
    return std::nullopt;
}
