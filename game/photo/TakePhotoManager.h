// The photo mode of one photo scene: the character selector, the character standing in the
// camera picture (laid out on the screen, standing in front of the camera rig, or anchored on
// the floor), taking, saving and sharing the picture, and the switch between the three photo
// scenes. One per scene, reached through Instance.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/platform/PlaneFinder.h"
#include "engine/render/Texture.h"
#include "engine/ui/RawImage.h"
#include "game/common/ArViewSwitch.h"
#include "game/common/IController.h"
#include "game/photo/PhotoCharacter.h"

namespace game {

class TakePhotoManager : public IController<TakePhotoManager>, public ArViewSwitch {
public:
    // The store page of the platform's AR services package.
    static constexpr const char* ARCORE_STORE_URL =
        "https://play.google.com/store/apps/details?id=com.google.ar.core";

    // The ARCore request panel was offered once in this run (never stored).
    static inline bool HasAlreadyCanceledARCoreRequestBefore = false;

    // Editor-set values.
    std::vector<engine::Ref<PhotoCharacter>> Characters;
    engine::Ref<engine::Animator> CharactersSelectorAnimator;  // triggers "Open", "Close"
    engine::Ref<engine::RawImage> RawImage;                    // shows the picture taken
    engine::Ref<engine::GameObject> ShareButton;
    engine::Ref<engine::GameObject> BackButton;
    engine::Ref<engine::GameObject> PhotoButton;
    engine::Ref<engine::GameObject> RAButton;
    engine::Ref<engine::GameObject> RAButtonText;
    engine::Ref<engine::GameObject> CharactersButton;
    engine::Ref<engine::GameObject> CanvasUI;
    bool IsAR = false;
    engine::Ref<engine::PlaneFinder> PlaneFinder;              // ground-plane scene only
    int PlaneIndicatorLayer = 0;                               // layer mask kept out of pictures
    std::vector<engine::Ref<engine::GameObject>> TutorialsRA;  // AR placement hints
    engine::Ref<engine::GameObject> ARCoreRequest;             // optional
    std::vector<engine::RequiredReference> RequiredReferences() const override {
        return {{"Characters", !Characters.empty()},
                {"CharactersSelectorAnimator", CharactersSelectorAnimator},
                {"RawImage", RawImage},
                {"ShareButton", ShareButton},
                {"BackButton", BackButton},
                {"PhotoButton", PhotoButton},
                {"RAButton", RAButton},
                {"RAButtonText", RAButtonText},
                {"CharactersButton", CharactersButton},
                {"CanvasUI", CanvasUI}};
    }

    // Ground-plane placement is usable on this device.
    bool IsGroundedPlaneSupported() const { return isGroundedPlaneSupported; }
    bool CharacterSelectorOpened() const { return characterSelectorOpened; }
    bool PhotoTaken() const { return photoTaken; }
    const std::shared_ptr<engine::Texture>& CurrentPhoto() const { return currentPhoto; }
    PhotoCharacter* LastElementToShow() const { return lastElementToShow.Get(); }
    const std::string& CurrentID() const { return currentID; }

    // Keeps the plane finder off until a character is chosen.
    void Awake() override;
    void Start() override;
    // The back key, and a fresh autofocus pass at each new single touch.
    void Update() override;

    // Bound to the scenes' controls.
    void CharacterClick(const std::string& ID);
    void CharactersSelector_Toggle();
    void CharactersSelector_Close();
    void TakePicture();
    void Share();
    void RAButtonClick();
    void Back();
    void LaunchARCoreStore();
    void ClosesARCoreRequest();
    void TutorialsRAToggle(bool active);
    // The plane finder's content-placed event.
    void OnContentPlaced(engine::GameObject& planeFinder);
    // The AR kit's initialised callback: without a sensor-fusion provider the floor cannot be
    // found, and the ARCore request is offered (once per run).
    void OnTrackerInitialized();
    // The AR kit's started callback: one autofocus pass.
    void OnTrackerStarted();

    // ArViewSwitch: fades out and loads the other photo scene; the game state stays.
    Mode SwitchMode() const override { return Mode::TAKE_PICTURE; }
    engine::Task ChangeScene() override;
    // The scene ChangeScene loads from this one.
    std::string TargetSceneName() const;

    // Forgets the run's flag (a new run of the game).
    static void ResetRun();

private:
    bool IsGroundPlaneMode() const;
    void Autofocus();
    void ShowCharacter(PhotoCharacter& photoCharacter);
    void PlaceOnScreen(PhotoCharacter& photoCharacter);
    void PlaceInFrontOfRig(PhotoCharacter& photoCharacter);
    void PlaceOnAnchor(PhotoCharacter& photoCharacter);
    engine::GameObject* PlacementArrow() const;
    void SetActive(const engine::Ref<engine::GameObject>& object, bool active);
    engine::Task CanvasWorkaround();

    bool isGroundedPlaneSupported = false;
    bool photoTaken = false;
    std::shared_ptr<engine::Texture> currentPhoto;
    engine::Ref<PhotoCharacter> lastElementToShow;
    std::string currentID;
    bool characterSelectorOpened = true;
    bool isAllowedGyroscope = false;
};

// Turns the main camera's parent so that the camera looks where the rig's front is: the view
// comes back to the character standing in front of the rig. Does nothing without a main camera
// under a parent.
void RecentreCameraRig();

}  // namespace game
