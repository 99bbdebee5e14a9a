/*
 * Shows one character at a time in one of three ways and turns the camera's view of it into a
 * picture. CharacterClick hides the character shown before, then ShowCharacter picks the placement
 * from IsAR and IsGroundPlaneMode: on a floor anchor, in front of the rig, or laid out on the
 * screen. Start assumes floor placement wherever there is a gyroscope, and the tracker's callback
 * may withdraw it later, so the mode is asked afresh at each use. TakePicture and Back switch the
 * buttons between the live view and the finished picture, with photoTaken telling which of the two
 * is on.
 */
#include "game/photo/TakePhotoManager.h"

#include <cmath>

#include "engine/core/DeviceInfo.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/platform/AnchorBehaviour.h"
#include "engine/platform/ArCamera.h"
#include "engine/platform/ArKit.h"
#include "engine/platform/GallerySaver.h"
#include "engine/platform/ShareSheet.h"
#include "engine/platform/UrlOpener.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SpriteRenderer.h"
#include "game/common/GameFlow.h"
#include "game/common/MessageManager.h"
#include "game/common/PlayerTexts.h"
#include "game/common/SafetyWarningController.h"
#include "game/common/SceneNames.h"
#include "game/photo/PinchDragTutorials.h"
#include "game/photo/ScreenPlacement.h"

namespace game {

namespace {

constexpr float NO_AR_SECONDS = 10.0f;

// Where free AR mode stands the character, in front of the rig, and how large.
constexpr glm::vec3 FREE_AR_POSITION{0.0f, -1.0f, 3.0f};
constexpr float FREE_AR_SCALE = 1.2f;
// Scale of a character waiting on the floor anchor.
constexpr float GROUND_PLANE_SCALE = 0.9f;
// Screen mode: depth of the screen corner looked up, and of the character.
constexpr float CORNER_DEPTH = -5.0f;
constexpr float SCREEN_MODE_DEPTH = -6.0f;
// Picture depth buffer and anti-aliasing samples.
constexpr int PICTURE_DEPTH_BITS = 24;
constexpr int PICTURE_SAMPLES = 4;

// Inactive children are included because placement runs before ShowCharacter switches the
// character on. Only the drawing stops: the objects themselves stay as active as they were.
void SetRenderers(engine::GameObject& root, bool enabled) {
    for (engine::SpriteRenderer* renderer :
         root.GetComponentsInChildren<engine::SpriteRenderer>(true))
        renderer->SetEnabled(enabled);
}

}  // namespace

// The rig gets the inverse of the camera's local rotation, so the two cancel out and the camera
// faces along the axes of the rig's own parent. With the camera turned 30 degrees to one side, the
// rig turns 30 degrees to the other. The camera's own rotation is left as it is.
void RecentreCameraRig() {
    engine::Camera* camera = engine::Camera::Main();
    if (!camera) return;
    engine::Transform* rig = camera->GetTransform().Parent();
    if (rig) rig->SetLocalRotation(glm::inverse(camera->GetTransform().LocalRotation()));
}

void TakePhotoManager::ResetRun() { HasAlreadyCanceledARCoreRequestBefore = false; }

void TakePhotoManager::Awake() {
    IController::Awake();
    // The base Awake can leave this object destroyed; such a one must not touch the scene's plane
    // finder.
    if (IsDestroyed()) return;
    if (IsAR && PlaneFinder) PlaneFinder->Owner().SetActive(false);
}

void TakePhotoManager::Start() {
    // Both flags are set before the callbacks are registered below: OnTrackerInitialized may clear
    // isGroundedPlaneSupported, and setting it after that would bring floor placement back.
    isAllowedGyroscope = engine::Device().SupportsGyroscope;
    isGroundedPlaneSupported = isAllowedGyroscope;

    SetActive(ShareButton, false);
    if (RawImage) RawImage->Owner().SetActive(false);
    photoTaken = false;
    for (const auto& character : Characters)
        if (character) character->Owner().SetActive(false);
    TutorialsRAToggle(false);

    if (engine::ArCamera* camera = engine::FindObjectOfType<engine::ArCamera>(true))
        camera->SetEnabled(true);
    SetActive(ARCoreRequest, false);

    engine::Ar().RegisterInitializedCallback(*this, [this] { OnTrackerInitialized(); });
    engine::Ar().RegisterStartedCallback(*this, [this] { OnTrackerStarted(); });

    if (GameFlow* flow = GameFlow::Live()) StartTask(flow->FadeIn());
}

void TakePhotoManager::Update() {
    if (engine::Input::GetKeyUp(engine::KeyCode::ESCAPE)) Back();
    if (engine::Input::TouchCount() == 1 &&
        engine::Input::GetTouch(0).Phase == engine::TouchPhase::BEGAN)
        Autofocus();
}

// Can turn from true to false while the scene runs, once OnTrackerInitialized finds no sensor
// fusion. PlaceOnAnchor relies on this test for a plane finder that is not null.
bool TakePhotoManager::IsGroundPlaneMode() const {
    return IsAR && isGroundedPlaneSupported && PlaneFinder;
}

void TakePhotoManager::OnTrackerInitialized() {
    const int provider = engine::Ar().ActiveFusionProvider();
    engine::Debug::Log("[Photo] Active fusion provider: " + std::to_string(provider));
    // With either of these providers the floor can be found, so the support assumed in Start
    // stands.
    if (provider == engine::ArKit::FUSION_SENSOR ||
        provider == engine::ArKit::FUSION_PLATFORM_SENSOR)
        return;
    // The flag is static and so outlives the scene, which keeps the panel from coming back after
    // each scene change. It is set only where a panel exists, so a scene without one does not use
    // up the offer.
    if (!HasAlreadyCanceledARCoreRequestBefore && ARCoreRequest) {
        CharactersSelector_Close();
        ARCoreRequest->SetActive(true);
        HasAlreadyCanceledARCoreRequestBefore = true;
    }
    // Done whether or not the panel was shown: from here on characters in AR stand in front of the
    // rig, and TargetSceneName leads from screen mode to the free AR scene.
    isGroundedPlaneSupported = false;
}

void TakePhotoManager::OnTrackerStarted() { Autofocus(); }

void TakePhotoManager::Autofocus() {
    if (engine::ArCameraDevice* device = engine::Ar().CameraDevice())
        device->SetFocusMode(engine::ArCameraDevice::FocusMode::TRIGGERAUTO);
}

// The selector counts as open from the start, so the first toggle of a scene closes it unless
// something else has closed it before. The flag also holds back the gestures of ARInputListener
// and TouchHandler.
void TakePhotoManager::CharactersSelector_Toggle() {
    engine::Debug::Log("CharactersSelector_Toggle");
    if (characterSelectorOpened) {
        CharactersSelector_Close();
        return;
    }
    if (CharactersSelectorAnimator) CharactersSelectorAnimator->SetTrigger("Open");
    characterSelectorOpened = true;
}

void TakePhotoManager::CharactersSelector_Close() {
    if (CharactersSelectorAnimator) CharactersSelectorAnimator->SetTrigger("Close");
    characterSelectorOpened = false;
}

void TakePhotoManager::CharacterClick(const std::string& ID) {
    engine::Debug::Log("CharacterClick");
    CharactersSelector_Close();

    // The first choice in ground-plane mode switches the plane finder on and holds the pinch hint
    // back; OnContentPlaced shows it once the character stands on the floor. In the other cases
    // the hint may open now.
    if (IsAR && isGroundedPlaneSupported && PlaneFinder && !PlaneFinder->Owner().ActiveSelf())
        PlaneFinder->Owner().SetActive(true);
    else if (PinchDragTutorials* hint = PinchDragTutorials::Instance.Get())
        hint->Show(false);

    // The character goes the way it came: free AR mode shows the item itself, which it took
    // out of its photo character.
    if (PhotoCharacter* shown = lastElementToShow.Get()) {
        if (IsAR && !IsGroundPlaneMode()) {
            if (shown->Character) shown->Character->Owner().SetActive(false);
        } else {
            shown->Owner().SetActive(false);
        }
    }

    if (isGroundedPlaneSupported) TutorialsRAToggle(true);

    for (const auto& entry : Characters) {
        PhotoCharacter* candidate = entry.Get();
        // The ID sits on the item inside the photo character's screen item, so an entry that lacks
        // either of them cannot be matched and is passed over.
        if (!candidate || !candidate->Character || candidate->Character->Character.Get() == nullptr)
            continue;
        if (candidate->Character->Character->ID != ID) continue;
        engine::Debug::Log("Inside CharacterClick");
        ShowCharacter(*candidate);
        // Remembered so that the next click knows which character to hide.
        lastElementToShow = candidate;
        currentID = ID;
    }
}

void TakePhotoManager::ShowCharacter(PhotoCharacter& photoCharacter) {
    if (IsGroundPlaneMode()) {
        PlaceOnAnchor(photoCharacter);
        photoCharacter.Owner().SetActive(true);
    } else if (IsAR) {
        PlaceInFrontOfRig(photoCharacter);
        photoCharacter.Character->Owner().SetActive(true);
    } else {
        PlaceOnScreen(photoCharacter);
        photoCharacter.Owner().SetActive(true);
    }
}

void TakePhotoManager::PlaceOnAnchor(PhotoCharacter& photoCharacter) {
    engine::GameObject& item = photoCharacter.Character->Owner();
    // The anchor is looked up among inactive children too, since the photo character is switched
    // on only after this method returns. OnContentPlaced later finds the character through the
    // same AnchorStage.
    PlaneFinder->AnchorStage =
        photoCharacter.Owner().GetComponentInChildren<engine::AnchorBehaviour>(true);
    // Hidden until the AR kit shows what its anchor holds, once placed.
    SetRenderers(item, false);
    item.GetTransform().SetLocalScale(glm::vec3(GROUND_PLANE_SCALE));
    engine::Debug::Log("OnContentPlaced: Showing Arrow");
    if (engine::GameObject* arrow = PlacementArrow()) arrow->SetActive(true);
}

void TakePhotoManager::PlaceInFrontOfRig(PhotoCharacter& photoCharacter) {
    engine::GameObject& item = photoCharacter.Character->Owner();
    // Undoes the hiding done by PlaceOnAnchor, as no anchor will reveal the character in this
    // mode.
    SetRenderers(item, true);
    engine::Transform& transform = item.GetTransform();
    // Detached first, so that the position and scale below are the world's and no parent adds to
    // them. From then on switching the photo character off no longer hides the item, which is why
    // CharacterClick treats this mode apart.
    transform.SetParent(nullptr);
    transform.SetPosition(FREE_AR_POSITION);
    transform.SetLocalScale(glm::vec3(FREE_AR_SCALE));
    RecentreCameraRig();
}

void TakePhotoManager::PlaceOnScreen(PhotoCharacter& photoCharacter) {
    engine::Camera* camera = engine::Camera::Main();
    engine::Transform* parent = photoCharacter.Character->GetTransform().Parent();
    if (!camera || !parent) {
        engine::Debug::LogError("[Photo] No main camera or no parent to lay the character out");
        return;
    }
    const engine::DeviceInfo& device = engine::Device();
    // The width is kept at 1 or more so that the division holds. A screen of 1080 by 1920 gives
    // 1.78, which lies about 55% of the way from 1.3 to 2.17, so the scale is about 2.73 and the
    // offset about 0.23.
    const float ratio = static_cast<float>(device.ScreenHeight) /
                        static_cast<float>(std::max(1, device.ScreenWidth));
    const ScreenPlacement placement = PlacementForAspect(ratio);
    // Taken into the camera's own space, so the result does not depend on where the camera stands
    // or looks.
    const glm::vec3 corner = camera->GetTransform().InverseTransformPoint(
        camera->ScreenToWorldPoint({0.0f, 0.0f, CORNER_DEPTH}));
    // Side mirrors the whole horizontal distance: with a corner x of 2 and an offset of 0.5, the
    // parent goes to 1.5 or to -1.5.
    parent->SetLocalPosition(
        {(corner.x - placement.Offset) * photoCharacter.Side, -corner.y, SCREEN_MODE_DEPTH});
    parent->SetLocalScale(glm::vec3(placement.Scale));
    // The layout stands the figure at the screen's side; all of it stays in the picture.
    KeepAcrossView(*camera, *parent, photoCharacter.Character->Owner());
}

engine::GameObject* TakePhotoManager::PlacementArrow() const {
    if (!PlaneFinder) return nullptr;
    // Inactive children count as well, because OnContentPlaced switches the arrow off and
    // PlaceOnAnchor must find it again for the next character.
    engine::Animator* arrow = PlaneFinder->GetComponentInChildren<engine::Animator>(true);
    return arrow ? &arrow->Owner() : nullptr;
}

void TakePhotoManager::OnContentPlaced(engine::GameObject&) {
    engine::Debug::Log("OnContentPlaced: Hiding Tutorials");
    TutorialsRAToggle(false);
    if (PinchDragTutorials* hint = PinchDragTutorials::Instance.Get()) hint->Show(false);
    engine::Debug::Log("OnContentPlaced: Hiding Arrow");
    if (engine::GameObject* arrow = PlacementArrow()) arrow->SetActive(false);
    engine::Debug::Log("OnContentPlaced: Looking at Camera");
    engine::Camera* camera = engine::Camera::Main();
    if (!camera || !PlaneFinder || !PlaneFinder->AnchorStage) return;
    CharacterScreenItem* item =
        PlaneFinder->AnchorStage->GetComponentInChildren<CharacterScreenItem>();
    if (!item) return;
    // Facing the camera, upright: only the turn about the vertical axis is kept.
    const glm::vec3 towards = camera->GetTransform().Position() - item->GetTransform().Position();
    // The angle is measured from the z axis towards x: a camera straight along z gives 0 degrees,
    // one straight along x gives 90, and one equally far along both gives 45.
    const float yaw = std::atan2(towards.x, towards.z) * engine::Mathf::RAD2DEG;
    item->GetTransform().SetEulerAngles({0.0f, yaw, 0.0f});
}

void TakePhotoManager::TakePicture() {
    TutorialsRAToggle(false);
    engine::Camera* camera = engine::Camera::Main();
    if (!camera) {
        engine::Debug::LogError("[Photo] No main camera to take the picture with");
        return;
    }
    const engine::DeviceInfo& device = engine::Device();
    const int width = std::max(1, device.ScreenWidth);
    const int height = std::max(1, device.ScreenHeight);
    auto target =
        std::make_shared<engine::RenderTexture>(width, height, PICTURE_DEPTH_BITS, PICTURE_SAMPLES);

    // The indicator's layers are hidden for this one render and put back below, so every path
    // after this point must reach the restoring lines.
    camera->CullingMask &= ~PlaneIndicatorLayer;
    camera->TargetTexture = target;
    // The target averages its samples as the camera draws, so its picture is read at once.
    camera->Render();
    currentPhoto = std::make_shared<engine::Texture>("Photo", width, height);
    target->ReadPixels(*currentPhoto, 0, 0, width, height);
    // An RGB picture: nothing of it is see-through.
    std::vector<uint8_t>& pixels = currentPhoto->Pixels();
    // Pixels are four bytes with alpha last, so a picture of two pixels has its alpha at bytes 3
    // and 7.
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;

    // The camera lets go of the target before it is released, so that no later frame draws into
    // it.
    camera->TargetTexture = nullptr;
    target->Release();
    camera->CullingMask |= PlaneIndicatorLayer;

    engine::Gallery().SaveImageToGallery(*currentPhoto);

    photoTaken = true;
    if (RawImage) {
        RawImage->SetTexture(currentPhoto);
        RawImage->Owner().SetActive(true);
    }
    SetActive(RAButton, false);
    SetActive(RAButtonText, false);
    SetActive(CharactersButton, false);
    SetActive(PhotoButton, false);
    SetActive(ShareButton, true);
    SetActive(BackButton, true);
    StartTask(CanvasWorkaround());
}

void TakePhotoManager::Share() {
    // There is nothing to share before the first picture; after Back the last one is still held
    // until the next replaces it.
    if (currentPhoto) engine::Shares().Share(*currentPhoto);
}

void TakePhotoManager::Back() {
    engine::Debug::Log("Back");
    // The first step back only leaves the picture and returns to the live view; the next one asks
    // for the menu.
    if (photoTaken) {
        engine::Debug::Log("Photo taken");
        if (RawImage) {
            RawImage->SetTexture(nullptr);
            RawImage->Owner().SetActive(false);
        }
        SetActive(ShareButton, false);
        SetActive(PhotoButton, true);
        SetActive(RAButton, true);
        SetActive(RAButtonText, true);
        SetActive(CharactersButton, true);
        if (engine::ArCamera* camera = engine::FindObjectOfType<engine::ArCamera>(true))
            camera->SetEnabled(true);
        photoTaken = false;
        StartTask(CanvasWorkaround());
        return;
    }
    engine::Debug::Log("Back to menu");
    GameFlow::Request(GameStateEnum::MENU);
}

void TakePhotoManager::RAButtonClick() {
    // Tests the gyroscope and not floor support, since free AR mode works without the floor.
    if (!isAllowedGyroscope) {
        if (MessageManager* messages = MessageManager::Instance.Get())
            messages->ShowMessageError(PlayerTexts::NO_AR_PHOTO.Title,
                                       PlayerTexts::NO_AR_PHOTO.Body, NO_AR_SECONDS, 0.0f);
        return;
    }
    if (IsAR) {
        StartTask(ChangeScene());
        return;
    }
    // Entering AR goes through the safety warning; this method starts no scene change of its own
    // here, while leaving AR does so at once.
    if (auto* warning = engine::FindObjectOfType<SafetyWarningController>())
        warning->ShowOnTakePicture();
}

std::string TakePhotoManager::TargetSceneName() const {
    if (IsAR) return SceneNames::TAKE_PICTURE;
    return isGroundedPlaneSupported ? SceneNames::TAKE_PICTURE_AR_GROUND_PLANE
                                    : SceneNames::TAKE_PICTURE_AR;
}

engine::Task TakePhotoManager::ChangeScene() {
    // The name is settled before the fade, because the tracker's callback may change
    // isGroundedPlaneSupported while the fade runs.
    const std::string target = TargetSceneName();
    if (GameFlow* flow = GameFlow::Live()) co_await flow->FadeOut();
    co_await engine::SceneManager::LoadSceneAsync(target);
}

void TakePhotoManager::LaunchARCoreStore() { engine::Urls().Open(ARCORE_STORE_URL); }

void TakePhotoManager::ClosesARCoreRequest() {
    SetActive(ARCoreRequest, false);

    engine::Ar().RegisterInitializedCallback(*this, [this] { OnTrackerInitialized(); });
    engine::Ar().RegisterStartedCallback(*this, [this] { OnTrackerStarted(); });
    // OnTrackerInitialized closed the selector to make room for the panel, so this toggle opens it
    // again.
    CharactersSelector_Toggle();
}

void TakePhotoManager::TutorialsRAToggle(bool active) {
    for (const auto& hint : TutorialsRA) SetActive(hint, active);
}

void TakePhotoManager::SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

engine::Task TakePhotoManager::CanvasWorkaround() {
    // Switching the canvas off and on lays its elements out afresh after the buttons changed.
    engine::Ref<engine::GameObject> canvas = CanvasUI;
    if (!canvas) co_return;
    canvas->SetActive(false);
    co_await engine::EndOfFrame{};
    if (canvas) canvas->SetActive(true);
}

}  // namespace game
