// The hunt map's controller: decides when and where a villain shows up, keeps the villains on
// the map and moves their icons as the player walks, scales the accuracy circle around the
// player, turns a tap on a villain into a capture and shows the result of the last capture.
// The time and place of the last appearance stay in the settings store, so the pace of
// appearances survives a restart; the villains themselves live only in memory.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AudioSource.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/core/WallClock.h"
#include "engine/input/GestureRecognizer.h"
#include "game/common/Character.h"
#include "game/common/CharacterScreenItem.h"
#include "game/common/IController.h"
#include "game/common/StoredKeys.h"
#include "game/geo/LatLon.h"

namespace game {

class ElementToHuntIcon;

class HuntScene : public IController<HuntScene> {
public:
    // One villain on the map.
    struct ElementToHunt {
        engine::LocalDateTime CreatedDate;
        engine::Ref<engine::GameObject> Item;  // its map icon
        glm::vec2 Point{0.0f};                 // fixed planar position, metres
        int TimeToDelete = 0;                  // minutes it stays (2 to 5)
        bool IsActive = true;
        engine::Ref<CharacterScreenItem> elementToHuntCharacter;
    };

    // What happened to a villain, for those who follow the map (traces, tools).
    enum class VillainChange { SPAWN, REMOVE, TAP };

    static constexpr const char* LAST_ELEMENT_CREATED =
        StoredKeys::LAST_ELEMENT_CREATED.Name.data();
    static constexpr const char* LAST_LATITUDE = StoredKeys::LAST_LATITUDE.Name.data();
    static constexpr const char* LAST_LONGITUDE = StoredKeys::LAST_LONGITUDE.Name.data();
    // Minutes before any new villain.
    static constexpr float MIN_TIME_ALWAYS = 2.0f;
    // Metres walked from the last appearance that bring a villain after MIN_TIME_ALWAYS.
    static constexpr float MIN_DISTANCE = 30.0f;
    // Minutes after which a villain comes even without walking.
    static constexpr float MIN_TIME = 4.0f;
    // Metres beyond which a villain leaves the map.
    static constexpr float MAX_DISTANCE_TO_DESTROY_ELEMENT = 75.0f;
    static constexpr int MAX_ELEMENTS_PER_TIME = 1;
    // Metres from the player within which a new villain is placed at most, and at least.
    static constexpr float MIN_SPAWN_RADIUS = 30.0f;
    static constexpr float MAX_SPAWN_RADIUS = 75.0f;
    // Seconds the all-captured banner stays up.
    static constexpr float ALL_HEROES_MESSAGE_SECONDS = 5.0f;
    // Seconds the capture announcement stays up.
    static constexpr float CAPTURE_MESSAGE_SECONDS = 6.0f;
    static constexpr const char* CAPTURE_TAG = "HeroToCapture";

    // Editor-set values.
    engine::Ref<engine::GameObject> UserIcon;        // the player at the centre; a sprite renderer
    engine::Ref<engine::GameObject> PlayerRadar;     // the GPS accuracy circle
    engine::Ref<engine::Animator> AllHeroesMessage;  // triggers "Show" and "Hide"
    engine::Ref<engine::AudioSource> SuccessSound;
    engine::Ref<engine::GestureRecognizer> Gestures;
    std::vector<engine::RequiredReference> RequiredReferences() const override {
        return {{"UserIcon", UserIcon},
                {"PlayerRadar", PlayerRadar},
                {"AllHeroesMessage", AllHeroesMessage},
                {"SuccessSound", SuccessSound},
                {"Gestures", Gestures}};
    }

    // The player position the icon positions were last computed on.
    LatLon LastUserPosition{0, 0};

    // The villains on the map, shared by every hunt scene of the run (empty at first).
    static std::vector<ElementToHunt>& ElementsToHunt();
    // Raised for each villain that shows up, leaves or is tapped.
    static engine::Event<VillainChange, const ElementToHunt&>& VillainChanged();

    // The minutes component of the span from `since` to `now`: whole minutes, hours and days
    // left out, negative when `since` lies ahead (1 h 01 min reads 1).
    static int ElapsedMinutes(const engine::LocalDateTime& since, const engine::LocalDateTime& now);
    // Local scale of the accuracy circle for the fix's horizontal (x) and vertical (y)
    // accuracy: 1 at 24 m, the mean accuracy held to 6 to 30 m.
    static float RadarScale(glm::vec2 accuracy);
    // The time and place of the last appearance, as stored (LastAppearance keeps them): a time
    // that does not parse reads as none, coordinates that do not parse (or either missing) as
    // latitude 0, longitude 0, inactive.
    static std::optional<engine::LocalDateTime> StoredCreationTime();
    static LatLon StoredCreationPlace();

    void Start() override;
    void FixedUpdate() override;
    // Keeps a release that came in a frame without a physics step for the next physics step.
    void Update() override;
    void OnDestroy() override;

    // Bound to the back button: hides every villain icon and goes to the menu.
    void Back();
    // Bound to the close control: goes to the menu, leaving the icons as they are.
    void CloseMenu();
    // Copies the icon's IsActive into every villain shown by the icon's object.
    void SetElementsToHuntIconDeactive(ElementToHuntIcon& icon);

    // Gesture handlers; they act on the current CameraController.
    void CallbackPanning(const engine::GestureInfoPan& pan);
    void CallbackTwisting(const engine::GestureInfoTwist& twist);
    void CallbackPinching(const engine::GestureInfoZoom& zoom);
    void CallbackStretching(const engine::GestureInfoZoom& zoom);

    // Steps of the map logic, in the order a physics step runs them.
    void ClearOldElementsToHunt();
    bool VerifyToCreateNewElementToHunt() const;
    void CreateNewElementToHunt();
    // Adds a villain drawn among the icons at most `radius` metres from userPos; false when
    // no icon other than the chosen hero's is registered.
    bool AddNewElementToHunt(const LatLon& userPos, float radius);
    void UpdateElementsToHuntPositions();
    void VerifyExistElementsToHunt();
    // True once the chosen hero has been looked up: the map logic runs from then on.
    bool HeroKnown() const { return heroKnown; }

private:
    engine::Task FirstFrame();
    engine::Task ShowAllHeroesMessage();
    void ShowCaptureResult();
    void UpdatePlayerPosition();
    // The release of this frame, or the one kept from a frame without a physics step; nothing
    // when there is none or it landed on a UI control or pop-up, which takes it alone.
    std::optional<glm::vec2> TakeRelease();
    void TapToCapture(glm::vec2 screenPoint);
    std::string CurrentCharacterId() const;

    engine::Ref<Character> currentCharacter;
    bool heroKnown = false;
    std::optional<glm::vec2> keptRelease;
    uint64_t releaseTakenInFrame = 0;
    std::vector<engine::GestureRecognizer::Subscription> gestureSubscriptions;
};

}  // namespace game
