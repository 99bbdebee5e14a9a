// The cave: the AR camera watches the event's four printed image targets, each carrying one
// scene of the hero's cave (the hero, the computer, the garage, the uniform capsules) with the
// controller that makes it react when the target comes into view or leaves it, and a hint on
// the canvas shown while that target is out of view. The kit draws a scene's models only while
// its target is in view.
#include <string>

#include "content/Figures.h"
#include "content/Roster.h"
#include "content/Scenes.h"
#include "content/UiBuild.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AudioSource.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/platform/ArCamera.h"
#include "engine/platform/TrackableBehaviour.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "game/cave/CameraAccessNotice.h"
#include "game/cave/CaveManager.h"
#include "game/cave/ComputerController.h"
#include "game/cave/GarageController.h"
#include "game/cave/ParticleComputerController.h"
#include "game/cave/ParticleGarageController.h"
#include "game/cave/RavokController.h"
#include "game/cave/TrackableEventHandler.h"
#include "game/cave/UniformAnimationController.h"
#include "game/cave/UniformController.h"
#include "game/common/AudioPlayer.h"
#include "game/common/PlayerTexts.h"
#include "game/common/SoundController.h"
#include "game/common/SoundPlayer.h"

namespace game {

namespace {

using Uniform = UniformAnimationController::UniformType;
using Shape = engine::PrimitiveMesh;

// Where the simulated tracker sees the four printed pictures: side by side in pairs, 5 units in
// front of the camera, so that targets found together show their scenes apart.
constexpr glm::vec3 RAVOK_TARGET_PLACE{-0.8f, 1.2f, 5.0f};
constexpr glm::vec3 COMPUTER_TARGET_PLACE{0.8f, 1.2f, 5.0f};
constexpr glm::vec3 GARAGE_TARGET_PLACE{-0.8f, -1.3f, 5.0f};
constexpr glm::vec3 UNIFORM_TARGET_PLACE{0.8f, -1.3f, 5.0f};
constexpr engine::Color ROCK{0.24f, 0.22f, 0.25f, 1.0f};
constexpr engine::Color GRAPHITE{0.16f, 0.17f, 0.2f, 1.0f};
constexpr engine::Color SCREEN_GLOW{0.25f, 0.75f, 0.95f, 1.0f};
constexpr engine::Color GLASS{0.6f, 0.9f, 1.0f, 0.25f};
constexpr engine::Color LIGHT{1.0f, 0.93f, 0.55f, 1.0f};
// How far below its place the garage platform waits, and the computer screen's flicker cycle.
constexpr float PLATFORM_DEPTH = 0.9f;
constexpr float FLICKER_SECONDS = 3.7f;

// The group a scene's models hang in, on its target, at a size that fits the target's share of
// the view.
engine::GameObject& AddModel(engine::GameObject& parent, float scale) {
    engine::GameObject& model = parent.AddChild("Model");
    model.GetTransform().SetLocalScale(glm::vec3(scale));
    return model;
}

// The hero on a ledge of the cave, his grapple line still running up into the dark.
void BuildRavokModel(engine::GameObject& hero) {
    engine::GameObject& model = AddModel(hero, 0.58f);
    AddShape(model, "Ledge", Shape::CUBE, {0, -FIGURE_FEET - 0.2f, 0.3f}, {2.6f, 0.4f, 1.4f}, ROCK);
    BuildFigure(model, "ravok");
    // From the figure's raised left glove.
    AddBoxBetween(model, "GrappleLine", {0.39f, -0.2f, 0}, {0.9f, 3.2f, 0.4f}, 0.04f,
                  {0.85f, 0.85f, 0.8f, 1});
}

// A desk with the big screen of the cave's computer, its windows lit, the keyboard and a tower.
void BuildComputerModel(engine::GameObject& computer) {
    engine::GameObject& model = AddModel(computer, 0.45f);
    AddShape(model, "Desk", Shape::CUBE, {0, -0.9f, 0}, {2.4f, 0.12f, 0.9f},
             {0.35f, 0.25f, 0.2f, 1});
    for (float x : {-1.1f, 1.1f})
        AddShape(model, x < 0 ? "LeftDeskLeg" : "RightDeskLeg", Shape::CUBE, {x, -1.4f, 0.05f},
                 {0.1f, 0.9f, 0.7f}, {0.28f, 0.2f, 0.16f, 1});
    AddShape(model, "Monitor", Shape::CUBE, {0, 0.2f, 0.3f}, {2.0f, 1.3f, 0.15f}, GRAPHITE);
    AddShape(model, "Screen", Shape::QUAD, {0, 0.2f, 0.2f}, {1.8f, 1.1f, 1}, SCREEN_GLOW);
    const struct {
        const char* Name;
        glm::vec2 At;
        glm::vec2 Size;
        engine::Color Colour;
    } windows[] = {{"MapWindow", {-0.45f, 0.35f}, {0.75f, 0.6f}, {0.1f, 0.35f, 0.5f, 1}},
                   {"DataWindow", {0.45f, 0.45f}, {0.7f, 0.35f}, {0.9f, 0.55f, 0.1f, 1}},
                   {"AlarmWindow", {0.45f, -0.05f}, {0.7f, 0.35f}, {0.85f, 0.2f, 0.2f, 1}}};
    for (const auto& window : windows)
        AddShape(model, window.Name, Shape::QUAD, {window.At, 0.19f}, {window.Size, 1},
                 window.Colour);
    AddShape(model, "Stand", Shape::CUBE, {0, -0.6f, 0.3f}, {0.2f, 0.5f, 0.1f}, GRAPHITE);
    AddShape(model, "Keyboard", Shape::CUBE, {0, -0.8f, -0.2f}, {1.0f, 0.06f, 0.3f}, GRAPHITE);
    AddShape(model, "Tower", Shape::CUBE, {-1.5f, -1.1f, 0.1f}, {0.4f, 1.2f, 0.7f}, GRAPHITE);
    AddShape(model, "TowerLight", Shape::SPHERE, {-1.5f, -0.7f, -0.26f}, glm::vec3(0.08f),
             {0.3f, 1.0f, 0.4f, 1});
}

// The garage's floor and walls on the rising platform.
void BuildPlatformModel(engine::GameObject& platform) {
    engine::GameObject& model = AddModel(platform, 0.48f);
    AddShape(model, "BackWall", Shape::CUBE, {0, 0.2f, 1.2f}, {3.2f, 2.8f, 0.2f}, ROCK);
    AddShape(model, "Floor", Shape::CUBE, {0, -1.25f, 0.1f}, {3.0f, 0.2f, 2.0f},
             {0.4f, 0.4f, 0.42f, 1});
    AddShape(model, "FloorStripe", Shape::CUBE, {0, -1.14f, -0.85f}, {3.0f, 0.02f, 0.12f},
             {0.95f, 0.75f, 0.1f, 1});
}

// The vehicle seen from its side: a long low body with the hero's orange stripe, the cockpit,
// four wheels and the headlights.
void BuildVehicleModel(engine::GameObject& vehicle) {
    engine::GameObject& model = AddModel(vehicle, 0.48f);
    const engine::Color stripe = CharacterColour("ravok");
    AddShape(model, "CarBody", Shape::CUBE, {0, -0.75f, 0}, {2.2f, 0.4f, 0.9f}, GRAPHITE);
    // Thin plates on the front face, so that painting them over the body hides nothing of it.
    AddShape(model, "CarStripe", Shape::CUBE, {0, -0.72f, -0.46f}, {2.1f, 0.1f, 0.02f}, stripe);
    AddShape(model, "Cockpit", Shape::CUBE, {-0.2f, -0.42f, 0.02f}, {0.9f, 0.3f, 0.6f},
             {0.2f, 0.3f, 0.4f, 1});
    for (float x : {-0.7f, 0.7f})
        for (float z : {-0.45f, 0.45f})
            AddShape(model, "Wheel", Shape::SPHERE, {x, -0.95f, z}, {0.45f, 0.45f, 0.2f},
                     {0.07f, 0.07f, 0.08f, 1});
    for (float z : {-0.3f, 0.3f})
        AddShape(model, "Headlight", Shape::SPHERE, {1.1f, -0.7f, z}, glm::vec3(0.1f), LIGHT);
}

// A capsule holding a hero's uniform: the suit on a stand, lit from behind, under glass.
void BuildCapsuleModel(engine::GameObject& capsule, const std::string& heroId) {
    engine::GameObject& model = AddModel(capsule, 0.7f);
    AddShape(model, "Base", Shape::CUBE, {0, -FIGURE_FEET - 0.2f, 0.05f}, {1.8f, 0.4f, 1.2f},
             GRAPHITE);
    AddShape(model, "Top", Shape::CUBE, {0, 1.85f, 0.05f}, {1.8f, 0.3f, 1.2f}, GRAPHITE);
    AddShape(model, "BackLight", Shape::QUAD, {0, 0.2f, 0.55f}, {1.6f, 3.2f, 1},
             Shade(SCREEN_GLOW, 0.6f));
    BuildFigure(model, heroId);
    AddShape(model, "Glass", Shape::QUAD, {0, 0.2f, -0.6f}, {1.7f, 3.3f, 1}, GLASS);
}

engine::AudioSource& AddSound(engine::GameObject& parent, const std::string& name, float length,
                              bool loop = false) {
    auto& source = parent.AddChild(name).AddComponent<engine::AudioSource>();
    source.SetClip({name, length});
    source.Loop = loop;
    return source;
}

// A sound that an animation event starts (its "PlayAudio").
game::AudioPlayer& AddEventSound(engine::GameObject& parent, const std::string& name,
                                 float length) {
    engine::AudioSource& source = AddSound(parent, name, length);
    auto& player = source.Owner().AddComponent<game::AudioPlayer>();
    player.Audio = &source;
    return player;
}

engine::ParticleSystem& AddParticles(engine::GameObject& parent, const std::string& name,
                                     const engine::ParticleSettings& settings) {
    auto& system = parent.AddChild(name).AddComponent<engine::ParticleSystem>();
    system.Configure(settings);
    return system;
}

// An image target of the dataset, with its hint handler, where the simulated tracker sees it;
// the camera's tracker places it on its print, its scene sceneWidth units across the print's
// width. The caller adds its scene.
engine::GameObject& AddTarget(engine::Scene& scene, const std::string& name,
                              engine::GameObject& hint, const glm::vec3& place, float sceneWidth) {
    engine::GameObject& target = scene.CreateObject(name);
    target.GetTransform().SetPosition(place);
    auto& trackable = target.AddComponent<engine::TrackableBehaviour>();
    trackable.TrackableName = name;
    trackable.SceneWidth = sceneWidth;
    target.AddComponent<TrackableEventHandler>().Tutorial = &hint;
    return target;
}

// A hint on the canvas, shown from the start: nothing is in view yet. The scenes show in the
// middle of the landscape screen, so the hints stand in the side strips, each on the side and
// at the height of its target's scene.
engine::GameObject& AddHint(engine::GameObject& hints, const std::string& name,
                            const std::string& text, float x, float y) {
    engine::GameObject& hint = Place(hints.AddChild(name), x, y, 520, 130);
    AddImage(hint, "UI/fade").SetColor({0, 0, 0, 0.55f});
    Place(AddText(hint, "Text", text, 38).Owner(), 20, 0, 480, 130);
    return hint;
}

// The hero leaps in with his grapple and tells the cave's story; the sounds are started by the
// animation and stopped by name when the target is lost.
void BuildRavokScene(engine::GameObject& target) {
    engine::GameObject& hero = target.AddChild("RavokScene");
    auto& animator = hero.AddComponent<engine::Animator>();
    hero.AddComponent<SoundPlayer>();
    AudioPlayer& grapple = AddEventSound(hero, "GrappleSound", 2.5f);
    AudioPlayer& impact = AddEventSound(hero, "ImpactSound", 0.8f);
    AudioPlayer& narration = AddEventSound(hero, "RavokNarrationSound", 12.0f);
    animator.AddState({.Name = "Waiting"});
    animator.AddState({.Name = "Leap", .Length = 2.5f, .Next = "Story"});
    animator.AddState({.Name = "Story", .Length = 12.0f, .Next = "Pose"});
    animator.AddState({.Name = "Pose", .Length = 3.0f, .Loop = true});
    animator.AddTransition(engine::Animator::ANY_STATE, "StartRavok", "Leap");
    animator.AddTransition(engine::Animator::ANY_STATE, "StopRavok", "Waiting");
    animator.AddEvent("Leap", 0.2f, grapple, "PlayAudio");
    animator.AddEvent("Leap", 2.0f, impact, "PlayAudio");
    animator.AddEvent("Story", 0, narration, "PlayAudio");
    BuildRavokModel(hero);
    // He swings down from the dark on his line, lands as the impact sounds (at 2 s) and then
    // breathes while he tells the story; his pose sways a little.
    using engine::Ease;
    const glm::vec3 high{-1.4f, 2.2f, 0.4f};
    const glm::vec3 full{1, 1, 1};
    animator.AddPositionKeys("Waiting", hero, {{0, high}});
    animator.AddScaleKeys("Waiting", hero, {{0, full}});
    animator.AddRotationKeys("Waiting", hero, {{0, {0, 0, -30}}});
    animator.AddPositionKeys("Leap", hero,
                             {{0, high},
                              {1.0f, {-0.5f, 1.4f, 0.2f}, Ease::IN},
                              {1.6f, {0.1f, 0.6f, 0}, Ease::LINEAR},
                              {2.0f, {}, Ease::OUT}});
    animator.AddRotationKeys("Leap", hero,
                             {{0, {0, 0, -30}},
                              {1.0f, {0, 0, -10}, Ease::IN_OUT},
                              {1.6f, {0, 0, 15}, Ease::LINEAR},
                              {2.0f, {}, Ease::OUT}});
    animator.AddScaleKeys("Leap", hero,
                          {{0, full},
                           {2.0f, full},
                           {2.12f, {1.12f, 0.84f, 1.12f}, Ease::OUT},
                           {2.5f, full, Ease::BACK}});
    animator.AddPositionKeys("Story", hero, {{0, {}}});
    animator.AddRotationKeys("Story", hero, {{0, {}}});
    animator.AddScaleKeys("Story", hero,
                          {{0, full},
                           {1.5f, {1.02f, 1.03f, 1.02f}, Ease::IN_OUT},
                           {3.0f, full, Ease::IN_OUT},
                           {4.5f, {1.02f, 1.03f, 1.02f}, Ease::IN_OUT},
                           {6.0f, full, Ease::IN_OUT},
                           {7.5f, {1.02f, 1.03f, 1.02f}, Ease::IN_OUT},
                           {9.0f, full, Ease::IN_OUT},
                           {10.5f, {1.02f, 1.03f, 1.02f}, Ease::IN_OUT},
                           {12.0f, full, Ease::IN_OUT}});
    animator.AddPositionKeys("Pose", hero, {{0, {}}});
    animator.AddScaleKeys("Pose", hero, {{0, full}});
    animator.AddRotationKeys("Pose", hero,
                             {{0, {}},
                              {0.75f, {0, 12, 0}, Ease::IN_OUT},
                              {2.25f, {0, -12, 0}, Ease::IN_OUT},
                              {3.0f, {}, Ease::IN_OUT}});
    target.AddComponent<RavokController>().AnimatorController = &animator;
}

// The cave's computer hums and beeps while in view; now and then bats fly out of the dark.
void BuildComputerScene(engine::GameObject& target) {
    engine::GameObject& computer = target.AddChild("ComputerScene");
    engine::GameObject& group = computer.AddChild("ComputerSounds");
    AddSound(group, "ComputerHumSound", 4.0f, true);
    AddSound(group, "ComputerBeepsSound", 6.0f, true);
    auto& sounds = group.AddComponent<SoundController>();

    engine::GameObject& bats = computer.AddChild("Bats");
    auto& particles = bats.AddComponent<ParticleComputerController>();
    // Small dark shapes fluttering up and out of the dark in a wide fan.
    particles.BatParticles = &AddParticles(bats, "BatParticles",
                                           {.Duration = 4.0f,
                                            .Looping = false,
                                            .StartLifetime = 3.0f,
                                            .EmissionRate = 14,
                                            .Burst = 6,
                                            .StartSpeed = 1.4f,
                                            .SpreadAngle = 70,
                                            .ShapeRadius = 0.3f,
                                            .Gravity = {0, 0.3f, 0},
                                            .StartSize = 0.14f,
                                            .EndSize = 0.1f,
                                            .StartColor = {0.16f, 0.12f, 0.2f, 1},
                                            .EndColor = {0.1f, 0.08f, 0.12f, 0},
                                            .Seed = 11});
    particles.BatsSound = &AddSound(bats, "BatsSound", 4.0f);
    BuildComputerModel(computer);
    // The big screen flickers now and then, as an old tube does.
    if (engine::GameObject* screen = computer.FindDescendant("Screen")) {
        using engine::Ease;
        auto& flicker = screen->AddComponent<engine::Animator>();
        flicker.AddState({.Name = "Flicker", .Length = FLICKER_SECONDS, .Loop = true});
        const engine::Color dim = Shade(SCREEN_GLOW, 0.55f);
        const engine::Color bright{0.55f, 0.92f, 1.0f, 1.0f};
        flicker.AddColorKeys("Flicker", *screen,
                             {{0, SCREEN_GLOW},
                              {1.1f, SCREEN_GLOW, Ease::STEP},
                              {1.15f, dim, Ease::STEP},
                              {1.2f, bright, Ease::STEP},
                              {1.3f, SCREEN_GLOW, Ease::STEP},
                              {2.4f, Shade(SCREEN_GLOW, 0.85f), Ease::IN_OUT},
                              {2.45f, dim, Ease::STEP},
                              {2.6f, SCREEN_GLOW, Ease::OUT},
                              {FLICKER_SECONDS, SCREEN_GLOW}});
    }

    auto& controller = target.AddComponent<ComputerController>();
    controller.SoundController = &sounds;
    controller.ParticleComputerController = &particles;
}

// The garage platform rises and the vehicle drives out in smoke and fire; when the target is
// lost both freeze where they are.
void BuildGarageScene(engine::GameObject& target) {
    engine::GameObject& garage = target.AddChild("GarageScene");
    engine::GameObject& group = garage.AddChild("GarageSounds");
    AudioPlayer& machinery = AddEventSound(group, "PlatformSound", 4.0f);
    AudioPlayer& engineSound = AddEventSound(group, "DrevikEngineSound", 6.0f);
    auto& sounds = group.AddComponent<SoundController>();

    engine::GameObject& effects = garage.AddChild("GarageEffects");
    auto& particles = effects.AddComponent<ParticleGarageController>();
    // Grey smoke that swells, rises slowly and thins out, on both sides of the platform.
    auto smoke = [&](const std::string& name, float x, uint32_t seed) {
        engine::ParticleSystem& system = AddParticles(effects, name,
                                                      {.Duration = 3.0f,
                                                       .Looping = false,
                                                       .StartLifetime = 2.5f,
                                                       .EmissionRate = 12,
                                                       .StartSpeed = 0.35f,
                                                       .SpreadAngle = 25,
                                                       .ShapeRadius = 0.2f,
                                                       .StartSize = 0.3f,
                                                       .EndSize = 0.9f,
                                                       .StartColor = {0.62f, 0.62f, 0.64f, 0.7f},
                                                       .EndColor = {0.45f, 0.45f, 0.48f, 0},
                                                       .Seed = seed});
        system.GetTransform().SetLocalPosition({x, 0, 0});
        return &system;
    };
    particles.SmokesGarage01 = smoke("SmokesGarage01", -0.5f, 21);
    particles.SmokesGarage02 = smoke("SmokesGarage02", 0.5f, 22);
    // The exhaust's flame: quick, bright yellow going red, shrinking as it dies.
    particles.FireGarage = &AddParticles(effects, "FireGarage",
                                         {.Duration = 1.5f,
                                          .Looping = false,
                                          .StartLifetime = 1.0f,
                                          .EmissionRate = 40,
                                          .StartSpeed = 0.9f,
                                          .SpreadAngle = 15,
                                          .ShapeRadius = 0.08f,
                                          .StartSize = 0.25f,
                                          .EndSize = 0.05f,
                                          .StartColor = {1.0f, 0.85f, 0.3f, 1},
                                          .EndColor = {0.9f, 0.2f, 0.05f, 0},
                                          .Seed = 23});

    auto& platform = garage.AddChild("Platform").AddComponent<engine::Animator>();
    platform.AddState({.Name = "Down"});
    platform.AddState({.Name = "Rising", .Length = 4.0f, .Next = "Up"});
    platform.AddState({.Name = "Up"});
    platform.AddTransition("Down", "StartPlatform", "Rising");
    platform.AddEvent("Rising", 0, machinery, "PlayAudio");
    platform.AddEvent("Rising", 0.5f, particles, "PlaySmokesGarage");
    platform.AddEvent("Rising", 3.5f, particles, "PlayFireGarage");
    BuildPlatformModel(platform.Owner());
    // The platform comes up out of the floor, the vehicle on it, then the vehicle drives off.
    using engine::Ease;
    const glm::vec3 sunk{0, -PLATFORM_DEPTH, 0};
    platform.AddPositionKeys("Down", platform.Owner(), {{0, sunk}});
    platform.AddPositionKeys("Rising", platform.Owner(),
                             {{0, sunk}, {0.3f, sunk}, {4.0f, {}, Ease::IN_OUT}});
    platform.AddPositionKeys("Up", platform.Owner(), {{0, {}}});

    auto& vehicle = garage.AddChild("Drevik").AddComponent<engine::Animator>();
    vehicle.AddState({.Name = "Parked"});
    vehicle.AddState({.Name = "Waiting", .Length = 4.0f, .Next = "DrivingOut"});
    vehicle.AddState({.Name = "DrivingOut", .Length = 6.0f, .Next = "Out"});
    vehicle.AddState({.Name = "Out"});
    vehicle.AddTransition("Parked", "StartCar", "Waiting");
    vehicle.AddEvent("DrivingOut", 0, engineSound, "PlayAudio");
    BuildVehicleModel(vehicle.Owner());
    engine::GameObject& car = vehicle.Owner();
    const glm::vec3 gone{3.2f, 0, -0.6f};
    vehicle.AddPositionKeys("Parked", car, {{0, sunk}});
    vehicle.AddPositionKeys("Waiting", car, {{0, sunk}, {0.3f, sunk}, {4.0f, {}, Ease::IN_OUT}});
    // It rocks back as the engine starts, then pulls away, faster and faster.
    vehicle.AddPositionKeys("DrivingOut", car,
                            {{0, {}},
                             {0.6f, {-0.05f, 0, 0}, Ease::OUT},
                             {1.2f, {}, Ease::IN_OUT},
                             {6.0f, gone, Ease::IN}});
    vehicle.AddRotationKeys("DrivingOut", car,
                            {{0, {}},
                             {0.6f, {0, 0, -3}, Ease::OUT},
                             {1.2f, {0, 0, 2}, Ease::IN_OUT},
                             {2.0f, {}, Ease::OUT}});
    vehicle.AddPositionKeys("Out", car, {{0, gone}});

    auto& controller = target.AddComponent<GarageController>();
    controller.SoundController = &sounds;
    controller.GarageAnimator = &platform;
    controller.DrevikAnimator = &vehicle;
    controller.ParticleGarageController = &particles;
}

// The three uniform capsules turn past one after the other; the animation pauses on each and
// the next button plays on.
void BuildUniformScene(engine::GameObject& target, engine::GameObject& canvas) {
    engine::GameObject& uniforms = target.AddChild("UniformScene");
    engine::GameObject& group = uniforms.AddChild("UniformSounds");
    AudioPlayer& turn = AddEventSound(group, "CapsuleTurnSound", 1.0f);
    auto& sounds = group.AddComponent<SoundController>();

    engine::GameObject& capsules = uniforms.AddChild("Capsules");
    engine::GameObject& ravok = capsules.AddChild("CapsulaRavok");
    engine::GameObject& kesso = capsules.AddChild("CapsulaKesso");
    engine::GameObject& ilvane = capsules.AddChild("CapsulaIlvane");
    BuildCapsuleModel(ravok, "ravok");
    BuildCapsuleModel(kesso, "kesso");
    BuildCapsuleModel(ilvane, "ilvane");
    kesso.SetActive(false);
    ilvane.SetActive(false);
    auto& showcase = capsules.AddComponent<UniformAnimationController>();
    auto& animator = capsules.AddComponent<engine::Animator>();
    const struct {
        const char* State;
        const char* Next;
        const char* Stop;
    } turns[] = {{"TurnToRavok", "TurnToKesso", UniformAnimationController::STOP_RAVOK},
                 {"TurnToKesso", "TurnToIlvane", UniformAnimationController::STOP_KESSO},
                 {"TurnToIlvane", "TurnToRavok", UniformAnimationController::STOP_ILVANE}};
    for (const auto& step : turns) {
        animator.AddState({.Name = step.State, .Length = 2.0f, .Next = step.Next});
        animator.AddEvent(step.State, 0, turn, "PlayAudio");
        animator.AddEvent(step.State, 1.9f, showcase, step.Stop);
        // The capsules turn a full round and come to rest facing the player at the stop.
        animator.AddRotationKeys(step.State, capsules,
                                 {{0, {}}, {1.9f, {0, 360, 0}, engine::Ease::IN_OUT}});
    }

    engine::Button& next = AddButton(canvas, "UniformNextButton", PlayerTexts::CAVE_NEXT,
                                     Call(showcase, &UniformAnimationController::Continue));
    Place(next.Owner(), 1560, 40, 320, 140);
    showcase.CapsulaRavok = &ravok;
    showcase.CapsulaKesso = &kesso;
    showcase.CapsulaIlvane = &ilvane;
    showcase.NextButton = &next;
    showcase.Animator = &animator;

    auto& controller = target.AddComponent<UniformController>();
    controller.SoundController = &sounds;
    controller.Showcase = &showcase;
}

// The word to a player whose camera the game cannot have, in the middle of the screen between
// the columns of hints, with the button that asks for the camera again.
void AddCameraNotice(engine::GameObject& canvas) {
    engine::GameObject& panel = Place(canvas.AddChild("CameraNotice"), 580, 200, 760, 680);
    AddImage(panel, "UI/fade").SetColor({0, 0, 0, 0.8f});
    engine::Text& message = AddText(panel, "CameraNoticeText", "", 42);
    Place(message.Owner(), 40, 220, 680, 420);
    auto& notice = canvas.AddComponent<CameraAccessNotice>();
    notice.Panel = &panel;
    notice.Message = &message;
    notice.RefusedText = PlayerTexts::CAVE_CAMERA_REFUSED;
    notice.MissingText = PlayerTexts::CAVE_CAMERA_MISSING;
    Place(AddButton(panel, "CameraRetryButton", PlayerTexts::CAVE_CAMERA_RETRY,
                    Call(notice, &CameraAccessNotice::TryAgain))
              .Owner(),
          140, 60, 480, 140);
    panel.SetActive(false);
}

}  // namespace

void BuildCaveScene(engine::Scene& scene) {
    engine::GameObject& cameraObject = scene.CreateObject("ARCamera");
    cameraObject.AddComponent<engine::Camera>();
    // The cave watches the printed pictures from its start.
    cameraObject.AddComponent<engine::ArCamera>();

    auto& manager = scene.CreateObject("CaveManager").AddComponent<CaveManager>();
    // The cave is played in landscape: its canvas is laid out 1920 x 1080.
    engine::GameObject& canvas = scene.CreateObject("CaveCanvas");
    canvas.AddComponent<engine::Canvas>();
    Place(AddButton(canvas, "CaveBackButton", PlayerTexts::BACK, Call(manager, &CaveManager::Back))
              .Owner(),
          40, 900, 320, 140);

    engine::GameObject& hints = canvas.AddChild("CaveHints");
    engine::GameObject& ravokHint =
        AddHint(hints, "RavokHint", PlayerTexts::CAVE_FIND_RAVOK, 40, 660);
    engine::GameObject& computerHint =
        AddHint(hints, "ComputerHint", PlayerTexts::CAVE_FIND_COMPUTER, 1360, 660);
    engine::GameObject& garageHint =
        AddHint(hints, "GarageHint", PlayerTexts::CAVE_FIND_GARAGE, 40, 300);
    engine::GameObject& uniformHint =
        AddHint(hints, "UniformHint", PlayerTexts::CAVE_FIND_UNIFORMS, 1360, 300);

    AddCameraNotice(canvas);

    BuildRavokScene(AddTarget(scene, "RavokTarget", ravokHint, RAVOK_TARGET_PLACE, 1.5f));
    BuildComputerScene(
        AddTarget(scene, "ComputerTarget", computerHint, COMPUTER_TARGET_PLACE, 1.3f));
    BuildGarageScene(AddTarget(scene, "GarageTarget", garageHint, GARAGE_TARGET_PLACE, 1.55f));
    BuildUniformScene(AddTarget(scene, "UniformTarget", uniformHint, UNIFORM_TARGET_PLACE, 1.3f),
                      canvas);
}

}  // namespace game
