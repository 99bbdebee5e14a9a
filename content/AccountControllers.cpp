#include "content/AccountControllers.h"

#include "engine/ui/UiEventSystem.h"
#include "game/server/AllowedDevicesController.h"
#include "game/server/Authorization.h"
#include "game/server/PasswordsController.h"

namespace game {

void BuildAccountControllers(engine::Scene& scene) {
    engine::GameObject& controllers = scene.CreateObject("ServerControllers");
    controllers.AddComponent<Authorization>();
    controllers.AddComponent<PasswordsController>();
    controllers.AddComponent<AllowedDevicesController>();

    // The screens' taps and typing; the scenes of the hunt, capture, photo and cave bring their
    // own.
    scene.CreateObject("EventSystem").AddComponent<engine::UiEventSystem>();
}

}  // namespace game
