#include "content/Scenes.h"
#include "engine/anim/Animator.h"
#include "game/app/GameController.h"
#include "game/app/SoundIdentifier.h"

namespace game {

void BuildMainScene(engine::Scene& scene) {
    // The fade and the loading picture hang below the controller so they survive with it: the
    // scenes of the hunt, capture, photo and cave fade in and out through them.
    engine::GameObject& root = scene.CreateObject("GameController");
    auto& controller = root.AddComponent<GameController>();

    engine::GameObject& fade = root.AddChild("Fade");
    controller.Fade = &fade.AddComponent<engine::Animator>();

    engine::GameObject& loading = root.AddChild("LoadingImage");
    loading.SetActive(false);
    controller.LoadingImage = &loading;

    engine::GameObject& sounds = scene.CreateObject("Sounds");
    sounds.AddChild("MenuMusic").AddComponent<SoundIdentifier>();
    sounds.AddChild("ButtonClick").AddComponent<SoundIdentifier>();
}

}  // namespace game
