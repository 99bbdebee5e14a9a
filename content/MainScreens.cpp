#include "content/MainScreens.h"

#include <functional>
#include <memory>
#include <string>

#include "content/Roster.h"
#include "engine/core/Log.h"
#include "engine/render/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/app/CharacterScreenController.h"
#include "game/app/CharacterScreenItem.h"
#include "game/app/HideScreen.h"
#include "game/app/InventoryItem.h"
#include "game/app/InventoryScreenController.h"
#include "game/app/ScreenManager.h"

namespace game {

namespace {

constexpr float SCREEN_SECONDS = ScreenManager::TRANSITION_LOCK_SECONDS;

std::shared_ptr<engine::Sprite> LoadSprite(const std::string& path) {
    return engine::Resources::Load<engine::Sprite>("Sprites/1x/" + path);
}

engine::Image& AddImage(engine::GameObject& object, const std::string& sprite) {
    auto& image = object.AddComponent<engine::Image>();
    image.SetSprite(LoadSprite(sprite));
    return image;
}

// A button named for the automation list, with the game's button pictures.
engine::Button& AddButton(engine::GameObject& parent, const std::string& name,
                          std::function<void()> onClick) {
    engine::GameObject& object = parent.AddChild(name);
    AddImage(object, "UI/button");
    auto& button = object.AddComponent<engine::Button>();
    button.SetSpriteState({.HighlightedSprite = LoadSprite("UI/button_highlighted"),
                           .PressedSprite = LoadSprite("UI/button_pressed"),
                           .SelectedSprite = LoadSprite("UI/button_highlighted"),
                           .DisabledSprite = LoadSprite("UI/button_disabled")});
    button.OnClick().Subscribe(std::move(onClick));
    return button;
}

// A click handler that calls the method while its component lives.
template <class T>
std::function<void()> Call(T& target, void (T::*method)()) {
    return [ref = engine::Ref<T>(target), method] {
        if (T* alive = ref.Get()) (alive->*method)();
    };
}

Character* RosterCharacter(engine::GameObject& controllerRoot, const char* id) {
    engine::GameObject* characters = controllerRoot.FindDescendant("Characters");
    engine::GameObject* object = characters ? characters->FindDescendant(id) : nullptr;
    Character* character = object ? object->GetComponent<Character>() : nullptr;
    if (!character)
        engine::Debug::LogError(std::string("[Content] The roster has no character '") + id + "'.");
    return character;
}

void BuildHeroChoice(engine::GameObject& canvas, engine::GameObject& controllerRoot,
                     ScreenManager& screens) {
    Screen screen = BuildScreen(canvas, "CharacterScreen", false);
    screens.CharacterAnimator = &screen.Animator;
    auto& controller = screen.Root.AddComponent<CharacterScreenController>();
    engine::GameObject& pages = screen.Panel.AddChild("Heroes");
    for (const RosterEntry& entry : Roster()) {
        if (entry.Type != Character::CharacterType::Hero) continue;
        engine::GameObject& page = pages.AddChild(std::string("HeroPage_") + entry.ID);
        AddImage(page, std::string("Portraits/portrait_") + entry.ID);
        auto& item = page.AddComponent<CharacterScreenItem>();
        item.Character = RosterCharacter(controllerRoot, entry.ID);
        controller.Characters.emplace_back(&item);
        page.SetActive(false);
    }
    AddButton(screen.Panel, "PreviousCharacterButton",
              Call(controller, &CharacterScreenController::PreviousCharacter));
    AddButton(screen.Panel, "NextCharacterButton",
              Call(controller, &CharacterScreenController::NextCharacter));
    AddButton(screen.Panel, "SelectCharacterButton",
              Call(controller, &CharacterScreenController::SelectCharacter));
}

void BuildInventory(engine::GameObject& canvas, engine::GameObject& controllerRoot,
                    ScreenManager& screens) {
    Screen screen = BuildScreen(canvas, "InventoryScreen", false);
    screens.InventoryAnimator = &screen.Animator;
    auto& controller = screen.Root.AddComponent<InventoryScreenController>();
    controller.RavokImage = LoadSprite("Portraits/portrait_ravok");
    controller.ChosenCharacter = &AddImage(screen.Panel.AddChild("InventoryHeroImage"),
                                           "Portraits/portrait_ravok");

    engine::GameObject& slots = screen.Panel.AddChild("InventoryScroll").AddChild("Content");
    for (const RosterEntry& entry : Roster()) {
        engine::GameObject& container = slots.AddChild(std::string("SlotContainer_") + entry.ID);
        engine::GameObject& slot = container.AddChild(std::string("InventorySlot_") + entry.ID);
        auto& item = slot.AddComponent<CharacterScreenItem>();
        item.Character = RosterCharacter(controllerRoot, entry.ID);
        auto& inventoryItem = slot.AddComponent<InventoryItem>();
        inventoryItem.CharacterScreenItem = &item;
        inventoryItem.CharacterImage =
            &AddImage(slot.AddChild("Portrait"), std::string("Portraits/portrait_") + entry.ID);
        inventoryItem.LockerImage = &AddImage(slot.AddChild("Locker"), "Icons/icon_locker");
        controller.Character.emplace_back(&inventoryItem);
    }
    AddButton(screen.Panel, "InventoryBackButton",
              Call(controller, &InventoryScreenController::BackButtonClick));
}

}  // namespace

Screen BuildScreen(engine::GameObject& canvas, const std::string& name, bool startsShown) {
    engine::GameObject& root = canvas.AddChild(name);
    engine::GameObject& panel = root.AddChild("Panel");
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
    animator.AddActivation("Showing", panel, true);
    animator.AddActivation("Hidden", panel, false);
    // Once this screen is up, the one shown before it goes.
    animator.AddEvent("Showing", SCREEN_SECONDS, hide, "Hide");
    return {root, panel, animator};
}

void BuildScreens(engine::Scene& scene, engine::GameObject& controllerRoot) {
    engine::GameObject& canvas = scene.CreateObject("MainCanvas");
    auto& screens = canvas.AddComponent<ScreenManager>();

    Screen introduction = BuildScreen(canvas, "IntroductionScreen", true);
    screens.IntroductionAnimator = &introduction.Animator;
    // A reloaded main scene opens on the introduction; the menu start takes it away at once.
    introduction.Animator.AddTransition(engine::Animator::ANY_STATE, "StartHide", "Hidden");

    Screen menu = BuildScreen(canvas, "MenuScreen", false);
    screens.MenuAnimator = &menu.Animator;
    // The menu start appears without hiding anything: the introduction goes by StartHide.
    menu.Animator.AddState({.Name = "StartShowing", .Length = SCREEN_SECONDS, .Next = "Shown"});
    menu.Animator.AddActivation("StartShowing", menu.Panel, true);
    menu.Animator.AddTransition(engine::Animator::ANY_STATE, "StartShow", "StartShowing");

    screens.RegisterAnimator = &BuildScreen(canvas, "RegisterScreen", false).Animator;
    screens.PasswordAnimator = &BuildScreen(canvas, "PasswordScreen", false).Animator;
    screens.TakeARouteAnimator = &BuildScreen(canvas, "TakeARouteScreen", false).Animator;
    screens.BannerAnimator = &BuildScreen(canvas, "BannerScreen", false).Animator;
    screens.SafetyWarningAnimator = &BuildScreen(canvas, "SafetyWarningScreen", false).Animator;
    BuildHeroChoice(canvas, controllerRoot, screens);
    BuildInventory(canvas, controllerRoot, screens);
}

}  // namespace game
