// The scenes of the modes that leave the main scene: hunt, capture (3D and AR), photo (screen,
// free AR and ground plane) and cave, each built in its own file; here they are registered by
// name, and the modes that switch to AR get the safety warning.
#include "content/CaptureScenes.h"
#include "content/HuntScene.h"
#include "content/PhotoScenes.h"
#include "content/SafetyWarning.h"
#include "content/Scenes.h"
#include "content/UiBuild.h"
#include "game/app/states/CaptureState.h"
#include "game/app/states/CaveState.h"
#include "game/app/states/HuntState.h"
#include "game/app/states/TakePhotoState.h"
#include "game/common/SafetyWarningController.h"

namespace game {

namespace {

// The warning panel "Advise" of a scene that switches from its 3D view to AR.
void AddSafetyWarning(engine::GameObject& canvas) {
    engine::GameObject& holder = canvas.AddChild("SafetyWarning");
    auto& warning = holder.AddComponent<SafetyWarningController>();
    // The dim covers the whole screen, the world around the canvas too.
    engine::GameObject& advise = FillScreen(holder.AddChild("Advise"));
    AddImage(advise, "UI/fade").SetColor({0, 0, 0, 0.6f});
    BuildSafetyWarningPanel(advise, Call(warning, &SafetyWarningController::SendAgreedClick));
    warning.Advise = &advise;
}

void BuildCaptureScene(engine::Scene& scene, bool ar) {
    engine::GameObject& canvas = BuildCaptureArena(scene, ar);
    if (!ar) AddSafetyWarning(canvas);
}

// The photo scenes fade themselves in; the screen mode asks for the warning before AR.
void BuildTakePictureScene(engine::Scene& scene, PhotoVariant variant) {
    engine::GameObject& canvas = BuildPhotoScene(scene, variant);
    if (variant == PhotoVariant::SCREEN) AddSafetyWarning(canvas);
}

}  // namespace

void RegisterModeScenes(engine::SceneRegistry& registry) {
    registry.Add(HuntState::SCENE_NAME, BuildHuntScene);
    registry.Add(CaptureState::SCENE_NAME, [](engine::Scene& s) { BuildCaptureScene(s, false); });
    registry.Add(CaptureState::AR_SCENE_NAME, [](engine::Scene& s) { BuildCaptureScene(s, true); });
    registry.Add(TakePhotoState::SCENE_NAME,
                 [](engine::Scene& s) { BuildTakePictureScene(s, PhotoVariant::SCREEN); });
    registry.Add(TakePhotoState::AR_SCENE_NAME,
                 [](engine::Scene& s) { BuildTakePictureScene(s, PhotoVariant::FREE_AR); });
    registry.Add(TakePhotoState::AR_GROUND_PLANE_SCENE_NAME,
                 [](engine::Scene& s) { BuildTakePictureScene(s, PhotoVariant::GROUND_PLANE); });
    registry.Add(CaveState::SCENE_NAME, BuildCaveScene);
}

}  // namespace game
