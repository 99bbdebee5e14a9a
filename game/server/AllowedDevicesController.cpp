/*
 * Checks this device's identifier against the server's list and raises the answer through
 * OnAllowedDevicesFound. With network and an Authorization, it starts a request, waits until an
 * answer is held, copies the records and compares them one by one, then stores the result. Without
 * either of them, it raises the stored answer instead.
 */
#include "game/server/AllowedDevicesController.h"

#include <string>

#include "engine/core/DeviceInfo.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "game/common/StoredKeys.h"
#include "game/server/Authorization.h"
#include "game/server/TextCase.h"
#include "game/server/WebConnection.h"

namespace game {
namespace {

// An empty list also ends the wait, because the text held is the wrapped answer, not the bare
// array.
engine::WaitUntil AnswerHeld(engine::Ref<Authorization> auth) {
    return engine::WaitUntil([auth] { return !auth || !auth->AllowedDevicesJson.empty(); });
}

}  // namespace

bool AllowedDevicesController::IsAllowed() { return StoredKeys::ALLOWED_DEVICES.Read(); }

engine::Task AllowedDevicesController::VerifyIsDeviceAllowed() {
    engine::Ref<AllowedDevicesController> self(this);
    engine::Debug::Log("VerifyIsDeviceAllowed");
    bool answer = false;
    engine::Ref<Authorization> auth = Authorization::Instance;

    if (!WebConnection::HasInternetConnection()) {
        answer = StoredKeys::ALLOWED_DEVICES.Read();
    } else if (!auth) {
        engine::Debug::LogError(
            "[AllowedDevices] No Authorization in the scene; the stored answer is used.");
        answer = StoredKeys::ALLOWED_DEVICES.Read();
    } else {
        StartTask(auth->RequestAllowedDevices());
        co_await AnswerHeld(auth);
        // Either object may be destroyed during the wait; the check then ends with nothing stored
        // or raised.
        if (!self || !auth) co_return;

        allowedDevices = auth->AllowedDeviceRecords;
        const std::string& identifier = engine::Device().UniqueIdentifier;
        engine::Debug::Log(identifier);
        std::string device = ToUpperText(identifier);
        for (const AllowedDevicesRavok& record : allowedDevices.Info) {
            std::string listed = ToUpperText(record.AlloweddevicesRavokId);
            engine::Debug::Log("allowedDevices.info[i] = " + listed);
            if (listed == device) {
                engine::Debug::Log("The same");
                answer = true;
                break;
            }
        }
        // Written for a miss too, so a device taken off the list loses its stored true.
        StoredKeys::ALLOWED_DEVICES.Write(answer);
    }
    OnAllowedDevicesFound.Raise(answer);
}

}  // namespace game
