#include <string>

#include "content/AccountControllers.h"
#include "content/MainScreens.h"
#include "content/Roster.h"
#include "content/Scenes.h"
#include "content/UiBuild.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AudioSource.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiEventSystem.h"
#include "game/app/GameController.h"
#include "game/app/LoadingSelector.h"
#include "game/app/TextAnimator.h"
#include "game/app/states/MenuState.h"
#include "game/common/MessageItem.h"
#include "game/common/MessageManager.h"
#include "game/common/SoundIdentifier.h"
#include "game/geo/DestinationController.h"

namespace game {

namespace {

// Draw order above every scene's own canvas.
constexpr int OVERLAY_SORT_ORDER = 100;
constexpr float FADE_SECONDS = 1.0f;
// The loading dots hop once each time a dot is added (0.15 s apart).
constexpr float DOTS_HOP_SECONDS = 0.3f;
constexpr float DOTS_HOP_HEIGHT = 30.0f;
constexpr float PANEL_SECONDS = 0.4f;
// How far above its place a pop-up starts its drop and ends its rise, reference units.
constexpr float PANEL_DROP = 700.0f;

engine::AudioSource& AddSound(engine::GameObject& object, const std::string& clip, float length) {
    auto& source = object.AddComponent<engine::AudioSource>();
    source.SetClip({clip, length});
    return source;
}

// A black curtain over everything: "FadeOut" darkens it in a second, "FadeIn" clears it. While
// any of it shows it also keeps taps from the screens below.
engine::Animator& BuildFade(engine::GameObject& overlay) {
    engine::GameObject& fade = overlay.AddChild("Fade");
    engine::GameObject& curtain = FillScreen(fade.AddChild("Curtain"));
    auto& black = AddImage(curtain, "UI/fade");
    black.SetColor({0, 0, 0, 0});
    curtain.SetActive(false);
    auto alpha = [ref = engine::Ref<engine::Image>(black)](float a) {
        if (ref) ref->SetColor({0, 0, 0, a});
    };
    auto& animator = fade.AddComponent<engine::Animator>();
    animator.AddState({.Name = "Clear"});
    animator.AddState({.Name = "FadingOut", .Length = FADE_SECONDS, .Next = "Dark"});
    animator.AddState({.Name = "Dark", .Length = 1, .Loop = true});
    animator.AddState({.Name = "FadingIn", .Length = FADE_SECONDS, .Next = "Clear"});
    animator.AddTransition(engine::Animator::ANY_STATE, "FadeOut", "FadingOut");
    animator.AddTransition(engine::Animator::ANY_STATE, "FadeIn", "FadingIn");
    animator.AddActivation("Clear", curtain, false);
    animator.AddActivation("FadingOut", curtain, true);
    animator.AddCurve("FadingOut", 0, 1, alpha);
    animator.AddCurve("Dark", 1, 1, alpha);
    animator.AddCurve("FadingIn", 1, 0, alpha);
    return animator;
}

// The loading picture, a new one each time it comes up, with the dots below it.
void BuildLoading(engine::GameObject& overlay, GameController& controller) {
    engine::GameObject& loading = FillScreen(overlay.AddChild("LoadingImage"));
    auto& selector = loading.AddComponent<LoadingSelector>();
    selector.Image = &AddImage(loading, "Loading/loading_hero");
    for (const char* picture :
         {"Loading/loading_hero", "Loading/loading_city", "Loading/loading_villains"})
        selector.PossibleSprites.push_back(LoadSprite(picture));
    auto& animator = loading.AddComponent<engine::Animator>();
    animator.AddState({.Name = "Shown", .Length = 1, .Loop = true});
    animator.AddEvent("Shown", 0, selector, "ChangeImage");
    // Each new picture brightens in rather than cutting in.
    animator.AddAlphaKeys("Shown", loading, {{0, 0.3f}, {0.25f, 1, engine::Ease::OUT}});
    loading.SetActive(false);
    controller.LoadingImage = &loading;

    auto& dots = AddText(overlay, "LoadingText", "", 120);
    dots.SetStyle(engine::FontStyle::BOLD);
    dots.SetColor(GOLD);
    Place(dots.Owner(), 0, 180, 1080, 160);
    auto& animatorText = dots.Owner().AddComponent<TextAnimator>();
    animatorText.Text = &dots;
    animatorText.AudioSource = &AddSound(dots.Owner(), "beep", 0.12f);
    // The dots hop while they count.
    auto& hop = dots.Owner().AddComponent<engine::Animator>();
    hop.AddState({.Name = "Hop", .Length = DOTS_HOP_SECONDS, .Loop = true});
    hop.AddPositionKeys("Hop", dots.Owner(),
                        {{0, {}},
                         {DOTS_HOP_SECONDS * 0.5f, {0, DOTS_HOP_HEIGHT, 0}, engine::Ease::OUT},
                         {DOTS_HOP_SECONDS, {}, engine::Ease::IN}});
    hop.AddScaleKeys("Hop", dots.Owner(),
                     {{0, {1.1f, 0.9f, 1}},
                      {DOTS_HOP_SECONDS * 0.5f, {0.95f, 1.05f, 1}, engine::Ease::OUT},
                      {DOTS_HOP_SECONDS, {1.1f, 0.9f, 1}, engine::Ease::IN}});
    dots.Owner().SetActive(false);
    controller.TextAnimator = &animatorText;
}

// One pop-up panel: it drops in from above on "Show" and goes on "Hide".
MessageItem& BuildMessagePanel(engine::GameObject& overlay, const std::string& name, float y) {
    engine::GameObject& slot = overlay.AddChild(name + "Slot");
    engine::GameObject& panel = Place(slot.AddChild(name), 70, y, 940, 440);
    AddImage(panel, "UI/panel_popup");
    auto& item = panel.AddComponent<MessageItem>();
    // Everything keeps clear of the gold frame (about 35 units wide); a title of up to three
    // lines stands beside the icon, a blank line above the body.
    item.Image = &AddImage(Place(panel.AddChild("Icon"), 60, 262, 120, 120), "Icons/icon_tick");
    auto& title = AddText(panel, "TitleText", "", 40, engine::TextAnchor::MIDDLE_LEFT, GOLD);
    title.SetStyle(engine::FontStyle::BOLD);
    Place(title.Owner(), 200, 240, 680, 160);
    item.TitleText = &title;
    item.MessageText = &AddText(panel, "MessageText", "", 36, engine::TextAnchor::UPPER_LEFT);
    Place(item.MessageText->Owner(), 76, 50, 800, 150);
    panel.SetActive(false);

    auto& animator = slot.AddComponent<engine::Animator>();
    animator.AddState({.Name = "Hidden"});
    animator.AddState({.Name = "Showing", .Length = PANEL_SECONDS, .Next = "Shown"});
    animator.AddState({.Name = "Shown", .Length = 1, .Loop = true});
    animator.AddState({.Name = "Hiding", .Length = PANEL_SECONDS, .Next = "Hidden"});
    animator.AddTransition(engine::Animator::ANY_STATE, "Show", "Showing");
    animator.AddTransition(engine::Animator::ANY_STATE, "Hide", "Hiding");
    animator.AddActivation("Showing", panel, true);
    animator.AddActivation("Hidden", panel, false);
    // It drops in with a little bounce and is whisked back up; shrunk a little while above.
    using engine::Ease;
    const glm::vec3 above{0, PANEL_DROP, 0};
    const glm::vec3 small{0.85f, 0.85f, 1};
    const glm::vec3 full{1, 1, 1};
    animator.AddPositionKeys("Showing", panel, {{0, above}, {PANEL_SECONDS, {}, Ease::BACK}});
    animator.AddScaleKeys("Showing", panel, {{0, small}, {PANEL_SECONDS, full, Ease::OUT}});
    animator.AddPositionKeys("Shown", panel, {{0, {}}});
    animator.AddScaleKeys("Shown", panel, {{0, full}});
    animator.AddPositionKeys("Hiding", panel, {{0, {}}, {PANEL_SECONDS, above, Ease::IN}});
    animator.AddScaleKeys("Hiding", panel, {{0, full}, {PANEL_SECONDS, small, Ease::IN}});
    item.Animator = &animator;
    return item;
}

void BuildMessages(engine::GameObject& overlay) {
    auto& messages = overlay.AddComponent<MessageManager>();
    messages.ErrorSprite = LoadSprite("Icons/icon_error");
    messages.WifiSprite = LoadSprite("Icons/icon_wifi");
    messages.CheckSprite = LoadSprite("Icons/icon_tick");
    messages.ErrorMessage = &BuildMessagePanel(overlay, "ErrorMessage", 1360);
    messages.SuccessMessage = &BuildMessagePanel(overlay, "SuccessMessage", 1360);
    messages.CaptureHeroMessage = &BuildMessagePanel(overlay, "CaptureHeroMessage", 740);
    messages.AppearSound = &AddSound(overlay.AddChild("AppearSound"), "popup_in", 0.3f);
    messages.DisappearSound = &AddSound(overlay.AddChild("DisappearSound"), "popup_out", 0.3f);
}

// What lives below the game controller and so survives every scene load: the characters with
// their arena objects, the event system that turns fingers into taps on every scene's
// controls, and the overlay every scene shows its fades and pop-ups on.
void BuildPersistent(engine::GameObject& root, GameController& controller) {
    BuildRoster(root);
    root.AddChild("EventSystem").AddComponent<engine::UiEventSystem>();
    engine::GameObject& overlay = root.AddChild("OverlayCanvas");
    overlay.AddComponent<engine::Canvas>().SetSortOrder(OVERLAY_SORT_ORDER);
    controller.Fade = &BuildFade(overlay);
    BuildLoading(overlay, controller);
    BuildMessages(overlay);
}

}  // namespace

void BuildMainScene(engine::Scene& scene) {
    // A reload of this scene brings a second controller, which removes itself; its object is
    // left empty so that the surviving one keeps the only characters, arena objects and overlay.
    GameController* live = GameController::Instance.Get();
    engine::GameObject& root = scene.CreateObject("GameController");
    auto& controller = root.AddComponent<GameController>();
    if (!live) BuildPersistent(root, controller);

    BuildScreens(scene, live ? live->Owner() : root);
    scene.CreateObject("DestinationController").AddComponent<DestinationController>();
    BuildAccountControllers(scene);

    // The menu's background sound; the menu's entry starts it when it has stopped.
    auto& ambience = AddSound(scene.CreateObject(MenuState::AMBIENCE_OBJECT), "ambience", 48.0f);
    ambience.Loop = true;

    engine::GameObject& sounds = scene.CreateObject("Sounds");
    sounds.AddChild("MenuMusic").AddComponent<SoundIdentifier>();
    sounds.AddChild("ButtonClick").AddComponent<SoundIdentifier>();
}

}  // namespace game
