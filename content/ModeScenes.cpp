// The scenes of the modes that leave the main scene: hunt, capture (3D and AR), photo (screen,
// free AR and ground plane) and cave. Each has its camera and a canvas with the controls that
// lead back (the event system below the game controller serves them); the modes' own
// controllers add to them.
#include <functional>
#include <string>

#include "content/CaptureScenes.h"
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

// Asks the game controller for a state when clicked.
std::function<void()> Request(GameStateEnum state) {
    return [state] {
        if (GameController* controller = GameController::Instance.Get())
            controller->ChangeState(state);
    };
}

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

void AddBackButton(engine::GameObject& canvas, const std::string& name) {
    Place(AddButton(canvas, name, "Voltar", Request(GameStateEnum::MENU)).Owner(), 40, 1720, 320,
          140);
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

void BuildHuntScene(engine::Scene& scene) {
    BuildCamera(scene, false, false).Orthographic = true;
    engine::GameObject& canvas = BuildCanvas(scene, "HuntCanvas");
    AddBackButton(canvas, "HuntBackButton");
}

void BuildCaptureScene(engine::Scene& scene, bool ar) {
    engine::GameObject& canvas = BuildCaptureArena(scene, ar);
    if (!ar) AddSafetyWarning(canvas);
}

// The photo scenes run the AR kit's camera; the photo state switches it on.
void BuildTakePictureScene(engine::Scene& scene, bool screenMode) {
    BuildCamera(scene, true, false);
    engine::GameObject& canvas = BuildCanvas(scene, "PhotoCanvas");
    canvas.AddComponent<SceneFadeIn>();
    AddBackButton(canvas, "PhotoBackButton");
    if (screenMode) AddSafetyWarning(canvas);
}

// The cave watches the event's printed pictures through the camera from its start.
void BuildCaveScene(engine::Scene& scene) {
    BuildCamera(scene, true, true);
    engine::GameObject& canvas = BuildCanvas(scene, "CaveCanvas");
    canvas.AddComponent<SceneFadeIn>();
    AddBackButton(canvas, "CaveBackButton");
}

}  // namespace

void RegisterModeScenes(engine::SceneRegistry& registry) {
    registry.Add(HuntState::SCENE_NAME, BuildHuntScene);
    registry.Add(CaptureState::SCENE_NAME, [](engine::Scene& s) { BuildCaptureScene(s, false); });
    registry.Add(CaptureState::AR_SCENE_NAME, [](engine::Scene& s) { BuildCaptureScene(s, true); });
    registry.Add(TakePhotoState::SCENE_NAME,
                 [](engine::Scene& s) { BuildTakePictureScene(s, true); });
    registry.Add(TakePhotoState::AR_SCENE_NAME,
                 [](engine::Scene& s) { BuildTakePictureScene(s, false); });
    registry.Add(TakePhotoState::AR_GROUND_PLANE_SCENE_NAME,
                 [](engine::Scene& s) { BuildTakePictureScene(s, false); });
    registry.Add(CaveState::SCENE_NAME, BuildCaveScene);
}

}  // namespace game
