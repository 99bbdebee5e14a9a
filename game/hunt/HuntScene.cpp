/*
 * Runs the hunt map: keeps a list of villains at planar points around the player, moves their
 * icons and hands a tapped villain over to the capture state. FirstFrame waits for a near
 * destination, looks up the hero and connects the gestures; until the hero lookup is done,
 * FixedUpdate does no map work. Each physics step then removes stale villains, may add one,
 * follows the player and handles a tap, in that order. The list and its change event are shared
 * statics, and an event is raised only after the list has been altered. Gestures change nothing
 * but the CameraController's targets.
 */
#include "game/hunt/HuntScene.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/DeviceInfo.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UiRaycaster.h"
#include "game/common/GameFlow.h"
#include "game/common/MatchClock.h"
#include "game/common/MessageManager.h"
#include "game/common/StoredKeys.h"
#include "game/device/ChangeQuality.h"
#include "game/geo/DestinationController.h"
#include "game/geo/LatLongConverter.h"
#include "game/hunt/CameraController.h"
#include "game/hunt/ElementToHuntIcon.h"
#include "game/hunt/ElementsToHuntController.h"
#include "game/hunt/HuntTutorial.h"
#include "game/hunt/LastAppearance.h"

namespace game {

namespace {

// Radar circle: the mean accuracy is held to this range, and 24 m draws it at scale 1.
constexpr float RADAR_MIN_ACCURACY = 6.0f;
constexpr float RADAR_MAX_ACCURACY = 30.0f;
constexpr float RADAR_UNIT_ACCURACY = 24.0f;

// A point drawn uniformly inside the unit disc.
glm::vec2 InsideUnitCircle() {
    // The area of a disc grows with the square of its radius, so the root spreads the points
    // evenly; a plain random radius would crowd them at the centre.
    float radius = std::sqrt(engine::Random::Value());
    float angle = engine::Random::Range(0.0f, 2.0f * std::numbers::pi_v<float>);
    return {radius * std::cos(angle), radius * std::sin(angle)};
}

// The map logic runs on every physics step; a fault it meets is reported once, not fifty times
// a second.
void ReportOnce(std::string& reported, const std::string& value, const std::string& line) {
    // Only the last value is remembered, so a fault with a different value is logged again.
    if (reported == value) return;
    reported = value;
    engine::Debug::LogError(line);
}

// Gestures act by the finger's travel on the glass, not by pixels, so the map answers alike on
// every screen; a device that reports no density counts as a phone of the baseline density.
constexpr float MILLIMETRES_PER_INCH = 25.4f;
constexpr float BASELINE_DPI = 160.0f;

// At the baseline density 160 pixels are 25.4 mm.
float Millimetres(float pixels) {
    float dpi = engine::Device().Dpi > 0 ? engine::Device().Dpi : BASELINE_DPI;
    return pixels * MILLIMETRES_PER_INCH / dpi;
}

}  // namespace

// The list is built on the first call and shared by all callers. Adding or erasing an entry can
// invalidate references and iterators into it, so copy an entry that must outlive such a change.
std::vector<HuntScene::ElementToHunt>& HuntScene::ElementsToHunt() {
    static std::vector<ElementToHunt> elementsToHunt;
    return elementsToHunt;
}

// Each raise passes an entry that no longer lies in the list, or a copy of it, so a listener may
// change the list without losing its argument.
engine::Event<HuntScene::VillainChange, const HuntScene::ElementToHunt&>&
HuntScene::VillainChanged() {
    static engine::Event<VillainChange, const ElementToHunt&> changed;
    return changed;
}

// Returns the minutes part of the gap, with seconds cut off and whole hours dropped: 125 minutes
// give 5. When now lies before since, the result is zero or negative: -90 seconds give -1.
int HuntScene::ElapsedMinutes(const engine::LocalDateTime& since,
                              const engine::LocalDateTime& now) {
    double seconds = now.ToSeconds() - since.ToSeconds();
    auto wholeMinutes = static_cast<long long>(std::trunc(seconds / 60.0));
    return static_cast<int>(wholeMinutes % 60);
}

float HuntScene::RadarScale(glm::vec2 accuracy) {
    float mean = (accuracy.x + accuracy.y) / 2.0f;
    return engine::Mathf::Clamp(mean, RADAR_MIN_ACCURACY, RADAR_MAX_ACCURACY) / RADAR_UNIT_ACCURACY;
}

std::optional<engine::LocalDateTime> HuntScene::StoredCreationTime() {
    return LastAppearance::Time();
}

LatLon HuntScene::StoredCreationPlace() { return LastAppearance::Place(); }

void HuntScene::Start() { StartTask(FirstFrame()); }

engine::Task HuntScene::FirstFrame() {
    // The destination controller lives for the whole run; the map needs its near destination.
    auto nearKnown = [] {
        DestinationController* destinations = DestinationController::Instance.Get();
        return destinations && destinations->NearDestiny;
    };
    while (!nearKnown()) co_await engine::NextFrame{};

    std::string heroId = StoredKeys::CHOOSEN_CHARACTER.Read();
    GameFlow* flow = GameFlow::Live();
    // A null hero is allowed from here on: CurrentCharacterId then returns an empty string.
    currentCharacter = flow ? flow->GetCharacter(heroId) : nullptr;
    if (!currentCharacter)
        engine::Debug::LogError("[Hunt] No character has the chosen hero's ID \"" + heroId +
                                "\"; the map runs without the hero's portrait.");
    // Says that the lookup is over, not that it found a hero. FixedUpdate waits for this flag,
    // since before it the hero's own villain entry could not be told apart.
    heroKnown = true;

    if (currentCharacter && UserIcon)
        if (auto* renderer = UserIcon->GetComponent<engine::SpriteRenderer>()) {
            renderer->SetSprite(ChangeQuality::GetSprite(currentCharacter->SpriteRounded));
            renderer->SetColor({1, 1, 1, 1});
        }

    VerifyExistElementsToHunt();

    if (engine::GestureRecognizer* gestures = Gestures.Get()) {
        // The handlers hold a Ref instead of the bare pointer, so a gesture that arrives after the
        // scene object is gone finds nothing to call.
        engine::Ref<HuntScene> self(this);
        gestureSubscriptions.push_back(gestures->OnPanning([self](const engine::GestureInfoPan& p) {
            if (HuntScene* alive = self.Get()) alive->CallbackPanning(p);
        }));
        gestureSubscriptions.push_back(
            gestures->OnTwisting([self](const engine::GestureInfoTwist& t) {
                if (HuntScene* alive = self.Get()) alive->CallbackTwisting(t);
            }));
        gestureSubscriptions.push_back(
            gestures->OnPinching([self](const engine::GestureInfoZoom& z) {
                if (HuntScene* alive = self.Get()) alive->CallbackPinching(z);
            }));
        gestureSubscriptions.push_back(
            gestures->OnStretching([self](const engine::GestureInfoZoom& z) {
                if (HuntScene* alive = self.Get()) alive->CallbackStretching(z);
            }));
    }

    ShowCaptureResult();
}

// A non-empty title in GameFlow marks a result still to be shown, and it is cleared on both paths
// so the result shows once. One villain still free is enough for the ordinary message; with none
// free, the message for all heroes plays instead.
void HuntScene::ShowCaptureResult() {
    GameFlow* flow = GameFlow::Live();
    if (!flow || flow->CapturedMessageTitle.empty()) return;
    for (Character* character : engine::FindObjectsOfType<Character>()) {
        if (character->Type != Character::CharacterType::Villain || character->IsCaptured())
            continue;
        if (MessageManager* messages = MessageManager::Instance.Get())
            messages->ShowMessageHero(flow->ImageMessage, flow->CapturedMessageTitle,
                                      flow->CaptureMessage, CAPTURE_MESSAGE_SECONDS, 0);
        // Cleared even without a MessageManager, so the result does not wait for a later visit to
        // the map.
        flow->CapturedMessageTitle.clear();
        return;
    }
    flow->CapturedMessageTitle.clear();
    StartTask(ShowAllHeroesMessage());
}

engine::Task HuntScene::ShowAllHeroesMessage() {
    if (AllHeroesMessage) AllHeroesMessage->SetTrigger("Show");
    if (SuccessSound) SuccessSound->Play();
    co_await engine::WaitSeconds{ALL_HEROES_MESSAGE_SECONDS};
    // The reference is tested again because the animator may have gone during the wait.
    if (AllHeroesMessage) AllHeroesMessage->SetTrigger("Hide");
}

void HuntScene::FixedUpdate() {
    // Taken before the early return on purpose: a release made while the map is not running is
    // dropped here instead of acting as a tap later.
    std::optional<glm::vec2> release = TakeRelease();
    if (!heroKnown || !GameFlow::IsIn(GameStateEnum::HUNT)) return;
    // Old villains go first, so a place freed in this step can be filled in the same step.
    ClearOldElementsToHunt();
    // While the hunt is being left (the fade after "Voltar") the map is on its way out: a
    // villain that came now would be announced over the next screen and reset the pace unseen.
    // While it is being entered (the fade-in over the new map) villains come as ever.
    if (!GameFlow::IsLeaving(GameStateEnum::HUNT) && VerifyToCreateNewElementToHunt()) {
        // A new icon stands at the scene object's own position until the positions are updated.
        // UpdatePlayerPosition would not do that for a player who stands still.
        CreateNewElementToHunt();
        UpdateElementsToHuntPositions();
    }
    UpdatePlayerPosition();
    // Comes last so that the tap meets the list as this step has left it.
    if (release && !GameFlow::InTransition()) TapToCapture(*release);
}

// Keeps a release for the next physics step, because a frame may pass without one. A release over
// the user interface marks the frame as handled but is not kept.
void HuntScene::Update() {
    if (engine::Time::FrameCount() == releaseTakenInFrame || !engine::Input::GetButtonUp("Fire1"))
        return;
    releaseTakenInFrame = engine::Time::FrameCount();
    if (!engine::UiRaycaster::Raycast(engine::Input::MousePosition()))
        keptRelease = engine::Input::MousePosition();
}

// Hands out a kept release first and empties the store, so one release gives one tap. Without a
// kept one it reads the input itself, for a physics step that runs before Update in its frame.
std::optional<glm::vec2> HuntScene::TakeRelease() {
    std::optional<glm::vec2> release;
    release.swap(keptRelease);
    if (release || engine::Time::FrameCount() == releaseTakenInFrame ||
        !engine::Input::GetButtonUp("Fire1"))
        return release;
    // Marks the frame, so neither Update nor a second physics step in it takes the same release
    // again.
    releaseTakenInFrame = engine::Time::FrameCount();
    if (engine::UiRaycaster::Raycast(engine::Input::MousePosition())) return std::nullopt;
    return engine::Input::MousePosition();
}

void HuntScene::UpdatePlayerPosition() {
    DestinationController* destinations = DestinationController::Instance.Get();
    if (!destinations) return;
    const LatLon& now = destinations->UserPosition;
    // The comparison is exact, so any change in the fix counts as movement. A new accuracy at an
    // unchanged position does not redraw the radar.
    if (now.Latitude == LastUserPosition.Latitude && now.Longitude == LastUserPosition.Longitude)
        return;
    // Must be set before the icons are moved, because UpdateElementsToHuntPositions reads this
    // copy and not the controller's position.
    LastUserPosition = now;
    if (PlayerRadar) {
        float s = RadarScale(destinations->Accuracy);
        PlayerRadar->GetTransform().SetLocalScale({s, s, 1});
    }
    UpdateElementsToHuntPositions();
}

// A tap counts only if it hits a collider with the capture tag whose character also has an entry
// in the list. Anything else returns with nothing changed.
void HuntScene::TapToCapture(glm::vec2 screenPoint) {
    engine::Camera* camera = engine::Camera::Main();
    if (!camera) return;
    glm::vec3 world = camera->ScreenToWorldPoint({screenPoint, 0.0f});
    engine::Collider2D* hit = engine::Physics2D::OverlapPoint(glm::vec2(world));
    if (!hit || hit->Owner().Tag != CAPTURE_TAG) return;
    auto* item = hit->GetComponent<CharacterScreenItem>();
    if (!item || !item->Character) return;
    const std::string id = item->Character->ID;

    auto& list = ElementsToHunt();
    // Matches by character ID, since the tapped item need not be the same object as the one stored
    // in the entry.
    auto found = std::ranges::find_if(list, [&](const ElementToHunt& e) {
        return e.elementToHuntCharacter && e.elementToHuntCharacter->Character &&
               e.elementToHuntCharacter->Character->ID == id;
    });
    if (found == list.end()) return;
    found->IsActive = false;
    if (found->Item) found->Item->SetActive(false);
    StoredKeys::CURRENT_CHARACTER_TO_SAVE.Write(id);
    // The copy is needed because erasing makes found invalid, while the event still has to pass
    // the entry on.
    ElementToHunt tapped = *found;
    list.erase(found);
    VillainChanged().Raise(VillainChange::TAP, tapped);
    MatchClock::Restart();
    GameFlow::Request(GameStateEnum::CAPTURE);
}

std::string HuntScene::CurrentCharacterId() const {
    return currentCharacter ? currentCharacter->ID : std::string();
}

// An entry goes for any of three reasons: its time is up, the player is too far from its point, or
// it is the chosen hero. The events wait until erase_if has finished, since a listener changing
// the list during it would break the erasing.
void HuntScene::ClearOldElementsToHunt() {
    DestinationController* destinations = DestinationController::Instance.Get();
    const engine::LocalDateTime now = engine::Clock().Now();
    const std::string heroId = CurrentCharacterId();
    auto& list = ElementsToHunt();
    std::vector<ElementToHunt> removed;
    std::erase_if(list, [&](const ElementToHunt& e) {
        // Only active entries age, and the limit itself still counts as alive: with a TimeToDelete
        // of 3 the villain goes when 4 minutes are reached.
        bool old = e.IsActive && ElapsedMinutes(e.CreatedDate, now) > e.TimeToDelete;
        // The point is already projected, so the planar overload of GetDistance applies. Without a
        // controller no entry counts as far.
        bool far =
            destinations && destinations->GetDistance(e.Point) > MAX_DISTANCE_TO_DESTROY_ELEMENT;
        bool ownHero = !heroId.empty() && e.elementToHuntCharacter &&
                       e.elementToHuntCharacter->Character &&
                       e.elementToHuntCharacter->Character->ID == heroId;
        if (!old && !far && !ownHero) return false;
        removed.push_back(e);
        return true;
    });
    for (ElementToHunt& e : removed) {
        if (e.Item) e.Item->SetActive(false);
        VillainChanged().Raise(VillainChange::REMOVE, e);
    }
}

// The limit on active villains comes first and holds in every case. After that, a wait above
// MIN_TIME_ALWAYS is enough only for a player who has gone farther than MIN_DISTANCE from the last
// place; otherwise the wait must exceed MIN_TIME as well.
bool HuntScene::VerifyToCreateNewElementToHunt() const {
    const auto& list = ElementsToHunt();
    auto active = std::ranges::count_if(list, [](const ElementToHunt& e) { return e.IsActive; });
    if (active >= MAX_ELEMENTS_PER_TIME) return false;
    std::optional<engine::LocalDateTime> created = StoredCreationTime();
    // The first villain of an installation comes at once; so does one after a stored time that
    // no longer reads, which the next appearance then writes anew.
    if (!created) return true;
    LatLon place = StoredCreationPlace();
    int minutes = ElapsedMinutes(*created, engine::Clock().Now());
    if (static_cast<float>(minutes) <= MIN_TIME_ALWAYS) return false;
    DestinationController* destinations = DestinationController::Instance.Get();
    if (destinations && destinations->GetDistance(place) > MIN_DISTANCE) return true;
    return static_cast<float>(minutes) > MIN_TIME;
}

void HuntScene::CreateNewElementToHunt() {
    DestinationController* destinations = DestinationController::Instance.Get();
    if (!destinations) return;
    // Copied, so the villain's point and the recorded place come from the same position.
    const LatLon userPos = destinations->UserPosition;
    if (!AddNewElementToHunt(userPos, engine::Random::Range(MIN_SPAWN_RADIUS, MAX_SPAWN_RADIUS)))
        return;
    // Recorded only on success. A failed attempt leaves the stored time and place alone, so the
    // next physics step may try again.
    LastAppearance::Record(engine::Clock().Now(), userPos);
}

// Returns false before touching any icon or the list when there is no registry or no candidate;
// past those checks it always adds one entry.
bool HuntScene::AddNewElementToHunt(const LatLon& userPos, float radius) {
    ElementsToHuntController* icons = ElementsToHuntController::Instance.Get();
    if (!icons) return false;
    // Any villain but the chosen hero may come, captured ones included.
    const std::string heroId = CurrentCharacterId();
    std::vector<CharacterScreenItem*> candidates;
    for (const auto& ref : icons->ElementsToHunt)
        if (CharacterScreenItem* item = ref.Get();
            item && item->Character && item->Character->ID != heroId)
            candidates.push_back(item);
    if (candidates.empty()) {
        static std::string reported;
        // Hero and registry size form the key, so the fault is logged again once either changes.
        ReportOnce(reported, heroId + ";" + std::to_string(icons->ElementsToHunt.size()),
                   "[Hunt] No villain icon other than the chosen hero's is registered; no "
                   "villain can show up.");
        return false;
    }
    // The upper bound of the integer range is exclusive, which keeps the index inside the list.
    CharacterScreenItem* drawn = candidates[static_cast<size_t>(
        engine::Random::Range(0, static_cast<int>(candidates.size())))];
    engine::GameObject* iconObject = icons->GetByCharacter(*drawn->Character);
    if (!iconObject) iconObject = &drawn->Owner();
    iconObject->GetTransform().SetPosition(GetTransform().Position());
    iconObject->GetTransform().SetRotation(glm::quat(1, 0, 0, 0));
    iconObject->SetActive(true);

    ElementToHunt element;
    element.CreatedDate = engine::Clock().Now();
    element.elementToHuntCharacter = drawn;
    element.Item = iconObject;
    // The point is stored in absolute planar metres of the player's zone, not relative to the
    // player, so the villain stays put on the ground while the player walks. It lies at most
    // radius metres away.
    element.Point = LatLongConverter::LatLonToXY(userPos) + InsideUnitCircle() * radius;
    // Draws a lifetime of 2, 3, 4 or 5 minutes, as the 6 is excluded.
    element.TimeToDelete = engine::Random::Range(2, 6);
    element.IsActive = true;

    if (HuntTutorial* tutorial = HuntTutorial::Instance.Get())
        tutorial->ShowMessageVillanFound(drawn->Character->SpriteRounded);
    ElementsToHunt().push_back(element);
    VillainChanged().Raise(VillainChange::SPAWN, element);
    return true;
}

// The player is the origin of the map and one world unit is one metre. With the player at (500100,
// 200), a point at (500130, 160) puts its icon at (30, -40).
void HuntScene::UpdateElementsToHuntPositions() {
    const glm::vec2 user = LatLongConverter::LatLonToXY(LastUserPosition);
    for (ElementToHunt& e : ElementsToHunt())
        if (e.Item) e.Item->GetTransform().SetPosition({e.Point - user, 0.0f});
}

// Takes over entries already in the list when the map starts: inactive ones are dropped without an
// event, and the icons of the others are shown again.
void HuntScene::VerifyExistElementsToHunt() {
    auto& list = ElementsToHunt();
    std::erase_if(list, [](const ElementToHunt& e) { return !e.IsActive; });
    ElementsToHuntController* icons = ElementsToHuntController::Instance.Get();
    for (ElementToHunt& e : list) {
        if (!e.elementToHuntCharacter || !e.elementToHuntCharacter->Character) continue;
        // The registry's icon is preferred; the one stored in the entry serves only when there is
        // no registry.
        engine::GameObject* icon =
            icons ? icons->GetByCharacter(*e.elementToHuntCharacter->Character) : e.Item.Get();
        if (!icon) continue;
        if (e.Item) icon->GetTransform().SetPosition(e.Item->GetTransform().Position());
        icon->GetTransform().SetRotation(glm::quat(1, 0, 0, 0));
        icon->SetActive(true);
        // Set right after showing the icon, in time for the icon's next Update, which reads the
        // flag to choose between shaking and showing as broken.
        if (auto* marker = icon->GetComponent<ElementToHuntIcon>()) marker->IsActive = e.IsActive;
    }
    UpdateElementsToHuntPositions();
}

void HuntScene::OnDestroy() {
    // Only the scene that holds the instance owns the map; a duplicate that removed itself
    // leaves it alone.
    if (Instance.Get() != this) return;
    auto& list = ElementsToHunt();
    std::vector<ElementToHunt> ending;
    // Empties the shared list before the first event, so listeners already see a map without
    // villains.
    ending.swap(list);
    for (ElementToHunt& e : ending) {
        if (e.Item) e.Item->SetActive(false);
        VillainChanged().Raise(VillainChange::REMOVE, e);
    }
}

// The icons live for the whole run and would stay visible over the menu, so they are hidden here.
// The list itself is left as it is.
void HuntScene::Back() {
    if (ElementsToHuntController* icons = ElementsToHuntController::Instance.Get())
        icons->DisableAll();
    GameFlow::Request(GameStateEnum::MENU);
}

void HuntScene::CloseMenu() { GameFlow::Request(GameStateEnum::MENU); }

// Finds the entry by the icon's game object and copies the icon's flag into it. An inactive entry
// no longer counts toward the limit on villains and no longer ages.
void HuntScene::SetElementsToHuntIconDeactive(ElementToHuntIcon& icon) {
    for (ElementToHunt& e : ElementsToHunt())
        if (e.Item.Get() == &icon.Owner()) e.IsActive = icon.IsActive;
}

// Turns a one-finger drag into camera roll. Fingers already lifted are not counted, and with more
// than one still down the drag is ignored, so a twist or pinch does not roll the map twice.
void HuntScene::CallbackPanning(const engine::GestureInfoPan& pan) {
    int touching = 0;
    for (const engine::Touch& t : engine::Input::Touches())
        if (t.Phase != engine::TouchPhase::ENDED && t.Phase != engine::TouchPhase::CANCELED)
            ++touching;
    if (touching > 1) return;
    CameraController* cameras = CameraController::Instance.Get();
    engine::Camera* camera = engine::Camera::Main();
    if (!cameras || !camera) return;
    const glm::vec2 d = pan.DeltaDirection;
    const float m = Millimetres(glm::length(d)) * cameras->rotCoeff;
    const glm::vec2 p = pan.Position;
    const float halfWidth = static_cast<float>(camera->PixelWidth()) / 2;
    const float halfHeight = static_cast<float>(camera->PixelHeight()) / 2;
    bool raise;
    // The larger component of the drag decides, with a tie going to the vertical branch. The same
    // drag turns the map in opposite senses on the two sides of the centre: a delta of (10, 2)
    // raises the roll where p.y is above halfHeight and lowers it where p.y is below.
    if (std::abs(d.x) > std::abs(d.y))
        raise = !((d.x < 0 && p.y > halfHeight) || (d.x > 0 && p.y < halfHeight));
    else
        raise = (d.y < 0 && p.x > halfWidth) || (d.y > 0 && p.x < halfWidth);
    cameras->targetZRotation += raise ? m : -m;
}

// The map turns half as far as the fingers: a twist of 10 with a rotCoeff of 1 changes the target
// by 5 degrees.
void HuntScene::CallbackTwisting(const engine::GestureInfoTwist& twist) {
    if (CameraController* cameras = CameraController::Instance.Get())
        cameras->targetZRotation +=
            twist.DeltaDistance * cameras->rotCoeff * (twist.Clockwise ? 0.5f : -0.5f);
}

// Pinching enlarges the visible area, so only the upper limit is applied: from 118, a pinch of 5
// mm with a coefficient of 1 gives 123, held to a maxZoom of 120.
void HuntScene::CallbackPinching(const engine::GestureInfoZoom& zoom) {
    engine::Debug::Log("Pinching");
    if (CameraController* cameras = CameraController::Instance.Get())
        cameras->targetSize =
            std::min(cameras->maxZoom,
                     cameras->targetSize + Millimetres(zoom.DeltaDistance) * cameras->zoomCoeff);
}

// The counterpart of pinching, held at the lower limit: from 82, a stretch of 5 mm gives 77,
// raised to a minZoom of 80.
void HuntScene::CallbackStretching(const engine::GestureInfoZoom& zoom) {
    engine::Debug::Log("Stretching");
    if (CameraController* cameras = CameraController::Instance.Get())
        cameras->targetSize =
            std::max(cameras->minZoom,
                     cameras->targetSize - Millimetres(zoom.DeltaDistance) * cameras->zoomCoeff);
}

}  // namespace game
