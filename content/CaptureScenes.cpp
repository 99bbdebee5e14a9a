#include "content/CaptureScenes.h"

#include <array>
#include <string>
#include <tuple>

#include "content/Figures.h"
#include "content/Roster.h"
#include "content/UiBuild.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AudioSource.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/platform/ArCamera.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "game/capture/CaptureScene.h"
#include "game/capture/CharacterArmsController.h"
#include "game/capture/Shooting.h"
#include "game/capture/ShootingController.h"
#include "game/capture/ShootingEffect.h"
#include "game/capture/Target.h"
#include "game/capture/TargetController.h"
#include "game/common/PlayerTexts.h"

namespace game {

namespace {

// Hits that win a match.
constexpr int MIN_TARGETS_TO_HIT = 6;
// The targets hang just in front of the cage (which stands 6 units ahead of the camera).
constexpr float TARGETS_DEPTH = 5.6f;
constexpr float TARGET_RADIUS = 0.3f;
// The 3D target slides this far to each side of the line of fire, one way per SLIDE_SECONDS.
constexpr float SLIDE_HALF_WIDTH = 1.2f;
constexpr float SLIDE_SECONDS = 1.6f;
// Where the AR targets take turns on the villain's body: head, chest, left and right arm.
constexpr std::array<glm::vec3, 4> AR_TARGET_PLACES{{
    {0.0f, 1.1f, TARGETS_DEPTH},
    {0.0f, 0.4f, TARGETS_DEPTH},
    {-0.55f, 0.3f, TARGETS_DEPTH},
    {0.55f, 0.3f, TARGETS_DEPTH},
}};
// The hero's hand and the point shots start from, on the camera.
constexpr glm::vec3 HAND_POSITION{0.14f, -0.2f, 0.77f};
constexpr glm::vec3 SHOT_START_POSITION{0.0f, 0.0f, 0.5f};

engine::AudioSource& AddSound(engine::GameObject& object, const std::string& clip, float length) {
    auto& source = object.AddComponent<engine::AudioSource>();
    source.SetClip({clip, length});
    return source;
}

// The arena's camera, tagged as the main one: the arms ride on it and shots follow its view.
// In AR the phone is held one unit higher and one unit further back than the 3D camera, the
// place the arms are raised and brought nearer by when shown there, so that they stay in view.
engine::GameObject& BuildArenaCamera(engine::Scene& scene, bool ar) {
    engine::GameObject& object = ar ? scene.CreateObject("ARCameraRig").AddChild("ARCamera")
                                    : scene.CreateObject("Main Camera");
    if (ar) object.Parent()->GetTransform().SetLocalPosition(CharacterArmsController::AR_OFFSET);
    object.Tag = CharacterArmsController::MAIN_CAMERA_TAG;
    object.AddComponent<engine::Camera>();
    // The capture scene switches the AR kit on in the AR arena.
    if (ar) object.AddComponent<engine::ArCamera>().SetEnabled(false);
    return object;
}

// One target: a small sphere the ray can strike, shrinking when hit and growing back with
// "Increase"; its "Idle" makes it live again through the enabler below it.
Target& BuildTarget(engine::GameObject& parent, const std::string& name, bool ar) {
    engine::GameObject& object = parent.AddChild(name);
    auto& target = object.AddComponent<Target>();
    target.TargetMesh = &object;
    // The collider scales with the object, as the unit sphere drawn for it does: it takes the
    // sphere's own radius so that it covers exactly what the player sees.
    auto& collider = object.AddComponent<engine::SphereCollider>();
    collider.Radius = 0.5f;
    target.Collider = &collider;
    auto& mesh = object.AddComponent<engine::MeshRenderer>();
    mesh.Mesh = engine::PrimitiveMesh::SPHERE;
    mesh.SetMaterial({"Target", {1.0f, 0.2f, 0.2f, 1.0f}, nullptr});
    object.GetTransform().SetLocalScale(glm::vec3(2 * TARGET_RADIUS));

    auto& enabler = object.AddChild("TargetEnabler").AddComponent<TargetEnabler>();
    auto& animator = object.AddComponent<engine::Animator>();
    animator.AddState({.Name = "Idle", .Length = 1.0f, .Loop = true});
    animator.AddState({.Name = "Hit", .Length = 0.3f});
    animator.AddState({.Name = "Increase", .Length = 0.4f, .Next = "Idle"});
    animator.AddTransition(engine::Animator::ANY_STATE, "Idle", "Idle");
    animator.AddTransition(engine::Animator::ANY_STATE, "Hit", "Hit");
    animator.AddTransition(engine::Animator::ANY_STATE, "Increase", "Increase");
    animator.AddEvent("Idle", 0, enabler, "EnableCollider");
    animator.AddEvent("Hit", 0, enabler, "DisableCollider");
    // It throbs gently while live, pops small when struck and grows back with an overshoot.
    using engine::Ease;
    const glm::vec3 full(2 * TARGET_RADIUS);
    const glm::vec3 struck(0.2f * 2 * TARGET_RADIUS);
    animator.AddScaleKeys(
        "Idle", object,
        {{0, full}, {0.5f, full * 1.08f, Ease::IN_OUT}, {1.0f, full, Ease::IN_OUT}});
    animator.AddScaleKeys("Hit", object,
                          {{0, full}, {0.06f, full * 1.25f, Ease::OUT}, {0.3f, struck, Ease::IN}});
    animator.AddScaleKeys("Increase", object, {{0, struck}, {0.4f, full, Ease::BACK}});
    // In AR the target animates only while it reacts to a hit.
    if (ar) animator.SetEnabled(false);
    target.Animator = &animator;
    return target;
}

// The 3D arena's one target, sliding from side to side across the line of fire.
void BuildArenaTarget(engine::GameObject& targets, TargetController& controller) {
    engine::GameObject& slide = targets.AddChild("TargetSlide");
    slide.GetTransform().SetLocalPosition({0, 0, TARGETS_DEPTH});
    auto& side = slide.AddComponent<engine::Animator>();
    side.AddState({.Name = "ToRight", .Length = SLIDE_SECONDS, .Next = "ToLeft"});
    side.AddState({.Name = "ToLeft", .Length = SLIDE_SECONDS, .Next = "ToRight"});
    // It slows at each end before it turns back.
    const glm::vec3 left{-SLIDE_HALF_WIDTH, 0, TARGETS_DEPTH};
    const glm::vec3 right{SLIDE_HALF_WIDTH, 0, TARGETS_DEPTH};
    side.AddPositionKeys("ToRight", slide,
                         {{0, left}, {SLIDE_SECONDS, right, engine::Ease::IN_OUT}});
    side.AddPositionKeys("ToLeft", slide,
                         {{0, right}, {SLIDE_SECONDS, left, engine::Ease::IN_OUT}});
    Target& target = BuildTarget(slide, "Target", false);
    target.SideAnimator = &side;
    controller.Targets.emplace_back(&target);
}

void BuildArTargets(engine::GameObject& targets, TargetController& controller) {
    for (size_t i = 0; i < AR_TARGET_PLACES.size(); ++i) {
        Target& target = BuildTarget(targets, "Target" + std::to_string(i + 1), true);
        target.GetTransform().SetLocalPosition(AR_TARGET_PLACES[i]);
        controller.Targets.emplace_back(&target);
    }
}

void BuildTargets(engine::Scene& scene, bool ar) {
    engine::GameObject& targets = scene.CreateObject("Targets");
    auto& controller = targets.AddComponent<TargetController>();
    controller.ImpactSound = &AddSound(targets, "target_impact", 0.4f);
    if (ar)
        BuildArTargets(targets, controller);
    else
        BuildArenaTarget(targets, controller);
    engine::GameObject& materials = targets.AddChild("TargetMaterials");
    // Each villain's targets wear the colour that stands out from its costume.
    for (const RosterEntry& villain : Roster()) {
        if (villain.Type != Character::CharacterType::Villain) continue;
        const std::string id = villain.ID;
        auto& dress = materials.AddChild("TargetMaterial_" + id).AddComponent<TargetMaterial>();
        dress.CharacterID = id;
        dress.Material = {"Target_" + id, TargetColour(id), nullptr};
        controller.TargetMaterials.emplace_back(&dress);
    }
}

// Ravok's shield: a spinning disc in the hand and in flight, a burst where it strikes.
void BuildShield(engine::GameObject& shield) {
    auto& effect = shield.AddComponent<ShootingEffectRavok>();
    effect.InstanciateShootingEffect = {
        "ShieldBody", [](engine::GameObject& body) {
            auto& disc = body.AddComponent<engine::MeshRenderer>();
            disc.Mesh = engine::PrimitiveMesh::SPHERE;  // flattened into a disc by the scale
            disc.SetMaterial({"Shield", GOLD, nullptr});
            body.GetTransform().SetLocalScale({0.14f, 0.14f, 0.03f});
            // A red ring and a gold boss on its face, each a little nearer than the last.
            int layer = 0;
            for (const auto& [name, size, colour] :
                 {std::tuple{"ShieldRing", 0.72f, engine::Color{0.78f, 0.12f, 0.14f, 1}},
                  std::tuple{"ShieldBoss", 0.36f, GOLD}}) {
                engine::GameObject& face = body.AddChild(name);
                face.GetTransform().SetLocalPosition({0, 0, -0.3f * static_cast<float>(++layer)});
                face.GetTransform().SetLocalScale({size, size, 1});
                auto& mesh = face.AddComponent<engine::MeshRenderer>();
                mesh.Mesh = engine::PrimitiveMesh::SPHERE;
                mesh.SetMaterial({name, colour, nullptr});
            }
            auto& spin = body.AddComponent<engine::Animator>();
            spin.AddState({.Name = "Still"});
            spin.AddState({.Name = "Spin", .Length = 0.3f, .Loop = true});
            spin.AddTransition(engine::Animator::ANY_STATE, "Rotate", "Spin");
            // The disc turns over and over as it flies.
            spin.AddRotationKeys("Spin", body,
                                 {{0, {20, 0, 0}}, {0.15f, {20, 180, 0}}, {0.3f, {20, 360, 0}}});
        }};
    effect.HitShootingEffect = {
        "ShieldImpact", [](engine::GameObject& impact) {
            auto& burst = impact.AddComponent<engine::MeshRenderer>();
            burst.Mesh = engine::PrimitiveMesh::SPHERE;
            burst.SetMaterial({"Impact", {1.0f, 0.9f, 0.5f, 0.8f}, nullptr});
            impact.GetTransform().SetLocalScale(glm::vec3(0.4f));
            // Sparks thrown all round where the shield strikes.
            impact.AddChild("HitSparks")
                .AddComponent<engine::ParticleSystem>()
                .Configure({.Duration = 0.1f,
                            .Looping = false,
                            .StartLifetime = 0.5f,
                            .PlayOnAwake = true,
                            .EmissionRate = 0,
                            .Burst = 24,
                            .StartSpeed = 3.0f,
                            .SpreadAngle = 180,
                            .Gravity = {0, -4.0f, 0},
                            .StartSize = 0.08f,
                            .EndSize = 0.02f,
                            .StartColor = {1.0f, 0.95f, 0.6f, 1},
                            .EndColor = {1.0f, 0.45f, 0.1f, 0},
                            .Seed = 31});
        }};
    effect.MovementShootingEffectSound = &AddSound(shield, "shield_throw", 0.4f);
    effect.HitShootingEffectSound = &AddSound(shield, "shield_hit", 0.5f);
    effect.TimeToWaitForHitEffect = 0.4f;
}

Shooting& BuildShooting(engine::GameObject& camera, bool ar) {
    engine::GameObject& hand = camera.AddChild("Hand");
    hand.GetTransform().SetLocalPosition(HAND_POSITION);
    engine::GameObject& start = camera.AddChild("ShotStart");
    start.GetTransform().SetLocalPosition(SHOT_START_POSITION);
    auto& shooting = camera.AddChild("Shooting").AddComponent<Shooting>();
    shooting.ShootingEffectPrefab = {"Shield", BuildShield};
    shooting.ShootingEffectParent = &hand;
    shooting.ShootingEffectStartPoint = &start;
    shooting.TimeToWaitAttackAnimation = 0.3f;
    shooting.TimeToWaitBeforeShowingEffect = 0.5f;
    // In AR the ray that misses runs past the villain.
    if (ar) shooting.RayLength = 10.0f;
    return shooting;
}

// A hint or notice panel: a dark plate with a line of text ("Text").
engine::GameObject& AddNotice(engine::GameObject& canvas, const std::string& name,
                              const std::string& text, float y) {
    engine::GameObject& panel = Place(canvas.AddChild(name), 90, y, 900, 220);
    AddImage(panel, "UI/panel_popup");
    Place(AddText(panel, "Text", text, 46).Owner(), 40, 20, 820, 180);
    return panel;
}

// Asks the live capture scene to act when clicked.
std::function<void()> OnCaptureScene(void (CaptureScene::*action)()) {
    return [action] {
        if (CaptureScene* scene = CaptureScene::Instance.Get()) (scene->*action)();
    };
}

engine::GameObject& BuildHud(engine::Scene& scene, ShootingController& match, bool ar) {
    engine::GameObject& canvas = scene.CreateObject("CaptureCanvas");
    canvas.AddComponent<engine::Canvas>();

    // The top of the screen holds what the player reads, the bottom what they touch and the
    // villain's resistance; the band between 1360 and 1800, where pop-ups drop in, holds
    // nothing the match needs.
    auto& name = AddText(canvas, "CharacterName", "", 56);
    name.SetStyle(engine::FontStyle::BOLD);
    name.SetColor(GOLD);
    Place(name.Owner(), 0, 1800, 1080, 100);
    match.CharacterName = &name;

    auto& time = AddText(canvas, "TimeText", "", 64, engine::TextAnchor::MIDDLE_RIGHT);
    time.SetStyle(engine::FontStyle::BOLD);
    Place(time.Owner(), 820, 1800, 220, 100);
    match.TimeText = &time;
    auto& pulse = time.Owner().AddComponent<engine::Animator>();
    // The clock beats once a second in the last seconds, faster as the match runs out (the
    // match sets "Speed"; 0 holds it).
    pulse.AddState({.Name = "Pulse", .Length = 1.0f, .Loop = true, .SpeedFloat = "Speed"});
    pulse.AddScaleKeys("Pulse", time.Owner(),
                       {{0, {1, 1, 1}},
                        {0.15f, {1.25f, 1.25f, 1}, engine::Ease::OUT},
                        {0.6f, {1, 1, 1}, engine::Ease::IN_OUT}});
    pulse.AddColorKeys("Pulse", time.Owner(),
                       {{0, LABEL_WHITE},
                        {0.15f, {1.0f, 0.35f, 0.3f, 1}, engine::Ease::OUT},
                        {0.6f, LABEL_WHITE, engine::Ease::IN_OUT}});
    match.CountdownAnimator = &pulse;

    engine::GameObject& bar = Place(canvas.AddChild("ProgressBar"), 60, 310, 960, 50);
    bar.AddComponent<engine::Image>().SetColor({0.15f, 0.1f, 0.2f, 0.8f});
    engine::GameObject& fill = Place(bar.AddChild("ProgressBarImage"), 0, 0, 960, 50);
    auto& resistance = fill.AddComponent<engine::Image>();
    resistance.SetColor({0.84f, 0.19f, 0.19f, 1.0f});
    match.ProgressBarImage = &resistance;

    // Shots follow the camera's view, through the middle of the screen.
    AddImage(Place(canvas.AddChild("Crosshair"), 476, 896, 128, 128), "Capture/crosshair");

    auto& shot = AddButton(canvas, "ShotButton", PlayerTexts::ARENA_SHOOT,
                           OnCaptureScene(&CaptureScene::ShotButtonClick));
    Place(shot.Owner(), 690, 80, 350, 200);
    match.ShootButton = &shot.Owner();
    auto& back = AddButton(canvas, "CaptureBackButton", PlayerTexts::BACK,
                           OnCaptureScene(&CaptureScene::BackButtonClick));
    Place(back.Owner(), 40, 100, 290, 160);
    auto& switcher =
        AddButton(canvas, "RAButton", ar ? PlayerTexts::ARENA_TO_3D : PlayerTexts::ARENA_TO_AR,
                  OnCaptureScene(&CaptureScene::RAButtonClick));
    Place(switcher.Owner(), 365, 100, 290, 160);
    match.RAButton = &switcher.Owner();

    match.TutorialAtacar = &AddNotice(canvas, "TutorialAtacar", PlayerTexts::ARENA_HINT, 390);
    match.TutorialLoose = &AddNotice(canvas, "TutorialLoose", PlayerTexts::ARENA_LOSS, 860);
    // Both hints wait hidden until the match shows them.
    match.TutorialAtacar->SetActive(false);
    match.TutorialLoose->SetActive(false);
    return canvas;
}

}  // namespace

engine::GameObject& BuildCaptureArena(engine::Scene& scene, bool ar) {
    engine::GameObject& camera = BuildArenaCamera(scene, ar);
    BuildShooting(camera, ar);
    BuildTargets(scene, ar);

    engine::GameObject& sounds = scene.CreateObject("ShootingController");
    auto& match = sounds.AddComponent<ShootingController>();
    match.MinTargetsToHit = MIN_TARGETS_TO_HIT;
    match.SuccesSound = &AddSound(sounds.AddChild("SuccesSound"), "capture_success", 2.0f);
    match.FailedSound = &AddSound(sounds.AddChild("FailedSound"), "capture_failed", 2.5f);
    match.CountdownSound = &AddSound(sounds.AddChild("CountdownSound"), "countdown_tick", 0.5f);
    // Gold and white confetti thrown up over the cage when the villain is caught.
    engine::GameObject& burstPlace = scene.CreateObject("CaptureBurst");
    burstPlace.GetTransform().SetPosition({0, 0.6f, 6.0f});
    auto& burst = burstPlace.AddComponent<engine::ParticleSystem>();
    burst.Configure({.Duration = 0.6f,
                     .Looping = false,
                     .StartLifetime = 1.4f,
                     .EmissionRate = 40,
                     .Burst = 40,
                     .StartSpeed = 2.6f,
                     .SpreadAngle = 55,
                     .ShapeRadius = 0.3f,
                     .Gravity = {0, -2.5f, 0},
                     .StartSize = 0.12f,
                     .EndSize = 0.06f,
                     .StartColor = {1.0f, 0.86f, 0.35f, 1},
                     .EndColor = {1.0f, 1.0f, 0.9f, 0},
                     .Seed = 41});
    match.CaptureBurst = &burst;
    engine::GameObject& canvas = BuildHud(scene, match, ar);

    // Last of the roots, so that it goes first when the arena is unloaded and takes the arms
    // off the camera before the camera goes.
    auto& controller = scene.CreateObject("CaptureScene").AddComponent<CaptureScene>();
    controller.IsAR = ar;
    if (ar)
        controller.TutorialAR = &AddNotice(canvas, "TutorialAR", PlayerTexts::ARENA_AR_HINT, 1100);
    return canvas;
}

}  // namespace game
