#include "shell/web/TestState.h"

#include <emscripten/emscripten.h>

#include <nlohmann/json.hpp>

#include "engine/core/DeviceInfo.h"
#include "engine/platform/Gyroscope.h"
<<<<<<< HEAD
#include "engine/render/Camera.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/InputField.h"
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
    =======
>>>>>>> main
#include "game/common/MessageManager.h"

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
        messageWatch = game::MessageManager::Appeared().Subscribe(
            [this](const game::MessageManager::Appearance& shown) {
                messages.push_back(GameProbe::Record(shown));
            });
    }

    TestState::~TestState() { game::MessageManager::Appeared().Unsubscribe(messageWatch); }

    std::string TestState::Json(engine::Engine & game, const Platform& platform) const {
        nlohmann::json state = GameProbe(game).Snapshot();
        nlohmann::json popups = nlohmann::json::array();
        for (const MessageRecord& m : messages)
            popups.push_back({{"panel", m.Panel}, {"title", m.Title}, {"body", m.Body}});
        state["popups"] = popups;
<<<<<<< HEAD
        state["settings"] = written;
        state["villains"] = game::HuntScene::ElementsToHunt().size();
        // Where the test's finger finds things, in screen pixels from the bottom-left: the
        // centre of each control that can be tapped where it shows (what lies on top there,
        // whether a tap reaches the control through it, and a field's text),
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
            if (const engine::InputField* field = object.GetComponent<engine::InputField>())
                controls[object.Name]["text"] = field->GetText();
        }
        state["controls"] = controls;
        nlohmann::json icons = nlohmann::json::array();
        const engine::Camera* map = game::HuntScene::Instance ? engine::Camera::Main() : nullptr;
        for (const auto& villain : game::HuntScene::ElementsToHunt()) {
            const game::CharacterScreenItem* item = villain.elementToHuntCharacter.Get();
            if (!map || !villain.Item || !item || !item->Character) continue;
            const glm::vec3 offset = villain.Item->GetTransform().Position();
            const glm::vec3 at = map->WorldToScreenPoint(offset);
            icons.push_back({{"id", item->Character->ID},
                             {"at", {at.x, at.y}},
                             {"metres", {offset.x, offset.y}}});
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
=======
        state["settings"] = settings.Written();
>>>>>>> main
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
