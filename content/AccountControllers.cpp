/*
 * Attaches three server controllers to one new scene object, setting none of their fields.
 */
#include "content/AccountControllers.h"

#include "game/server/AllowedDevicesController.h"
#include "game/server/Authorization.h"
#include "game/server/PasswordsController.h"

namespace game {

// Call once per scene: a second call would add another set of controllers.
void BuildAccountControllers(engine::Scene& scene) {
    engine::GameObject& controllers = scene.CreateObject("ServerControllers");
    controllers.AddComponent<Authorization>();
    controllers.AddComponent<PasswordsController>();
    controllers.AddComponent<AllowedDevicesController>();
}

}  // namespace game
