// The one controller that lives for the whole run: it keeps its object across scene loads,
// owns the states and the state machine, turns state numbers into requests and runs the
// screen fades between scenes. The modes see it as the GameFlow it implements.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/render/Sprite.h"
#include "game/app/StateMachine.h"
#include "game/app/TextAnimator.h"
#include "game/app/states/BannerState.h"
#include "game/app/states/CaptureState.h"
#include "game/app/states/CaveState.h"
#include "game/app/states/CharacterState.h"
#include "game/app/states/HuntState.h"
#include "game/app/states/IntroductionState.h"
#include "game/app/states/InventoryState.h"
#include "game/app/states/LimboState.h"
#include "game/app/states/MenuState.h"
#include "game/app/states/PasswordState.h"
#include "game/app/states/RegisterState.h"
#include "game/app/states/SafetyWarningState.h"
#include "game/app/states/TakeARouteState.h"
#include "game/app/states/TakePhotoState.h"
#include "game/common/Character.h"
#include "game/common/GameFlow.h"
#include "game/common/GameStateEnum.h"
#include "game/common/IController.h"
#include "game/common/SoundIdentifier.h"

namespace game {

class GameController : public IController<GameController>, public GameFlow {
public:
    // The states and the machine, created on this object by the start sequence.
    engine::Ref<game::LimboState> LimboState;
    engine::Ref<game::IntroductionState> IntroductionState;
    engine::Ref<game::MenuState> MenuState;
    engine::Ref<game::PasswordState> PasswordState;
    engine::Ref<game::RegisterState> RegisterState;
    engine::Ref<game::InventoryState> InventoryState;
    engine::Ref<game::TakeARouteState> TakeARouteState;
    engine::Ref<game::HuntState> HuntState;
    engine::Ref<game::CaptureState> CaptureState;
    engine::Ref<game::BannerState> BannerState;
    engine::Ref<game::TakePhotoState> TakePhotoState;
    engine::Ref<game::CharacterState> CharacterState;
    engine::Ref<game::CaveState> CaveState;
    engine::Ref<game::SafetyWarningState> SafetyWarningState;
    engine::Ref<game::StateMachine> StateMachine;

    // Game time at which the menu's entry last ended; the menu's banner timing reads it.
    float LastTimeEnteredMenu = 0;

    // Every character of the game by ID: the Character components on the active objects of
    // this object's tree, collected once at start.
    std::unordered_map<std::string, engine::Ref<Character>> Characters;

    // Editor-set values (scene content).
    engine::Ref<engine::GameObject> LoadingImage;  // shown while the screen is dark
    engine::Ref<game::TextAnimator> TextAnimator;  // the loading dots, shown with it
    engine::Ref<engine::Animator> Fade;            // full-screen fade: triggers "FadeOut", "FadeIn"
    std::vector<engine::RequiredReference> RequiredReferences() const override {
        return {{"LoadingImage", LoadingImage}, {"TextAnimator", TextAnimator}, {"Fade", Fade}};
    }

    // Requests a state by number; LIMBO and numbers outside 1 to 13 are ignored.
    void ChangeState(GameStateEnum newState) override;
    std::optional<GameStateEnum> CurrentState() const override;
    bool IsInTransition() const override;
    bool IsExitingState() const override;
    // The registered character with that ID, or nullptr.
    Character* GetCharacter(const std::string& ID) const override;
    // Darkens the screen (about one second), then shows the loading picture.
    engine::Task FadeOut() override;
    // Hides the loading picture and lightens the screen (about one second), then silences the
    // sound objects kept by the last fade-out.
    engine::Task FadeIn() override;
    // Waits until a destination is near, then sends the registration this device keeps to the
    // event server (one without a name is dropped, so the form returns at the next start). The
    // caller owns it: it ends without sending when the caller goes first.
    engine::Task RegisterPlayer() override;

    // Takes the single instance and, with it, the place of the live GameFlow.
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    // Every 600 seconds while a destination that asks for an event code is near and a code was
    // accepted, checks that code again with the server.
    void ReverifyEventCode();
    // When the network comes back during the run, sends the registration still waiting on the
    // device, unless the server has answered one of this run already (its refusal is not sent
    // again) or one is being sent.
    void SendWaitingRegistrationOnReconnect();

    // Adds the state component and files it under its number.
    template <class S>
    S& AddState();
    void CollectCharacters();
    void HideLoading();

    // The states by number, for ChangeState.
    std::array<engine::Ref<GameState>, static_cast<size_t>(GameStateEnum::SAFETY_WARNING) + 1>
        states;
    bool alreadyInitialized = false;
    std::vector<engine::Ref<SoundIdentifier>> soundIdentifier;
    float lastTimeVerified = 0;
    bool wasReachable = true;
    bool registrationAnswered = false;
    engine::TaskHandle reconnectRegistration;
};

}  // namespace game
