#include "shell/web/TestState.h"

#include <emscripten/emscripten.h>

#include <nlohmann/json.hpp>

#include "engine/core/DeviceInfo.h"
#include "engine/core/Services.h"
#include "engine/platform/Gyroscope.h"
#include "engine/render/Camera.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiRaycaster.h"
#include "engine/ui/UiRect.h"
#include "game/app/GameController.h"
#include "game/app/ScreenManager.h"
#include "game/capture/Shooting.h"
#include "game/capture/ShootingController.h"
#include "game/capture/Target.h"
#include "game/common/Character.h"
#include "game/common/CharacterScreenItem.h"
#include "game/common/MessageManager.h"
#include "game/hunt/HuntScene.h"

namespace shell {

namespace {

// clang-format off
EM_JS(int, ravok_test_wanted, (), {
    return new URLSearchParams(location.search).has('teste') ? 1 : 0;
});
// clang-format on

}  // namespace

bool TestState::Wanted() { return ravok_test_wanted() != 0; }

TestState::TestState() {
    observer = engine::Settings().OnWrite([this](const engine::SettingsWrite& write) {
        if (write.Type == engine::SettingsWrite::Kind::DELETED)
            written.erase(std::string(write.Key));
        else
            written[std::string(write.Key)] = std::string(write.Value);
    });
}

TestState::~TestState() {
    if (engine::SettingsStore* store = engine::Services::Find<engine::SettingsStore>())
        store->RemoveWriteObserver(observer);
}

void TestState::AfterFrame(engine::Engine&) {
    game::MessageManager* manager = game::MessageManager::Instance.Get();
    if (!manager) return;
    if (manager->IsRunning && !messageRunning && !manager->Messages.empty()) {
        const game::MessageManager::Message& front = manager->Messages.front();
        const game::MessageItem* panel = front.MessageItem.Get();
        std::string kind = panel == manager->CaptureHeroMessage.Get() ? "hero"
                           : panel == manager->ErrorMessage.Get()     ? "error"
                                                                      : "success";
        messages.push_back({kind, front.Title, front.Description});
    }
    messageRunning = manager->IsRunning;
}

std::string TestState::Json(engine::Engine& game, const Platform& platform) const {
    nlohmann::json state;
    game::GameController* controller = game::GameController::Instance.Get();
    game::GameState* current = controller && controller->StateMachine
                                   ? controller->StateMachine->GetCurrentState()
                                   : nullptr;
    state["state"] = current ? game::ToString(current->State) : "";
    state["transition"] =
        controller && controller->StateMachine && controller->StateMachine->IsInTransition();
    game::ScreenManager* screens = game::ScreenManager::Instance.Get();
    state["screen"] = screens ? game::ToString(screens->CurrentScreen) : "";
    engine::Scene* scene = game.ActiveScene();
    state["scene"] = scene ? scene->Name() : "";
    nlohmann::json popups = nlohmann::json::array();
    for (const Message& m : messages)
        popups.push_back({{"panel", m.Panel}, {"title", m.Title}, {"body", m.Body}});
    state["popups"] = popups;
    state["settings"] = written;
    state["villains"] = game::HuntScene::ElementsToHunt().size();
    // Where the test's finger finds things, in screen pixels from the bottom-left: the
    // centre of each control that can be tapped where it shows (what lies on top there, and
    // whether a tap reaches the control through it),
    // each villain's icon on the hunt map (with its metres east and north of the player), and
    // the capture arena's targets, with the match's shots and hits.
    nlohmann::json controls = nlohmann::json::object();
    for (engine::Selectable* control : game.FindObjectsOfType<engine::Selectable>()) {
        const engine::GameObject& object = control->Owner();
        if (!control->IsInteractable() || controls.contains(object.Name)) continue;
        const engine::UiBox shown =
            engine::ScreenRectOf(object).Intersect(engine::ScreenClipOf(object));
        if (shown.Width <= 0 || shown.Height <= 0) continue;
        const glm::vec2 at = shown.Center();
        const engine::GameObject* top = engine::UiRaycaster::Raycast(at);
        // A tap there reaches the control when what lies on top is the control or a part of
        // it (its label, its picture).
        bool reaches = top == nullptr;
        for (const engine::GameObject* part = top; part && !reaches; part = part->Parent())
            reaches = part == &object;
        controls[object.Name] = {
            {"at", {at.x, at.y}}, {"top", top ? top->Name : ""}, {"reaches", reaches}};
    }
    state["controls"] = controls;
    nlohmann::json icons = nlohmann::json::array();
    const engine::Camera* map = game::HuntScene::Instance ? engine::Camera::Main() : nullptr;
    for (const auto& villain : game::HuntScene::ElementsToHunt()) {
        const game::CharacterScreenItem* item = villain.elementToHuntCharacter.Get();
        if (!map || !villain.Item || !item || !item->Character) continue;
        const glm::vec3 offset = villain.Item->GetTransform().Position();
        const glm::vec3 at = map->WorldToScreenPoint(offset);
        icons.push_back(
            {{"id", item->Character->ID}, {"at", {at.x, at.y}}, {"metres", {offset.x, offset.y}}});
    }
    state["villainIcons"] = icons;
    // The arena's targets on show, where its camera shows them (screen pixels) and by name,
    // for a player's timing and aim.
    nlohmann::json targets = nlohmann::json::array();
    const engine::Camera* arena =
        game::ShootingController::Instance ? engine::Camera::Main() : nullptr;
    for (game::Target* target : game.FindObjectsOfType<game::Target>()) {
        if (!arena) break;
        const glm::vec3 at = arena->WorldToScreenPoint(target->GetTransform().Position());
        targets.push_back({at.x, at.y, target->Owner().Name});
    }
    state["arenaTargets"] = targets;
    // Where the line of fire (from the hero's hand along the camera) meets the first target's
    // distance, on the screen: a shot hits when the target is there as it lands.
    state["arenaAim"] = nullptr;
    std::vector<game::Target*> shown = game.FindObjectsOfType<game::Target>();
    std::vector<game::Shooting*> hands = game.FindObjectsOfType<game::Shooting>();
    if (arena && !shown.empty() && !hands.empty()) {
        const game::Shooting& hand = *hands.front();
        const glm::vec3 start = hand.ShootingEffectStartPoint
                                    ? hand.ShootingEffectStartPoint->GetTransform().Position()
                                    : hand.GetTransform().Position();
        const glm::vec3 forward = arena->GetTransform().Forward();
        const float along = glm::dot(shown.front()->GetTransform().Position() - start, forward);
        const glm::vec3 at = arena->WorldToScreenPoint(start + forward * along);
        state["arenaAim"] = {at.x, at.y};
    }
    state["shots"] = {game::ShootingController::TotalShots(),
                      game::ShootingController::TotalTargetsHit()};
    nlohmann::json captured = nlohmann::json::array();
    for (game::Character* character : game.FindObjectsOfType<game::Character>(true))
        if (character->IsCaptured()) captured.push_back(character->ID);
    state["captured"] = captured;
    const engine::DeviceInfo& device = engine::Device();
    state["device"] = device.UniqueIdentifier;
    state["screenSize"] = {device.ScreenWidth, device.ScreenHeight};
    const glm::quat& attitude = engine::Gyro().Attitude();
    state["attitude"] = {attitude.w, attitude.x, attitude.y, attitude.z};
    state["picture"] = {platform.Picture.X, platform.Picture.Y, platform.Picture.Width,
                        platform.Picture.Height};
    state["camera"] = platform.Camera;
    state["turnOverlay"] = platform.TurnOverlay;
    state["keyboard"] = platform.Keyboard;
    return state.dump();
}

}  // namespace shell
