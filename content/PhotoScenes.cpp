#include "content/PhotoScenes.h"

#include <string>

#include "content/Figures.h"
#include "content/Roster.h"
#include "content/UiBuild.h"
#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/platform/AnchorBehaviour.h"
#include "engine/platform/ArCamera.h"
#include "engine/platform/PlaneFinder.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "game/app/GameController.h"
#include "game/common/CharacterScreenItem.h"
#include "game/common/PlayerTexts.h"
#include "game/photo/ARInputListener.h"
#include "game/photo/PhotoCharacter.h"
#include "game/photo/PinchDragTutorials.h"
#include "game/photo/TakePhotoManager.h"
#include "game/photo/TouchHandler.h"

namespace game {

namespace {

constexpr float SELECTOR_SECONDS = 0.25f;
// A character's full figure, in world units: it stands on its item's origin.
constexpr float PHOTO_FIGURE_HEIGHT = 1.2f;

// The rig the AR kit moves; the camera looks along +z from it.
engine::Camera& BuildCameraRig(engine::Scene& scene) {
    engine::GameObject& rig = scene.CreateObject("ARCameraRig");
    engine::GameObject& object = rig.AddChild("ARCamera");
    object.Tag = "MainCamera";
    auto& camera = object.AddComponent<engine::Camera>();
    // The photo state switches the camera picture on once the scene is in.
    object.AddComponent<engine::ArCamera>().SetEnabled(false);
    return camera;
}

// Every character of the roster, each in a photo character, its item (moved by the fingers)
// and the picture standing on the item's origin. The ground plane puts an anchor between the
// photo character and the item.
void BuildCharacters(engine::GameObject& holder, PhotoVariant variant, TakePhotoManager& manager) {
    GameController* controller = GameController::Instance.Get();
    float side = 1.0f;
    for (const RosterEntry& entry : Roster()) {
        engine::GameObject& root = holder.AddChild(std::string("Photo_") + entry.ID);
        auto& photoCharacter = root.AddComponent<PhotoCharacter>();
        photoCharacter.Side = side;
        side = -side;
        engine::GameObject* parent = &root;
        if (variant == PhotoVariant::GROUND_PLANE) {
            parent = &root.AddChild("Anchor");
            parent->AddComponent<engine::AnchorBehaviour>();
        }
        engine::GameObject& item = parent->AddChild(std::string("Item_") + entry.ID);
        auto& screenItem = item.AddComponent<CharacterScreenItem>();
        if (controller) screenItem.Character = controller->GetCharacter(entry.ID);
        AddPicture(item, "Figure", FigurePath(entry.ID), {0.0f, PHOTO_FIGURE_HEIGHT / 2, 0.0f},
                   PHOTO_FIGURE_HEIGHT);

        auto& touch = item.AddComponent<TouchHandler>();
        touch.m_AugmentationObject = &item;
        touch.enableRotationWithSlideX = variant == PhotoVariant::GROUND_PLANE;
        // Depth bounds in the item's own units. In screen mode the layout scales the photo
        // character 2.5 to 3 times and stands it 6 units ahead, so the item may come no nearer
        // than 1.3 of its units (2 to 2.7 units from the camera) and go back to about 15.
        touch.positionRangeMin = variant == PhotoVariant::SCREEN ? -3.0f : 1.0f;
        touch.positionRangeMax = variant == PhotoVariant::SCREEN ? 1.3f : 12.0f;
        photoCharacter.Character = &screenItem;
        manager.Characters.emplace_back(&photoCharacter);
    }
}

// The floor search of the ground-plane scene: the indicator on the floor (a layer of its own,
// left out of pictures) with the placement arrow above it, and the tap that places.
void BuildPlaneFinder(engine::Scene& scene, TakePhotoManager& manager) {
    engine::GameObject& object = scene.CreateObject("PlaneFinder");
    auto& finder = object.AddComponent<engine::PlaneFinder>();
    engine::GameObject& indicator = object.AddChild("PlaneIndicator");
    indicator.Layer = PLANE_INDICATOR_LAYER;
    indicator.GetTransform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
    indicator.AddComponent<engine::SpriteRenderer>().SetSprite(LoadSprite("Hunt/map_radar"));
    finder.PlaneIndicator = &indicator;

    engine::GameObject& arrow = object.AddChild("PlacementArrow");
    arrow.Layer = PLANE_INDICATOR_LAYER;
    arrow.AddComponent<engine::SpriteRenderer>().SetSprite(LoadSprite("Icons/icon_ar"));
    auto& bounce = arrow.AddComponent<engine::Animator>();
    bounce.AddState({.Name = "Bounce", .Length = 0.8f, .Loop = true});
    bounce.AddCurve(
        "Bounce", 0.6f, 0.9f,
        [ref = engine::Ref<engine::GameObject>(arrow),
         finderRef = engine::Ref<engine::PlaneFinder>(finder)](float height) {
            if (!ref || !finderRef || !finderRef->CurrentHit()) return;
            ref->GetTransform().SetPosition(*finderRef->CurrentHit() + glm::vec3(0, height, 0));
        });
    arrow.SetActive(false);

    auto& listener = scene.CreateObject("ARInputListener").AddComponent<ARInputListener>();
    listener.InputReceived().Subscribe(
        [ref = engine::Ref<engine::PlaneFinder>(finder)](glm::vec2 point) {
            if (ref) ref->OnInputReceived(point);
        });
    finder.ContentPlaced().Subscribe(
        [ref = engine::Ref<TakePhotoManager>(manager)](engine::GameObject& placed) {
            if (ref) ref->OnContentPlaced(placed);
        });
    manager.PlaneFinder = &finder;
}

// The selector: one button a character with its portrait and name; "Open" and "Close" slide
// it in from and out to the left.
void BuildSelector(engine::GameObject& canvas, TakePhotoManager& manager) {
    engine::GameObject& selector = canvas.AddChild("CharactersSelector");
    // The animator lives beside the canvas: the canvas refresh after a picture switches the
    // canvas off, which would send an animator below it back to its first state mid-slide.
    engine::GameObject& driver = manager.Owner().AddChild("CharactersSelectorAnimator");
    engine::GameObject& panel = Place(selector.AddChild("SelectorPanel"), 40, 380, 1000, 1040);
    AddImage(panel, "UI/panel_popup");
    int index = 0;
    for (const RosterEntry& entry : Roster()) {
        const float x = 40.0f + static_cast<float>(index % 3) * 320.0f;
        const float y = 700.0f - static_cast<float>(index / 3) * 330.0f;
        auto& button = AddButton(panel, std::string("Character_") + entry.ID, entry.Name,
                                 [ref = engine::Ref<TakePhotoManager>(manager), id = entry.ID] {
                                     if (ref) ref->CharacterClick(id);
                                 });
        Place(button.Owner(), x, y, 280, 300);
        // Room for a name of two lines below the portrait, inside the button's face.
        if (engine::GameObject* label = button.Owner().FindDescendant("Label")) {
            Place(*label, 10, 16, 260, 104);
            label->GetComponent<engine::Text>()->SetFontSize(38);
        }
        AddImage(Place(button.Owner().AddChild("Portrait"), 60, 130, 160, 160),
                 PortraitPath(entry).substr(std::string("Sprites/1x/").size()));
        ++index;
    }
    auto& animator = driver.AddComponent<engine::Animator>();
    animator.AddState({.Name = "Opened"});
    animator.AddState({.Name = "Closing", .Length = SELECTOR_SECONDS, .Next = "Closed"});
    animator.AddState({.Name = "Closed"});
    animator.AddState({.Name = "Opening", .Length = SELECTOR_SECONDS, .Next = "Opened"});
    animator.AddTransition(engine::Animator::ANY_STATE, "Open", "Opening");
    animator.AddTransition(engine::Animator::ANY_STATE, "Close", "Closing");
    animator.AddActivation("Opening", panel, true);
    animator.AddActivation("Closed", panel, false);
    auto slide = [ref = engine::Ref<engine::GameObject>(panel)](float dx) {
        if (ref) ref->GetTransform().SetLocalPosition({dx, 0, 0});
    };
    animator.AddCurve("Closing", 0, -1100, slide);
    animator.AddCurve("Opening", -1100, 0, slide);
    manager.CharactersSelectorAnimator = &animator;
}

void BuildButtons(engine::GameObject& canvas, TakePhotoManager& manager) {
    // The longest label, a size smaller so that it stays on one line.
    const auto shrinkLabel = [](engine::GameObject& button) {
        if (engine::GameObject* label = button.FindDescendant("Label"))
            label->GetComponent<engine::Text>()->SetFontSize(38);
    };
    manager.CharactersButton =
        &Place(AddButton(canvas, "CharactersButton", PlayerTexts::PHOTO_CHARACTERS,
                         Call(manager, &TakePhotoManager::CharactersSelector_Toggle))
                   .Owner(),
               30, 70, 320, 160);
    shrinkLabel(*manager.CharactersButton);
    manager.PhotoButton = &Place(AddButton(canvas, "PhotoButton", PlayerTexts::PHOTO_TAKE,
                                           Call(manager, &TakePhotoManager::TakePicture))
                                     .Owner(),
                                 390, 50, 300, 200);
    manager.ShareButton = &Place(AddButton(canvas, "ShareButton", PlayerTexts::PHOTO_SHARE,
                                           Call(manager, &TakePhotoManager::Share))
                                     .Owner(),
                                 340, 50, 400, 200);
    auto& ra =
        AddButton(canvas, "PhotoRAButton", "", Call(manager, &TakePhotoManager::RAButtonClick));
    Place(ra.Owner(), 730, 70, 320, 160);
    manager.RAButton = &ra.Owner();
    manager.RAButtonText =
        &AddText(ra.Owner(), "RAButtonText",
                 manager.IsAR ? PlayerTexts::PHOTO_TO_SCREEN : PlayerTexts::PHOTO_TO_AR, 48)
             .Owner();
    manager.BackButton = &Place(AddButton(canvas, "PhotoBackButton", PlayerTexts::BACK,
                                          Call(manager, &TakePhotoManager::Back))
                                    .Owner(),
                                40, 1720, 320, 140);
}

void BuildPictureView(engine::GameObject& canvas, TakePhotoManager& manager) {
    // The picture taken has the screen's size and covers it edge to edge.
    engine::GameObject& picture = FillScreen(Place(canvas.AddChild("RawImage"), 0, 0, 1080, 1920));
    manager.RawImage = &picture.AddComponent<engine::RawImage>();
}

void BuildARCoreRequest(engine::GameObject& canvas, TakePhotoManager& manager) {
    engine::GameObject& panel = Place(canvas.AddChild("ARCoreRequest"), 70, 560, 940, 800);
    AddImage(panel, "UI/panel_popup");
    auto& title = AddText(panel, "ARCoreTitle", PlayerTexts::PHOTO_AR_INSTALL_TITLE, 60,
                          engine::TextAnchor::MIDDLE_CENTER, GOLD);
    title.SetStyle(engine::FontStyle::BOLD);
    Place(title.Owner(), 40, 620, 860, 140);
    Place(AddText(panel, "ARCoreText", PlayerTexts::PHOTO_AR_INSTALL_TEXT, 44,
                  engine::TextAnchor::UPPER_CENTER)
              .Owner(),
          60, 300, 820, 300);
    Place(AddButton(panel, "ARCoreInstallButton", PlayerTexts::PHOTO_AR_INSTALL,
                    Call(manager, &TakePhotoManager::LaunchARCoreStore))
              .Owner(),
          60, 80, 400, 160);
    Place(AddButton(panel, "ARCoreCloseButton", PlayerTexts::PHOTO_AR_NOT_NOW,
                    Call(manager, &TakePhotoManager::ClosesARCoreRequest))
              .Owner(),
          480, 80, 400, 160);
    manager.ARCoreRequest = &panel;
}

void BuildPinchDragHint(engine::GameObject& canvas) {
    engine::GameObject& holder = canvas.AddChild("PinchDragTutorials");
    auto& tutorials = holder.AddComponent<PinchDragTutorials>();
    // Above the selector, so that the next choice stays in reach.
    engine::GameObject& panel = Place(holder.AddChild("PinchDragPanel"), 40, 1430, 1000, 280);
    AddImage(panel, "UI/panel_popup");
    Place(AddText(panel, "PinchDragText", PlayerTexts::PHOTO_GESTURES_TEXT, 38,
                  engine::TextAnchor::MIDDLE_LEFT)
              .Owner(),
          40, 30, 680, 220);
    Place(AddButton(panel, "PinchDragCloseButton", PlayerTexts::PHOTO_GESTURES_CLOSE,
                    Call(tutorials, &PinchDragTutorials::Hide))
              .Owner(),
          740, 60, 230, 160);
    auto& help = AddButton(holder, "PinchDragHelpButton", "?", [ref = engine::Ref(tutorials)] {
        if (ref) ref->Show(true);
    });
    Place(help.Owner(), 900, 1720, 140, 140);
    tutorials.Panel = &panel;
    tutorials.Button = &help.Owner();
}

// The placement hint says what places the character in this variant.
const char* PlacementHint(PhotoVariant variant) {
    switch (variant) {
        case PhotoVariant::SCREEN:
            return PlayerTexts::PHOTO_HINT_SCREEN;
        case PhotoVariant::FREE_AR:
            return PlayerTexts::PHOTO_HINT_AR;
        case PhotoVariant::GROUND_PLANE:
            break;
    }
    return PlayerTexts::PHOTO_HINT_GROUND;
}

void BuildArHints(engine::GameObject& canvas, TakePhotoManager& manager, PhotoVariant variant) {
    auto& hint = AddText(canvas, "ARHintFloor", PlacementHint(variant), 40,
                         engine::TextAnchor::MIDDLE_CENTER, GOLD);
    Place(hint.Owner(), 40, 250, 1000, 120);
    manager.TutorialsRA.emplace_back(&hint.Owner());
}

}  // namespace

engine::GameObject& BuildPhotoScene(engine::Scene& scene, PhotoVariant variant) {
    engine::Camera& camera = BuildCameraRig(scene);
    auto& manager = scene.CreateObject("TakePhotoManager").AddComponent<TakePhotoManager>();
    manager.IsAR = variant != PhotoVariant::SCREEN;
    manager.PlaneIndicatorLayer = 1 << PLANE_INDICATOR_LAYER;

    // Screen mode and free AR lay the characters out before the camera: the holder turns to
    // face it, so its children stand at negative depth. On the floor they live in the world.
    engine::GameObject& holder = variant == PhotoVariant::GROUND_PLANE
                                     ? scene.CreateObject("Characters")
                                     : camera.Owner().AddChild("Characters");
    if (variant != PhotoVariant::GROUND_PLANE)
        holder.GetTransform().SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
    BuildCharacters(holder, variant, manager);
    if (variant == PhotoVariant::GROUND_PLANE) BuildPlaneFinder(scene, manager);

    engine::GameObject& canvas = scene.CreateObject("PhotoCanvas");
    canvas.AddComponent<engine::Canvas>();
    manager.CanvasUI = &canvas;
    BuildPictureView(canvas, manager);
    BuildArHints(canvas, manager, variant);
    BuildSelector(canvas, manager);
    BuildButtons(canvas, manager);
    BuildPinchDragHint(canvas);
    BuildARCoreRequest(canvas, manager);
    return canvas;
}

}  // namespace game
