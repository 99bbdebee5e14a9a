// Finds out whether this device is on the server's allow-list (which opens the cave from the
// menu without the other checks), keeps the answer for runs without network and announces it.
// One live instance, placed in the main scene.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Task.h"
#include "game/common/IController.h"
#include "game/common/StoredKeys.h"
#include "game/server/ServerRecords.h"

namespace game {

class AllowedDevicesController : public IController<AllowedDevicesController> {
public:
    using AllowedDevicesRavok = game::AllowedDevicesRavok;
    using AllowedDevicesCollection = game::AllowedDevicesCollection;

    // Settings key (integer) of the last answer made with network: 1 on the list, 0 not.
    static constexpr const char* ALLOWED_DEVICES = StoredKeys::ALLOWED_DEVICES.Name.data();

    // Raised at the end of every check with the answer, for the handlers subscribed then.
    engine::Event<bool> OnAllowedDevicesFound;

    // The answer of the last check made with network (false before any).
    static bool IsAllowed();

    // One check: offline, the stored answer; online, the device's identifier against the list
    // (in any letter case), stored. The first check of a fresh Authorization waits for its
    // answer; later ones compare with the answer it holds while their request refreshes it.
    engine::Task VerifyIsDeviceAllowed();

private:
    AllowedDevicesCollection allowedDevices;
};

}  // namespace game
