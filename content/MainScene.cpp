#include "content/MainScreens.h"
#include "content/Roster.h"
#include "content/Scenes.h"
#include "engine/anim/Animator.h"
#include "game/app/GameController.h"
#include "game/app/SoundIdentifier.h"

namespace game {

namespace {

// What lives below the game controller and so survives every scene load: the fade and the
// loading picture the other scenes fade through, and the characters with their arena objects.
void BuildPersistent(engine::GameObject& root, GameController& controller) {
    engine::GameObject& fade = root.AddChild("Fade");
    controller.Fade = &fade.AddComponent<engine::Animator>();

    engine::GameObject& loading = root.AddChild("LoadingImage");
    loading.SetActive(false);
    controller.LoadingImage = &loading;

    BuildRoster(root);
}

}  // namespace

void BuildMainScene(engine::Scene& scene) {
    // A reload of this scene brings a second controller, which removes itself; its object is
    // left empty so that the surviving one keeps the only characters and arena objects.
    GameController* live = GameController::Instance.Get();
    engine::GameObject& root = scene.CreateObject("GameController");
    auto& controller = root.AddComponent<GameController>();
    if (!live) BuildPersistent(root, controller);

    BuildScreens(scene, live ? live->Owner() : root);

    engine::GameObject& sounds = scene.CreateObject("Sounds");
    sounds.AddChild("MenuMusic").AddComponent<SoundIdentifier>();
    sounds.AddChild("ButtonClick").AddComponent<SoundIdentifier>();
}

}  // namespace game
