/*
 * Sets up the states and their machine once, then passes state requests by number to that machine.
 * Other controllers reach it through Instance for state changes and character look-ups. Each frame
 * it also runs two background jobs, a repeated check of the accepted event code and the sending of
 * a registration that waited for the network. Both depend on the destination controller having a
 * near destination. The fades form a pair: FadeOut collects the sound markers that the next FadeIn
 * switches off.
 */
#include "game/app/GameController.h"

#include "engine/core/DeviceInfo.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/net/Network.h"
#include "game/common/StoredKeys.h"
#include "game/device/QualityHooks.h"
#include "game/geo/DestinationController.h"
#include "game/server/Authorization.h"
#include "game/server/PasswordsController.h"

namespace game {

namespace {

// Seconds of game time between two checks of the accepted event code.
constexpr float REVERIFY_SECONDS = 600;

// Resumes once the destination controller has chosen a near destination.
engine::WaitUntil NearDestinationKnown() {
    // Looks the controller up again at each check, so the wait can begin before one exists and
    // hold on to no old pointer.
    return engine::WaitUntil([] {
        DestinationController* destinations = DestinationController::Instance.Get();
        return destinations && destinations->NearDestiny;
    });
}

}  // namespace

// Adds a state component to this object and files it under the number its constructor gave it.
// ChangeState finds states through this array, so a state added any other way could not be
// requested.
template <class S>
S& GameController::AddState() {
    S& state = Owner().AddComponent<S>();
    states[static_cast<size_t>(state.State)] = &state;
    return state;
}

// The base class may leave this object destroyed. Returning then keeps it from registering as the
// live GameFlow.
void GameController::Awake() {
    IController::Awake();
    if (IsDestroyed()) return;
    SetLive(Instance);
}

// Builds everything in dependency order: states, then the machine, then the characters. The flag
// makes a repeated call harmless, since a second pass would add every component again.
void GameController::Start() {
    engine::Debug::SetOutputEnabled(false);
    if (alreadyInitialized) return;
    alreadyInitialized = true;

    // The states and the machine become components of this same object, so they stay alive across
    // scene loads together with it.
    engine::DontDestroyOnLoad(Owner());

    LimboState = &AddState<game::LimboState>();
    IntroductionState = &AddState<game::IntroductionState>();
    MenuState = &AddState<game::MenuState>();
    RegisterState = &AddState<game::RegisterState>();
    InventoryState = &AddState<game::InventoryState>();
    PasswordState = &AddState<game::PasswordState>();
    TakeARouteState = &AddState<game::TakeARouteState>();
    HuntState = &AddState<game::HuntState>();
    CaptureState = &AddState<game::CaptureState>();
    BannerState = &AddState<game::BannerState>();
    TakePhotoState = &AddState<game::TakePhotoState>();
    CharacterState = &AddState<game::CharacterState>();
    CaveState = &AddState<game::CaveState>();
    SafetyWarningState = &AddState<game::SafetyWarningState>();

    engine::Debug::Log("ConfigureState Machine");
    StateMachine = &Owner().AddComponent<game::StateMachine>();
    // The machine needs an existing state to begin with, which is why the states are added above.
    StateMachine->SetFirstState(*IntroductionState);

    CollectCharacters();

    HideLoading();

    // The texture limit goes first so that the first scene's sprites already load at it.
    InstallQualityHooks();

    lastTimeVerified = 0;
    // Takes the present network state as the starting point, so a network that is already up does
    // not count as a return in the first Update.
    wasReachable = engine::NetworkService().IsReachable();

    // A registration stored on the device in an earlier run that never reached the server
    // (the player left the main scene before a destination was near) is sent from here: the
    // registration screen that would send it is not shown again.
    if (StoredKeys::ALREADY_MADE_REGISTER.Read() == Registration::WAIT) StartTask(RegisterPlayer());
}

// Rebuilds the look-up table from the object tree. emplace leaves an existing entry untouched, and
// its false result is what reveals a repeated ID.
void GameController::CollectCharacters() {
    std::vector<Character*> found = GetComponentsInChildren<Character>();
    Characters.clear();
    Characters.reserve(found.size());
    for (size_t i = 0; i < found.size(); ++i) {
        Character& character = *found[i];
        engine::Debug::Log("characters: " + std::to_string(i) + ", " + character.ID);
        // Every look-up goes by ID, so a second character with the same one could never be
        // reached: the first keeps the ID and the content gets told.
        if (!Characters.emplace(character.ID, engine::Ref<Character>(character)).second)
            engine::Debug::LogError("[GameController] Two characters have the ID '" + character.ID +
                                    "'; only the first one is registered. IDs must be unique.");
    }
}

// An unknown or empty stored ID is a normal case here, so callers must check for nullptr.
Character* GameController::GetCharacter(const std::string& ID) const {
    auto it = Characters.find(ID);
    return it == Characters.end() ? nullptr : it->second.Get();
}

// Gives no value until Start has created the machine, and also while the machine has no current
// state.
std::optional<GameStateEnum> GameController::CurrentState() const {
    GameState* current = StateMachine ? StateMachine->GetCurrentState() : nullptr;
    if (!current) return std::nullopt;
    return current->State;
}

bool GameController::IsInTransition() const {
    return StateMachine && StateMachine->IsInTransition();
}

bool GameController::IsExitingState() const { return StateMachine && StateMachine->IsExiting(); }

// Requests made before Start has filled the array find no state and are dropped without a message.
void GameController::ChangeState(GameStateEnum newState) {
    const auto number = static_cast<size_t>(newState);
    // LIMBO cannot be requested; other numbers name no state.
    if (newState == GameStateEnum::LIMBO || number >= states.size()) return;
    if (newState == GameStateEnum::MENU) engine::Debug::Log("New State Menu");
    GameState* state = states[number].Get();
    if (state && StateMachine) StateMachine->ChangeState(*state);
}

void GameController::HideLoading() {
    if (LoadingImage) LoadingImage->SetActive(false);
    if (TextAnimator) {
        TextAnimator->StopAnimateText();
        TextAnimator->Owner().SetActive(false);
    }
}

// Switches the sound markers on and remembers them for FadeIn, then triggers the animation. The
// loading picture waits for the second to pass so that it appears on a dark screen. Without an
// animator the delay and the loading picture still follow.
engine::Task GameController::FadeOut() {
    // The task can outlast this object while it waits, so the reference is tested after the wait
    // before any member is touched.
    engine::Ref<GameController> self(this);
    // Drops the markers of the previous fade, so FadeIn deals with the latest set.
    soundIdentifier.clear();
    for (SoundIdentifier* marker : engine::FindObjectsOfType<SoundIdentifier>()) {
        soundIdentifier.emplace_back(marker);
        marker->Owner().SetActive(true);
    }
    if (Fade)
        Fade->SetTrigger("FadeOut");
    else
        engine::Debug::LogError(
            "[GameController] No fade animator is set; the screen cannot fade out.");
    co_await engine::WaitSeconds{1};
    if (!self) co_return;
    if (LoadingImage) LoadingImage->SetActive(true);
    if (TextAnimator) {
        TextAnimator->Owner().SetActive(true);
        TextAnimator->StartAnimateText();
    }
}

// Reverses FadeOut: the loading picture goes first, so the screen lightens onto the scene, and the
// sound markers are switched off once the second has passed.
engine::Task GameController::FadeIn() {
    engine::Ref<GameController> self(this);
    HideLoading();
    if (Fade)
        Fade->SetTrigger("FadeIn");
    else
        engine::Debug::LogError(
            "[GameController] No fade animator is set; the screen cannot fade in.");
    co_await engine::WaitSeconds{1};
    if (!self) co_return;
    // Markers may have gone with their scene between the two fades, so each reference is checked
    // before use.
    for (auto& marker : soundIdentifier)
        if (SoundIdentifier* alive = marker.Get()) alive->Owner().SetActive(false);
}

void GameController::Update() {
    ReverifyEventCode();
    SendWaitingRegistrationOnReconnect();
}

// Reacts to the change from unreachable to reachable, not to being reachable. If the last frame
// had no network and this one has, cameBack is true for this frame alone.
void GameController::SendWaitingRegistrationOnReconnect() {
    const bool reachable = engine::NetworkService().IsReachable();
    const bool cameBack = reachable && !wasReachable;
    // Updated before any return below, so that each return of the network is noticed once.
    wasReachable = reachable;
    // The Authorization of each load of the main scene tells; the run remembers.
    if (const Authorization* auth = Authorization::Instance.Get();
        auth && auth->RegistrationAnswered)
        registrationAnswered = true;
    // The Done test stops a network that drops and returns repeatedly from stacking up tasks that
    // all wait for a destination.
    if (!cameBack || registrationAnswered || !reconnectRegistration.Done() ||
        StoredKeys::ALREADY_MADE_REGISTER.Read() != Registration::WAIT)
        return;
    reconnectRegistration = StartTask(RegisterPlayer());
}

// Does nothing until a near destination that uses a code and an accepted code are both present.
// The interval counts from the last check, not from the acceptance: with no check so far, a code
// accepted at 700 seconds is checked again at the next update.
void GameController::ReverifyEventCode() {
    DestinationController* destinations = DestinationController::Instance.Get();
    PasswordsController* passwords = PasswordsController::Instance.Get();
    if (!destinations || !destinations->NearDestiny || !destinations->NearDestiny->UsePassword ||
        !passwords || !passwords->CurrentPassword)
        return;
    if (engine::Time::GameTime() - lastTimeVerified <= REVERIFY_SECONDS) return;
    // Set before the request starts, not when it is answered; otherwise every frame until the
    // answer would start another check. A check at 601 seconds allows the next one after 1201.
    lastTimeVerified = engine::Time::GameTime();
    StartTask(passwords->VerifyPassword(passwords->CurrentPassword->PasswordRavokPassword,
                                        destinations->NearDestiny->ID));
}

// Waits without a time limit for a destination, then sends what the device has stored. Every exit
// except the one for an empty name leaves the stored status alone, so a waiting registration can
// be tried again later.
engine::Task GameController::RegisterPlayer() {
    engine::Ref<GameController> self(this);
    co_await NearDestinationKnown();
    if (!self) co_return;
    DestinationController& destinations = *DestinationController::Instance;
    // The status is read after the wait, because another send may have settled the registration in
    // the meantime.
    if (StoredKeys::ALREADY_MADE_REGISTER.Read() != Registration::WAIT ||
        !destinations.AllowedHunting)
        co_return;

    std::string name = StoredKeys::USER_NAME.Read();
    std::string email = StoredKeys::USER_EMAIL.Read();
    std::string phone = StoredKeys::USER_PHONE.Read();
    std::string shopping = StoredKeys::SHOPPING_CENTER.Read();
    std::string destinationID = destinations.NearDestiny->ID;
    engine::Debug::Log("ID Shopping = " + destinationID);

    if (name.empty()) {
        StoredKeys::ALREADY_MADE_REGISTER.Write(Registration::NONE);
        co_return;
    }
    Authorization* auth = Authorization::Instance.Get();
    if (!auth) {
        engine::Debug::LogError(
            "[GameController] No Authorization in the scene; the registration stays on the "
            "device.");
        co_return;
    }
    // Another send of this registration is on its way (the screen's and the one of a network
    // that came back may both have waited for the destination).
    if (auth->SendingRegistration) co_return;
    // Joins the shopping centre to the local copy, so "Ana" and "North" are sent as "Ana | North"
    // while the stored name stays as it was. This comes after the empty-name test, which the added
    // text would otherwise defeat.
    if (!shopping.empty()) name += " | " + shopping;
    // Started but not awaited, so this task ends before the server has answered.
    StartTask(auth->SendInformationClientes(name, email, phone, destinationID,
                                            engine::Device().UniqueIdentifier));
}

}  // namespace game
