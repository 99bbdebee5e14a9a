#include "content/HuntScene.h"

#include <string>

#include "content/UiBuild.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AudioSource.h"
#include "engine/input/GestureRecognizer.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "game/common/PlayerTexts.h"
#include "game/hunt/CameraController.h"
#include "game/hunt/GrassController.h"
#include "game/hunt/HuntScene.h"
#include "game/hunt/HuntTutorial.h"

namespace game {

namespace {

// The camera hangs this far in front of the map plane, looking along +z onto it.
constexpr float CAMERA_DISTANCE = 50.0f;
// A centimetre of finger travel changes the view by a quarter of its 40 m zoom range, or turns
// it by 20 degrees; a twist then turns the map as far as the fingers turn.
constexpr float ZOOM_PER_MILLIMETRE = 1.0f;
constexpr float ROLL_PER_MILLIMETRE = 2.0f;
// Grass: a 3 x 3 grid 90 m apart covers the view at the widest zoom turned any way; each tuft
// is scaled up to a patch a few tens of metres wide.
constexpr float GRASS_SPACING = 90.0f;
constexpr float GRASS_SCALING = 28.0f;
constexpr float GRASS_JITTER = 12.0f;
constexpr float BANNER_SECONDS = 0.4f;
// Map sizes in metres: the player's portrait and the accuracy circle at its 24 m radius. The
// portrait stays smaller than the circle's smallest radius (6 m), so the circle shows around
// the player even at a phone's ordinary accuracy of a few metres.
constexpr float USER_ICON_SIZE = 9.0f;
constexpr float RADAR_DIAMETER = 48.0f;
constexpr float RADAR_BREATH_SECONDS = 2.4f;
constexpr float USER_PULSE_SECONDS = 1.2f;
constexpr float BUTTON_Y = 60.0f;

engine::SpriteRenderer& AddSprite(engine::GameObject& object, const std::string& path) {
    auto& renderer = object.AddComponent<engine::SpriteRenderer>();
    renderer.SetSprite(LoadSprite(path));
    return renderer;
}

CameraController& BuildCameraRig(engine::Scene& scene) {
    engine::GameObject& rig = scene.CreateObject("CameraRig");
    engine::GameObject& object = rig.AddChild("Main Camera");
    object.Tag = "MainCamera";
    object.GetTransform().SetLocalPosition({0, 0, -CAMERA_DISTANCE});
    auto& camera = object.AddComponent<engine::Camera>();
    camera.Orthographic = true;
    camera.OrthographicSize = 100;
    camera.NearClipPlane = 0.1f;
    camera.FarClipPlane = 2 * CAMERA_DISTANCE;
    auto& controller = object.AddComponent<CameraController>();
    controller.zoomCoeff = ZOOM_PER_MILLIMETRE;
    controller.rotCoeff = ROLL_PER_MILLIMETRE;
    return controller;
}

// The map's ground: a wide plane under the grass, and the tufts the grass controller lays.
void BuildGround(engine::Scene& scene) {
    engine::GameObject& ground = scene.CreateObject("MapGround");
    ground.GetTransform().SetPosition({0, 0, 2});
    ground.GetTransform().SetLocalScale({400, 400, 1});
    AddSprite(ground, "Hunt/map_ground");

    engine::GameObject& grassRoot = scene.CreateObject("Grass");
    auto& grass = grassRoot.AddComponent<GrassController>();
    grass.GrassPrefab = {
        "GrassTuft", [](engine::GameObject& tuft) { tuft.AddComponent<engine::SpriteRenderer>(); }};
    grass.PossibleGrass = {LoadSprite("Hunt/grass_a"), LoadSprite("Hunt/grass_b"),
                           LoadSprite("Hunt/grass_c")};
    grass.grassSpacing = GRASS_SPACING;
    grass.grassScaling = GRASS_SCALING;
    grass.randomGrassSpaces = GRASS_JITTER;
}

// The banner that every villain is captured: "Show" slides it in, "Hide" takes it away.
engine::Animator& BuildAllHeroesMessage(engine::GameObject& canvas) {
    engine::GameObject& slot = canvas.AddChild("AllHeroesMessage");
    Place(slot, 90, 760, 900, 400);
    engine::GameObject& panel = slot.AddChild("Banner");
    AddImage(panel, "Hunt/banner_all_captured");
    // The words wrap inside the banner's gold frame (about 40 units wide), not across it.
    Place(AddText(panel, "TitleText", PlayerTexts::HUNT_ALL_CAPTURED, 52).Owner(), 70, 60, 760,
          280);
    panel.SetActive(false);

    auto& animator = slot.AddComponent<engine::Animator>();
    animator.AddState({.Name = "Hidden"});
    animator.AddState({.Name = "Showing", .Length = BANNER_SECONDS, .Next = "Shown"});
    animator.AddState({.Name = "Shown", .Length = 1, .Loop = true});
    animator.AddState({.Name = "Hiding", .Length = BANNER_SECONDS, .Next = "Hidden"});
    animator.AddTransition(engine::Animator::ANY_STATE, "Show", "Showing");
    animator.AddTransition(engine::Animator::ANY_STATE, "Hide", "Hiding");
    animator.AddActivation("Showing", panel, true);
    animator.AddActivation("Hidden", panel, false);
    // It swells in from nothing with a little overshoot and shrinks away.
    const glm::vec3 full{1, 1, 1};
    const glm::vec3 none{0.01f, 0.01f, 1};
    animator.AddScaleKeys("Showing", panel,
                          {{0, none}, {BANNER_SECONDS, full, engine::Ease::BACK}});
    animator.AddScaleKeys("Shown", panel, {{0, full}});
    animator.AddScaleKeys("Hiding", panel, {{0, full}, {BANNER_SECONDS, none, engine::Ease::IN}});
    return animator;
}

}  // namespace

void BuildHuntScene(engine::Scene& scene) {
    engine::GameObject& root = scene.CreateObject("Hunt");
    auto& hunt = root.AddComponent<HuntScene>();
    auto& tutorial = root.AddComponent<HuntTutorial>();
    tutorial.WalkImage = LoadSprite("Icons/icon_walk");
    hunt.Gestures = &root.AddComponent<engine::GestureRecognizer>();

    BuildCameraRig(scene);
    BuildGround(scene);

    // The hunt scales the radar by the GPS accuracy, 1 for 24 m: its circle is 48 m across.
    engine::GameObject& radar = scene.CreateObject("PlayerRadar");
    radar.GetTransform().SetPosition({0, 0, 0.5f});
    engine::GameObject& circle = radar.AddChild("RadarCircle");
    circle.GetTransform().SetLocalScale({RADAR_DIAMETER, RADAR_DIAMETER, 1});
    AddSprite(circle, "Hunt/map_radar");
    hunt.PlayerRadar = &radar;
    // The hunt sizes the radar by the accuracy; its circle breathes inside that.
    using engine::Ease;
    auto& breath = circle.AddComponent<engine::Animator>();
    breath.AddState({.Name = "Breathe", .Length = RADAR_BREATH_SECONDS, .Loop = true});
    const glm::vec3 wide{RADAR_DIAMETER, RADAR_DIAMETER, 1};
    const glm::vec3 narrow{RADAR_DIAMETER * 0.92f, RADAR_DIAMETER * 0.92f, 1};
    breath.AddScaleKeys("Breathe", circle,
                        {{0, narrow},
                         {RADAR_BREATH_SECONDS * 0.5f, wide, Ease::IN_OUT},
                         {RADAR_BREATH_SECONDS, narrow, Ease::IN_OUT}});
    breath.AddAlphaKeys("Breathe", circle,
                        {{0, 1},
                         {RADAR_BREATH_SECONDS * 0.5f, 0.7f, Ease::IN_OUT},
                         {RADAR_BREATH_SECONDS, 1, Ease::IN_OUT}});
    engine::GameObject& user = scene.CreateObject("UserIcon");
    user.GetTransform().SetPosition({0, 0, -0.5f});
    user.GetTransform().SetLocalScale({USER_ICON_SIZE, USER_ICON_SIZE, 1});
    AddSprite(user, "Hunt/map_player");
    hunt.UserIcon = &user;
    // The player's portrait pulses lightly, so it reads as the live "you are here".
    auto& pulse = user.AddComponent<engine::Animator>();
    pulse.AddState({.Name = "Pulse", .Length = USER_PULSE_SECONDS, .Loop = true});
    const glm::vec3 rest{USER_ICON_SIZE, USER_ICON_SIZE, 1};
    const glm::vec3 swell{USER_ICON_SIZE * 1.08f, USER_ICON_SIZE * 1.08f, 1};
    pulse.AddScaleKeys("Pulse", user,
                       {{0, rest},
                        {USER_PULSE_SECONDS * 0.3f, swell, Ease::OUT},
                        {USER_PULSE_SECONDS * 0.7f, rest, Ease::IN_OUT}});

    engine::GameObject& canvas = scene.CreateObject("HuntCanvas");
    canvas.AddComponent<engine::Canvas>();
    // The map's controls sit at the bottom, clear of the pop-ups that drop in from the top each
    // time a villain shows up.
    Place(AddButton(canvas, "HuntBackButton", PlayerTexts::BACK, Call(hunt, &HuntScene::Back))
              .Owner(),
          40, BUTTON_Y, 320, 140);
    Place(AddButton(canvas, "HuntCloseMenuButton", PlayerTexts::HUNT_MENU,
                    Call(hunt, &HuntScene::CloseMenu))
              .Owner(),
          720, BUTTON_Y, 320, 140);
    hunt.AllHeroesMessage = &BuildAllHeroesMessage(canvas);
    auto& success = canvas.AddComponent<engine::AudioSource>();
    success.SetClip({"all_captured", 2.5f});
    hunt.SuccessSound = &success;
}

}  // namespace game
