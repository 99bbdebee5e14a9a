#include "content/MainScreens.h"

#include <string>

#include "content/MenuScreens.h"
#include "content/PasswordScreen.h"
#include "content/RegisterScreen.h"
#include "content/Roster.h"
#include "content/RouteScreen.h"
#include "content/UiBuild.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RowLayout.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiRect.h"
#include "game/app/CharacterScreenController.h"
#include "game/app/HideScreen.h"
#include "game/app/InventoryItem.h"
#include "game/app/InventoryScreenController.h"
#include "game/app/ScreenManager.h"
#include "game/common/CharacterScreenItem.h"
#include "game/common/PlayerTexts.h"

namespace game {

namespace {

// Taken from the screen manager's transition lock, so that a slide and that lock have the same
// length; a separate number here could let the two drift apart.
constexpr float SCREEN_SECONDS = ScreenManager::TRANSITION_LOCK_SECONDS;
// Three cards and the room around them fill the scroll view's width exactly, so the view
// shows whole cards at both ends of the row.
constexpr float SLOT_WIDTH = 320;
// Counted at both ends of the row as well: 3 cards of 320 and 4 gaps of 30 make 960 + 120 = 1080,
// the width BuildInventory gives the scroll view. Change one of these numbers and the other has to
// follow.
constexpr float SLOT_SPACING = 30;
constexpr float SLOT_HEIGHT = 520;

// Finds the object named id below "Characters" and takes its Character component. A miss at any of
// the three steps ends in one log line and a null result, so the screen still gets built, with an
// entry that has no character. The root has to be the live controller's object: on a reload of the
// main scene the newly created one has no roster below it.
Character* RosterCharacter(engine::GameObject& controllerRoot, const char* id) {
    engine::GameObject* characters = controllerRoot.FindDescendant("Characters");
    engine::GameObject* object = characters ? characters->FindDescendant(id) : nullptr;
    Character* character = object ? object->GetComponent<Character>() : nullptr;
    if (!character)
        engine::Debug::LogError(std::string("[Content] The roster has no character '") + id + "'.");
    return character;
}

// How far a leaving screen drifts to the left under the one that covers it.
constexpr float LEAVING_DRIFT = 0.3f * engine::Canvas::REFERENCE_WIDTH;

// The panel slides in from the right while the screen appears, over the screen before it, and
// drifts off to the left while it goes.
void AddSlide(engine::Animator& animator, engine::GameObject& panel) {
    using engine::Ease;
    // The keys are offsets from the panel's own place: it starts one whole canvas width to the
    // right, just out of view.
    const glm::vec3 right{engine::Canvas::REFERENCE_WIDTH, 0, 0};
    const glm::vec3 left{-LEAVING_DRIFT, 0, 0};
    animator.AddPositionKeys("Showing", panel, {{0, right}, {SCREEN_SECONDS, {}, Ease::OUT}});
    // Showing ends, Shown rests and Hiding begins at offset zero, so the panel does not jump where
    // one state follows another.
    animator.AddPositionKeys("Shown", panel, {{0, {}}});
    animator.AddPositionKeys("Hiding", panel, {{0, {}}, {SCREEN_SECONDS, left, Ease::IN}});
}

void BuildHeroChoice(engine::GameObject& canvas, engine::GameObject& controllerRoot,
                     ScreenManager& screens) {
    Screen screen = BuildScreen(canvas, "CharacterScreen", false);
    screens.CharacterAnimator = &screen.Animator;
    auto& controller = screen.Root.AddComponent<CharacterScreenController>();
    Place(AddText(screen.Panel, "Title", PlayerTexts::HERO_CHOICE_TITLE, 84).Owner(), 60, 1620, 960,
          160)
        .GetComponent<engine::Text>()
        ->SetColor(GOLD);

    engine::GameObject& pages = Place(screen.Panel.AddChild("Heroes"), 240, 760, 600, 600);
    for (const RosterEntry& entry : Roster()) {
        if (entry.Type != Character::CharacterType::Hero) continue;
        engine::GameObject& page = pages.AddChild(std::string("HeroPage_") + entry.ID);
        AddImage(page, std::string("Portraits/portrait_") + entry.ID);
        auto& item = page.AddComponent<CharacterScreenItem>();
        item.Character = RosterCharacter(controllerRoot, entry.ID);
        controller.Characters.emplace_back(&item);
        page.SetActive(false);
    }
    engine::Text& name = AddText(screen.Panel, "CharacterNameInputField", "", 72);
    name.SetStyle(engine::FontStyle::BOLD);
    Place(name.Owner(), 140, 600, 800, 120);
    controller.CharacterNameInputField = &name;

    Place(AddButton(screen.Panel, "PreviousCharacterButton", "<",
                    Call(controller, &CharacterScreenController::PreviousCharacter))
              .Owner(),
          40, 980, 160, 160);
    Place(AddButton(screen.Panel, "NextCharacterButton", ">",
                    Call(controller, &CharacterScreenController::NextCharacter))
              .Owner(),
          880, 980, 160, 160);
    Place(AddButton(screen.Panel, "SelectCharacterButton", PlayerTexts::HERO_CHOICE_SELECT,
                    Call(controller, &CharacterScreenController::SelectCharacter))
              .Owner(),
          240, 300, 600, 160);
}

void BuildInventory(engine::GameObject& canvas, engine::GameObject& controllerRoot,
                    ScreenManager& screens) {
    Screen screen = BuildScreen(canvas, "InventoryScreen", false);
    screens.InventoryAnimator = &screen.Animator;
    auto& controller = screen.Root.AddComponent<InventoryScreenController>();
    controller.RavokImage = LoadSprite("Portraits/portrait_ravok");
    AddScreenTitle(screen.Panel, PlayerTexts::INVENTORY_TITLE, 96, 1700, 160);
    engine::GameObject& hero =
        Place(screen.Panel.AddChild("InventoryHeroImage"), 415, 1400, 250, 250);
    controller.ChosenCharacter = &AddImage(hero, "Portraits/portrait_ravok");

    engine::GameObject& view =
        Place(screen.Panel.AddChild("InventoryScroll"), 0, 760, 1080, SLOT_HEIGHT);
    auto& scroll = view.AddComponent<engine::ScrollRect>();
    scroll.Vertical = false;
    controller.ScrollRect = &scroll;
    // The chosen hero's slot is switched off: the row closes up behind it.
    engine::GameObject& slots = Place(view.AddChild("Content"), 0, 0, 0, SLOT_HEIGHT);
    slots.AddComponent<engine::RowLayout>(SLOT_SPACING);
    scroll.SetContent(&slots);

    // The asylum holds the villains a player captures: a slot for each of them, none for the
    // heroes.
    for (const RosterEntry& entry : Roster()) {
        if (entry.Type != Character::CharacterType::Villain) continue;
        engine::GameObject& container =
            Place(slots.AddChild(std::string("SlotContainer_") + entry.ID), 0, 0, SLOT_WIDTH,
                  SLOT_HEIGHT);
        engine::GameObject& slot = container.AddChild(std::string("InventorySlot_") + entry.ID);
        AddImage(slot, "UI/panel_popup");
        auto& item = slot.AddComponent<CharacterScreenItem>();
        item.Character = RosterCharacter(controllerRoot, entry.ID);
        auto& inventoryItem = slot.AddComponent<InventoryItem>();
        inventoryItem.CharacterScreenItem = &item;
        inventoryItem.CharacterImage =
            &AddImage(Place(slot.AddChild("Portrait"), 35, 170, 250, 250),
                      std::string("Portraits/portrait_") + entry.ID);
        inventoryItem.LockerImage =
            &AddImage(Place(slot.AddChild("Locker"), 60, 195, 200, 200), "Icons/icon_locker");
        Place(AddText(slot, "Name", entry.Name, 40).Owner(), 10, 40, 300, 100);
        slot.AddComponent<engine::Button>().OnClick().Subscribe(
            [ref = engine::Ref<InventoryScreenController>(controller),
             slotRef = engine::Ref<InventoryItem>(inventoryItem)] {
                if (ref && slotRef) ref->SlotClicked(*slotRef);
            });
        controller.Character.emplace_back(&inventoryItem);
    }
    Place(AddButton(screen.Panel, "InventoryScrollBackButton", "<",
                    Call(controller, &InventoryScreenController::ScrollBack))
              .Owner(),
          40, 560, 200, 140);
    Place(AddButton(screen.Panel, "InventoryScrollButton", ">",
                    Call(controller, &InventoryScreenController::Scroll))
              .Owner(),
          840, 560, 200, 140);
    Place(AddButton(screen.Panel, "InventoryBackButton", PlayerTexts::BACK,
                    Call(controller, &InventoryScreenController::BackButtonClick))
              .Owner(),
          240, 140, 600, 160);
}

}  // namespace

Screen BuildScreen(engine::GameObject& canvas, const std::string& name, bool startsShown) {
    engine::GameObject& root = canvas.AddChild(name);
    // Below the panel and over every screen drawn before this one: from the moment this screen
    // starts to appear, the screen it covers takes no more taps, also where the sliding panel
    // does not cover it yet.
    engine::GameObject& shield = FillScreen(root.AddChild("TouchShield"));
    shield.AddComponent<engine::Image>().SetColor({0, 0, 0, 0});
    shield.SetActive(startsShown);
    // The background reaches the screen's edges; the screen's controls keep their places.
    engine::GameObject& panel = FillScreen(root.AddChild("Panel"));
    AddImage(panel, "UI/panel_background");
    panel.SetActive(startsShown);
    auto& hide = root.AddComponent<HideScreen>();
    auto& animator = root.AddComponent<engine::Animator>();

    // The first state added is the one the screen starts in.
    if (startsShown) animator.AddState({.Name = "Shown", .Length = 1, .Loop = true});
    animator.AddState({.Name = "Hidden"});
    animator.AddState({.Name = "Showing", .Length = SCREEN_SECONDS, .Next = "Shown"});
    animator.AddState({.Name = "Shown", .Length = 1, .Loop = true});
    animator.AddState({.Name = "Hiding", .Length = SCREEN_SECONDS, .Next = "Hidden"});
    animator.AddTransition(engine::Animator::ANY_STATE, "Show", "Showing");
    animator.AddTransition(engine::Animator::ANY_STATE, "Hide", "Hiding");
    for (engine::GameObject* part : {&shield, &panel}) {
        animator.AddActivation("Showing", *part, true);
        animator.AddActivation("Hidden", *part, false);
    }
    AddSlide(animator, panel);
    // Once this screen is up, the one shown before it goes.
    animator.AddEvent("Showing", SCREEN_SECONDS, hide, "Hide");
    return {root, panel, animator, shield};
}

void BuildScreens(engine::Scene& scene, engine::GameObject& controllerRoot) {
    engine::GameObject& canvas = scene.CreateObject("MainCanvas");
    canvas.AddComponent<engine::Canvas>();
    auto& screens = canvas.AddComponent<ScreenManager>();

    Screen introduction = BuildScreen(canvas, "IntroductionScreen", true);
    AddImage(FillScreen(Place(introduction.Panel.AddChild("Splash"), 0, 0, 1080, 1920)),
             "Loading/loading_hero");
    screens.IntroductionAnimator = &introduction.Animator;
    // A reloaded main scene opens on the introduction; the menu start takes it away at once.
    introduction.Animator.AddTransition(engine::Animator::ANY_STATE, "StartHide", "Hidden");

    Screen menu = BuildScreen(canvas, "MenuScreen", false);
    screens.MenuAnimator = &menu.Animator;
    // The menu start appears without hiding anything: the introduction goes by StartHide.
    menu.Animator.AddState({.Name = "StartShowing", .Length = SCREEN_SECONDS, .Next = "Shown"});
    menu.Animator.AddActivation("StartShowing", menu.Panel, true);
    menu.Animator.AddActivation("StartShowing", menu.Shield, true);
    // Behind the fade's curtain: it is in place when the curtain lifts.
    menu.Animator.AddPositionKeys("StartShowing", menu.Panel, {{0, {}}});
    menu.Animator.AddTransition(engine::Animator::ANY_STATE, "StartShow", "StartShowing");
    BuildMenuScreen(menu);

    screens.RegisterAnimator = &BuildRegisterScreen(BuildScreen(canvas, "RegisterScreen", false));
    screens.PasswordAnimator = &BuildPasswordScreen(BuildScreen(canvas, "PasswordScreen", false));
    screens.TakeARouteAnimator = &BuildRouteScreen(BuildScreen(canvas, "TakeARouteScreen", false));
    Screen banner = BuildScreen(canvas, "BannerScreen", false);
    BuildBannerScreen(banner);
    screens.BannerAnimator = &banner.Animator;
    Screen safetyWarning = BuildScreen(canvas, "SafetyWarningScreen", false);
    BuildSafetyWarningScreen(safetyWarning);
    screens.SafetyWarningAnimator = &safetyWarning.Animator;
    BuildHeroChoice(canvas, controllerRoot, screens);
    BuildInventory(canvas, controllerRoot, screens);
}

}  // namespace game
