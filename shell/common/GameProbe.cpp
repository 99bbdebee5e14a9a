/*
 * Reads the running game for front ends and tests. The readers start from the game's singletons
 * and statics or from a search through the engine's objects, and they allow for a part of the game
 * that is absent. GameProbe keeps nothing between calls, so a result describes one moment, and
 * object pointers in it last only as long as those objects. Snapshot gathers the readers into one
 * JSON object. WrittenSettings works apart from them: it listens to the settings store and
 * collects what is written.
 */
#include "shell/common/GameProbe.h"

#include "engine/core/Services.h"
#include "engine/platform/TrackableBehaviour.h"
#include "engine/render/Camera.h"
#include "engine/render/WorldRenderer.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRaycaster.h"
#include "engine/ui/UiRect.h"
#include "game/app/GameController.h"
#include "game/app/ScreenManager.h"
#include "game/capture/Shooting.h"
#include "game/capture/ShootingController.h"
#include "game/capture/Target.h"
#include "game/cave/TrackableEventHandler.h"
#include "game/common/Character.h"
#include "game/common/CharacterScreenItem.h"
#include "game/common/MessageItem.h"
#include "game/geo/DestinationController.h"
#include "game/geo/LatLongConverter.h"

namespace shell {

namespace {

// Either step can be missing: no controller, or a controller whose machine reference is empty.
// State and InTransition then report no state and no transition.
const game::StateMachine* Machine() {
    const game::GameController* controller = game::GameController::Instance.Get();
    return controller ? controller->StateMachine.Get() : nullptr;
}

const char* PanelName(game::MessageManager::PanelKind kind) {
    using Kind = game::MessageManager::PanelKind;
    // Any kind other than HERO and ERROR reads as success, so a new kind needs its own case here.
    return kind == Kind::HERO ? "hero" : kind == Kind::ERROR ? "error" : "success";
}

nlohmann::json Point(glm::vec2 at) { return {at.x, at.y}; }

}  // namespace

std::optional<std::string> GameProbe::State() const {
    const game::StateMachine* machine = Machine();
    const game::GameState* state = machine ? machine->GetCurrentState() : nullptr;
    if (!state) return std::nullopt;
    return game::ToString(state->State);
}

bool GameProbe::InTransition() const {
    const game::StateMachine* machine = Machine();
    return machine && machine->IsInTransition();
}

std::optional<ScreensRecord> GameProbe::Screens() const {
    const game::ScreenManager* screens = game::ScreenManager::Instance.Get();
    if (!screens) return std::nullopt;
    return ScreensRecord{screens, game::ToString(screens->CurrentScreen),
                         game::ToString(screens->NewScreenToShow())};
}

std::string GameProbe::Scene() const {
    const engine::Scene* scene = game.ActiveScene();
    return scene ? scene->Name() : "";
}

MessageRecord GameProbe::Record(const game::MessageManager::Appearance& shown) {
    return {PanelName(shown.Panel), shown.Title, shown.Description, shown.TotalTime};
}

std::vector<MessageRecord> GameProbe::ShowingMessages() const {
    std::vector<MessageRecord> shown;
    const game::MessageManager* manager = game::MessageManager::Instance.Get();
    if (!manager) return shown;
    using Kind = game::MessageManager::PanelKind;
    // This order is also the order of the result when several panels show at once.
    const std::pair<Kind, const game::MessageItem*> panels[] = {
        {Kind::ERROR, manager->ErrorMessage.Get()},
        {Kind::SUCCESS, manager->SuccessMessage.Get()},
        {Kind::HERO, manager->CaptureHeroMessage.Get()}};
    for (auto [kind, panel] : panels) {
        if (!panel || !panel->Owner().ActiveInHierarchy()) continue;
        shown.push_back({PanelName(kind), panel->TitleText ? panel->TitleText->GetText() : "",
                         panel->MessageText ? panel->MessageText->GetText() : "", 0});
    }
    return shown;
}

ControlSpot GameProbe::SpotOf(const engine::GameObject& control) {
    // Only the part inside the clip counts. A control 200 pixels wide with its left 150 clipped
    // off gets the centre of the remaining 50 as its spot, not its own centre.
    const engine::UiBox shown =
        engine::ScreenRectOf(control).Intersect(engine::ScreenClipOf(control));
    ControlSpot spot;
    spot.Shows = shown.Width > 0 && shown.Height > 0;
    spot.At = shown.Center();
    engine::GameObject* top = engine::UiRaycaster::Raycast(spot.At);
    spot.Top = top;
    const engine::Selectable* reached = engine::UiRaycaster::ControlOf(top);
    // Top is the element hit, which need not be the control itself; Reaches holds only when the
    // selectable found for it sits on this very object. A button covered by another panel can thus
    // have Shows true and Reaches false.
    spot.Reaches = reached && &reached->Owner() == &control;
    return spot;
}

std::map<std::string, ControlSpot> GameProbe::TappableControls() const {
    std::map<std::string, ControlSpot> controls;
    for (engine::Selectable* control : game.FindObjectsOfType<engine::Selectable>()) {
        const engine::GameObject& object = control->Owner();
        if (!control->IsInteractable() || controls.contains(object.Name)) continue;
        // Only a control that shows takes its name. If the first of two objects with the same name
        // is clipped away, the second can still be recorded; once a name is in the map, later ones
        // are skipped before the raycast.
        if (ControlSpot spot = SpotOf(object); spot.Shows) controls[object.Name] = spot;
    }
    return controls;
}

const engine::Camera* GameProbe::MapCamera() {
    // The main camera may belong to another scene, so the hunt scene's instance decides whether it
    // counts as the map's. ArenaCamera does the same with the shooting controller.
    return game::HuntScene::Instance ? engine::Camera::Main() : nullptr;
}

std::size_t GameProbe::VillainsListed() { return game::HuntScene::ElementsToHunt().size(); }

std::vector<VillainSpot> GameProbe::VillainsOnMap() {
    std::vector<VillainSpot> villains;
    for (const game::HuntScene::ElementToHunt& villain : game::HuntScene::ElementsToHunt()) {
        std::string id = VillainId(villain);
        // Villains without an icon or an ID are left out, so indexes into this result need not
        // match those of the hunt's list.
        if (!villain.Item || id.empty()) continue;
        villains.push_back({std::move(id), villain.Item->GetTransform().Position()});
    }
    return villains;
}

std::string GameProbe::VillainId(const game::HuntScene::ElementToHunt& villain) {
    const game::CharacterScreenItem* item = villain.elementToHuntCharacter.Get();
    return item && item->Character ? item->Character->ID : "";
}

glm::vec2 GameProbe::OffsetFromPlayer(const game::HuntScene::ElementToHunt& villain) {
    // A villain at (120, 80) with the player at (100, 50) gives (20, 30). Without a destination
    // controller there is no player position to subtract, and Point comes back unchanged.
    glm::vec2 offset = villain.Point;
    if (const game::DestinationController* destinations =
            game::DestinationController::Instance.Get())
        offset -= game::LatLongConverter::LatLonToXY(destinations->UserPosition);
    return offset;
}

const engine::Camera* GameProbe::ArenaCamera() {
    return game::ShootingController::Instance ? engine::Camera::Main() : nullptr;
}

std::vector<TargetSpot> GameProbe::ArenaTargets() const {
    std::vector<TargetSpot> targets;
    const engine::Camera* arena = ArenaCamera();
    if (!arena) return targets;
    for (const game::Target* target : game.FindObjectsOfType<game::Target>())
        targets.push_back(
            {target->Owner().Name, arena->WorldToScreenPoint(target->GetTransform().Position())});
    return targets;
}

std::optional<glm::vec3> GameProbe::ArenaAim() const {
    const engine::Camera* arena = ArenaCamera();
    const std::vector<game::Target*> shown = game.FindObjectsOfType<game::Target>();
    const std::vector<game::Shooting*> hands = game.FindObjectsOfType<game::Shooting>();
    if (!arena || shown.empty() || hands.empty()) return std::nullopt;
    const game::Shooting& hand = *hands.front();
    const glm::vec3 start = hand.ShootingEffectStartPoint
                                ? hand.ShootingEffectStartPoint->GetTransform().Position()
                                : hand.GetTransform().Position();
    const glm::vec3 forward = arena->GetTransform().Forward();
    // The dot product tells how far ahead of the start point the target lies along the camera's
    // direction; any sideways offset drops out. With the start at (0, 1, 0), forward (0, 0, 1) and
    // the target at (3, 2, 10), along is 10 and the point projected is (0, 1, 10). This needs
    // forward to have length one.
    const float along = glm::dot(shown.front()->GetTransform().Position() - start, forward);
    return arena->WorldToScreenPoint(start + forward * along);
}

std::vector<ImageTargetSpot> GameProbe::ImageTargets() const {
    std::vector<ImageTargetSpot> spots;
    const engine::Camera* view = engine::WorldRenderer::ScreenCamera();
    for (const engine::TrackableBehaviour* trackable :
         game.FindObjectsOfType<engine::TrackableBehaviour>(true)) {
        ImageTargetSpot spot{trackable->TrackableName, StatusName(trackable->CurrentStatus())};
        // Without a screen camera Screen keeps its default of zeros, which then says nothing about
        // where the target is.
        if (view) spot.Screen = view->WorldToScreenPoint(trackable->GetTransform().Position());
        if (const auto* hint = trackable->GetComponent<game::TrackableEventHandler>())
            spot.HintShown = hint->Tutorial && hint->Tutorial->ActiveInHierarchy();
        spots.push_back(std::move(spot));
    }
    return spots;
}

bool GameProbe::MatchOver() {
    const game::ShootingController* match = game::ShootingController::Instance.Get();
    return !match || match->IsGameOver();
}

std::optional<bool> GameProbe::Captured(const std::string& id) const {
    // Passing true brings in inactive objects as well, so a character is found whether or not it
    // is shown.
    for (game::Character* character : game.FindObjectsOfType<game::Character>(true))
        if (character->ID == id) return character->IsCaptured();
    return std::nullopt;
}

std::vector<std::string> GameProbe::CapturedIds() const {
    std::vector<std::string> captured;
    for (game::Character* character : game.FindObjectsOfType<game::Character>(true))
        if (character->IsCaptured()) captured.push_back(character->ID);
    return captured;
}

std::map<std::string, glm::ivec2> GameProbe::Pictures() const {
    std::map<std::string, glm::ivec2> pictures;
    // An image without a picture does not claim its name. Among those with one, emplace keeps the
    // first entry, so a later image of the same name changes nothing.
    for (engine::RawImage* image : game.FindObjectsOfType<engine::RawImage>(true))
        if (const std::shared_ptr<engine::Texture>& picture = image->GetTexture())
            pictures.emplace(image->Owner().Name, glm::ivec2(picture->Width(), picture->Height()));
    return pictures;
}

nlohmann::json GameProbe::Snapshot() const {
    nlohmann::json state;
    state["state"] = State().value_or("");
    state["transition"] = InTransition();
    std::optional<ScreensRecord> screens = Screens();
    state["screen"] = screens ? screens->Current : "";
    state["scene"] = Scene();
    state["villains"] = VillainsListed();
    // Where a test's finger finds things, in screen pixels from the bottom-left.
    nlohmann::json controls = nlohmann::json::object();
    for (const auto& [name, spot] : TappableControls())
        controls[name] = {{"at", Point(spot.At)},
                          {"top", spot.Top ? spot.Top->Name : ""},
                          {"reaches", spot.Reaches}};
    state["controls"] = controls;
    // Made as an array so that it is written as [] when nothing is added; a default json value
    // would be null.
    nlohmann::json icons = nlohmann::json::array();
    if (const engine::Camera* map = MapCamera())
        for (const VillainSpot& villain : VillainsOnMap())
            icons.push_back({{"id", villain.ID},
                             {"at", Point(map->WorldToScreenPoint(villain.Icon))},
                             {"metres", Point(villain.Icon)}});
    state["villainIcons"] = icons;
    nlohmann::json targets = nlohmann::json::array();
    // Targets are plain arrays of x, y and name, without field names, so readers depend on this
    // order.
    for (const TargetSpot& target : ArenaTargets())
        targets.push_back({target.Screen.x, target.Screen.y, target.Name});
    state["arenaTargets"] = targets;
    const std::optional<glm::vec3> aim = ArenaAim();
    // Null marks a missing aim, since a point of zeros would be a real place on the screen.
    state["arenaAim"] = aim ? Point(*aim) : nlohmann::json(nullptr);
    state["shots"] = {game::ShootingController::TotalShots(),
                      game::ShootingController::TotalTargetsHit()};
    state["captured"] = CapturedIds();
    nlohmann::json imageTargets = nlohmann::json::array();
    for (const ImageTargetSpot& target : ImageTargets())
        imageTargets.push_back({{"name", target.Name},
                                {"status", target.Status},
                                {"at", Point(target.Screen)},
                                {"hint", target.HintShown}});
    state["imageTargets"] = imageTargets;
    nlohmann::json pictures = nlohmann::json::object();
    for (const auto& [name, size] : Pictures()) pictures[name] = {size.x, size.y};
    state["pictures"] = pictures;
    return state;
}

WrittenSettings::WrittenSettings() {
    // The callback captures this, so the object must stay at its address until the destructor
    // removes the observer by the number kept here.
    observer = engine::Settings().OnWrite([this](const engine::SettingsWrite& write) {
        // A key written and then deleted leaves no entry, and a later write puts it back. Key and
        // value are copied into strings the map owns.
        if (write.Type == engine::SettingsWrite::Kind::DELETED)
            written.erase(std::string(write.Key));
        else
            written[std::string(write.Key)] = std::string(write.Value);
    });
}

WrittenSettings::~WrittenSettings() {
    // GameHost::QuitGame removes the store, so the lookup allows for finding none; there is then
    // nothing to unregister from.
    if (engine::SettingsStore* store = engine::Services::Find<engine::SettingsStore>())
        store->RemoveWriteObserver(observer);
}

}  // namespace shell
