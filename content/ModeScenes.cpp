// The scenes of the modes that leave the main scene: hunt, capture (3D and AR), photo (screen,
// free AR and ground plane) and cave. Each has its camera and a canvas with the controls that
// lead back (the event system below the game controller serves them); the modes' own
// controllers add to them. The cave is built in CaveScene.cpp.
#include <functional>
#include <string>

#include "content/HuntScene.h"
#include "content/PhotoScenes.h"
#include "content/SafetyWarning.h"
#include "content/Scenes.h"
#include "content/UiBuild.h"
#include "engine/core/Object.h"
#include "engine/platform/ArCamera.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "game/app/GameController.h"
#include "game/app/SafetyWarningController.h"
#include "game/app/SceneFadeIn.h"

namespace game {

namespace {

engine::Camera& BuildCamera(engine::Scene& scene, bool ar, bool arRunning) {
    engine::GameObject& object = scene.CreateObject(ar ? "ARCamera" : "Main Camera");
    auto& camera = object.AddComponent<engine::Camera>();
    if (ar) object.AddComponent<engine::ArCamera>().SetEnabled(arRunning);
    return camera;
}

engine::GameObject& BuildCanvas(engine::Scene& scene, const std::string& name) {
    engine::GameObject& canvas = scene.CreateObject(name);
    canvas.AddComponent<engine::Canvas>();
    return canvas;
}

// The warning panel "Advise" of a scene that switches from its 3D view to AR.
void AddSafetyWarning(engine::GameObject& canvas) {
    engine::GameObject& holder = canvas.AddChild("SafetyWarning");
    auto& warning = holder.AddComponent<SafetyWarningController>();
    engine::GameObject& advise = holder.AddChild("Advise");
    AddImage(advise, "UI/fade").SetColor({0, 0, 0, 0.6f});
    BuildSafetyWarningPanel(advise, Call(warning, &SafetyWarningController::SendAgreedClick));
    warning.Advise = &advise;
}

void BuildCaptureScene(engine::Scene& scene, bool ar) {
    BuildCamera(scene, ar, true);
    engine::GameObject& canvas = BuildCanvas(scene, "CaptureCanvas");
    canvas.AddComponent<SceneFadeIn>();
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
