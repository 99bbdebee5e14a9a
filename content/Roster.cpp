#include "content/Roster.h"

#include <array>
#include <string>

#include "content/Figures.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AudioSource.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Resources.h"
#include "engine/render/SpriteRenderer.h"
#include "game/capture/CharacterAnimator.h"
#include "game/capture/CharacterArmsController.h"
#include "game/capture/CharacterArrestedController.h"
#include "game/capture/EnemyWinsAnimEvent.h"
#include "game/common/CharacterScreenItem.h"
#include "game/hunt/ElementToHuntIcon.h"
#include "game/hunt/ElementsToHuntController.h"
#include "game/hunt/RattleSoundManager.h"

namespace game {

namespace {

using Type = Character::CharacterType;
using Genre = Character::Genre;

constexpr std::array<RosterEntry, 9> ROSTER{{
    {"ravok", "Ravok", Type::Hero, Genre::M},
    {"kesso", "Kesso", Type::Hero, Genre::M},
    {"ilvane", "Ilvane", Type::Hero, Genre::F},
    {"krazzo", "Krazzo", Type::Villain, Genre::M},
    {"ladysombra", "Lady Sombra", Type::Villain, Genre::F},
    {"doutorferrugem", "Doutor Ferrugem", Type::Villain, Genre::M},
    {"madamenevoa", "Madame Névoa", Type::Villain, Genre::F},
    {"trovaorubro", "Trovão Rubro", Type::Villain, Genre::M},
    {"rainhacinza", "Rainha Cinza", Type::Villain, Genre::F},
}};

// Where the caged villain stands, in front of the arena camera, and where hero arms rest.
constexpr glm::vec3 CAGE_POSITION{0.0f, 0.0f, 6.0f};
constexpr glm::vec3 ARMS_REST_POSITION{0.35f, -0.45f, 0.8f};
// The cage's bars and plates: the bars stand just behind the arena's targets (0.4 units in
// front of the villain), the plates a little behind the villain so it is drawn over them.
constexpr int CAGE_BARS = 7;
constexpr float CAGE_HALF_WIDTH = 1.0f;
constexpr float CAGE_HALF_DEPTH = 0.35f;
constexpr float CAGE_FLOOR = -1.5f;
constexpr float CAGE_ROOF = 1.9f;
constexpr engine::Color CAGE_STEEL{0.62f, 0.64f, 0.70f, 1.0f};
// The arms' elbows and wrists relative to where they rest: from below the bottom corners of the
// view up to fists held low at its sides, above the arena's controls.
constexpr glm::vec3 RIGHT_ELBOW{0.25f, -0.33f, 0.05f};
constexpr glm::vec3 RIGHT_WRIST{-0.05f, 0.05f, 0.45f};
constexpr float ARM_THICKNESS = 0.1f;
constexpr float GLOVE_SIZE = 0.12f;
// A villain's map icon: its size and the radius a tap hits, metres of the map; how far it
// rocks each way while it shakes, degrees.
constexpr float HUNT_ICON_SIZE = 12.0f;
constexpr float HUNT_ICON_TAP_RADIUS = 6.0f;
constexpr float HUNT_ICON_ROCK_DEGREES = 14.0f;
// The villain's reactions in the arena: how far a hit tips it back (at its peak) and how far it
// falls over when caught, degrees.
constexpr float HIT_PEAK_SECONDS = 0.12f;
constexpr float HIT_TILT_DEGREES = 18.0f;
constexpr float LOSE_FALL_DEGREES = 80.0f;
// The cage hangs this far above the floor while the match runs and drops in this time.
constexpr float CAGE_LIFT = 0.6f;
constexpr float CAGE_DROP_SECONDS = 0.3f;
constexpr float CAGE_SWAY_SECONDS = 2.0f;

// The villain's body: three idle poses it changes between, the hit reaction, the escape
// (which tells the group to carry it out once played) and the defeat.
engine::Animator& BuildVillainBody(engine::GameObject& body, engine::Animator& group) {
    using engine::Ease;
    auto& animator = body.AddComponent<engine::Animator>();
    animator.AddState({.Name = "Idle1", .Length = 2.0f, .Loop = true});
    animator.AddState({.Name = "Idle2", .Length = 2.4f, .Loop = true});
    animator.AddState({.Name = "Idle3", .Length = 1.8f, .Loop = true});
    animator.AddState({.Name = "Hit", .Length = 0.8f, .Next = "Idle1"});
    animator.AddState({.Name = "Win", .Length = 1.2f});
    animator.AddState({.Name = "Lose", .Length = 1.5f});
    for (const char* state : {"Idle1", "Idle2", "Idle3", "Hit", "Win", "Lose"})
        animator.AddTransition(engine::Animator::ANY_STATE, state, state);
    constexpr glm::vec3 REST{0, 0, 0};
    constexpr glm::vec3 UPRIGHT{0, 0, 0};
    constexpr glm::vec3 FULL{1, 1, 1};
    // Idles: bobbing on its toes, swaying from side to side, breathing in and out.
    animator.AddPositionKeys(
        "Idle1", body,
        {{0, REST}, {1.0f, {0, 0.08f, 0}, Ease::IN_OUT}, {2.0f, REST, Ease::IN_OUT}});
    animator.AddRotationKeys("Idle1", body, {{0, UPRIGHT}});
    animator.AddScaleKeys("Idle1", body, {{0, FULL}});
    animator.AddPositionKeys("Idle2", body, {{0, REST}});
    animator.AddRotationKeys("Idle2", body,
                             {{0, UPRIGHT},
                              {0.6f, {0, 0, 5}, Ease::IN_OUT},
                              {1.8f, {0, 0, -5}, Ease::IN_OUT},
                              {2.4f, UPRIGHT, Ease::IN_OUT}});
    animator.AddScaleKeys("Idle2", body, {{0, FULL}});
    animator.AddPositionKeys("Idle3", body, {{0, REST}});
    animator.AddRotationKeys("Idle3", body, {{0, UPRIGHT}});
    animator.AddScaleKeys(
        "Idle3", body,
        {{0, FULL}, {0.9f, {1.04f, 1.03f, 1.04f}, Ease::IN_OUT}, {1.8f, FULL, Ease::IN_OUT}});
    // Hit: knocked back and doubled over, then it shakes it off.
    animator.AddPositionKeys(
        "Hit", body,
        {{0, REST}, {HIT_PEAK_SECONDS, {0, -0.05f, 0.35f}, Ease::OUT}, {0.8f, REST, Ease::IN_OUT}});
    animator.AddRotationKeys("Hit", body,
                             {{0, UPRIGHT},
                              {HIT_PEAK_SECONDS, {-HIT_TILT_DEGREES, 0, 6}, Ease::OUT},
                              {0.45f, {-6, 0, -4}, Ease::IN_OUT},
                              {0.8f, UPRIGHT, Ease::IN_OUT}});
    animator.AddScaleKeys("Hit", body,
                          {{0, FULL},
                           {HIT_PEAK_SECONDS, {1.08f, 0.9f, 1.08f}, Ease::OUT},
                           {0.8f, FULL, Ease::IN_OUT}});
    // Win: two hops of glee before it breaks out.
    animator.AddPositionKeys("Win", body,
                             {{0, REST},
                              {0.25f, {0, 0.45f, 0}, Ease::OUT},
                              {0.5f, REST, Ease::IN},
                              {0.75f, {0, 0.45f, 0}, Ease::OUT},
                              {1.0f, REST, Ease::IN}});
    animator.AddRotationKeys("Win", body,
                             {{0, UPRIGHT},
                              {0.25f, {0, 0, 8}, Ease::OUT},
                              {0.75f, {0, 0, -8}, Ease::IN_OUT},
                              {1.0f, UPRIGHT, Ease::IN}});
    animator.AddScaleKeys("Win", body, {{0, FULL}});
    // Lose: it sags and keels over onto the cage floor.
    animator.AddPositionKeys("Lose", body,
                             {{0, REST},
                              {0.4f, {0, -0.1f, 0}, Ease::OUT},
                              {1.2f, {0.25f, -0.75f, 0}, Ease::IN},
                              {1.5f, {0.3f, -0.7f, 0}, Ease::OUT}});
    animator.AddRotationKeys("Lose", body,
                             {{0, UPRIGHT},
                              {0.4f, {0, 0, 8}, Ease::OUT},
                              {1.2f, {0, 0, -LOSE_FALL_DEGREES}, Ease::IN},
                              {1.5f, {0, 0, -LOSE_FALL_DEGREES + 6}, Ease::OUT}});
    animator.AddScaleKeys(
        "Lose", body,
        {{0, FULL}, {0.4f, {1.05f, 0.9f, 1.05f}, Ease::OUT}, {1.5f, FULL, Ease::IN_OUT}});
    auto& escape = body.AddComponent<EnemyWinsAnimEvent>();
    escape.ParentAnimator = &group;
    animator.AddEvent("Win", 1.2f, escape, "EnemeyEscape");
    return animator;
}

// The cage's look around the villain: plates below and above, a row of bars in front of it and
// one behind, thicker posts at the corners.
void BuildCageBars(engine::GameObject& cage) {
    using Shape = engine::PrimitiveMesh;
    const float height = CAGE_ROOF - CAGE_FLOOR;
    const float middle = (CAGE_ROOF + CAGE_FLOOR) * 0.5f;
    const glm::vec3 plate{2 * CAGE_HALF_WIDTH + 0.2f, 0.2f, 2 * CAGE_HALF_DEPTH + 0.2f};
    AddShape(cage, "Floor", Shape::CUBE, {0, CAGE_FLOOR, 0.05f}, plate, Shade(CAGE_STEEL, 0.7f));
    AddShape(cage, "Roof", Shape::CUBE, {0, CAGE_ROOF, 0.05f}, plate, Shade(CAGE_STEEL, 0.7f));
    for (float z : {-CAGE_HALF_DEPTH, CAGE_HALF_DEPTH}) {
        const std::string row = z < 0 ? "Front" : "Back";
        for (int i = 0; i < CAGE_BARS; ++i) {
            const float x = -CAGE_HALF_WIDTH + 2 * CAGE_HALF_WIDTH * static_cast<float>(i) /
                                                   static_cast<float>(CAGE_BARS - 1);
            const bool post = i == 0 || i == CAGE_BARS - 1;
            const float thickness = post ? 0.12f : 0.06f;
            AddShape(cage, row + "Bar" + std::to_string(i + 1), Shape::CUBE, {x, middle, z},
                     {thickness, height, thickness}, CAGE_STEEL);
        }
    }
}

// The cage hovers raised and swaying a little while the match runs and drops onto the villain
// when it is caught; "Idle" lifts it again.
engine::Animator& BuildCage(engine::GameObject& cage) {
    using engine::Ease;
    auto& animator = cage.AddComponent<engine::Animator>();
    animator.AddState({.Name = "Idle", .Length = CAGE_SWAY_SECONDS, .Loop = true});
    animator.AddState({.Name = "Down", .Length = 1.0f});
    animator.AddTransition(engine::Animator::ANY_STATE, "Idle", "Idle");
    animator.AddTransition(engine::Animator::ANY_STATE, "Down", "Down");
    const glm::vec3 up{0, CAGE_LIFT, 0};
    animator.AddPositionKeys("Idle", cage,
                             {{0, up},
                              {CAGE_SWAY_SECONDS * 0.5f, up + glm::vec3(0, 0.06f, 0), Ease::IN_OUT},
                              {CAGE_SWAY_SECONDS, up, Ease::IN_OUT}});
    animator.AddRotationKeys("Idle", cage,
                             {{0, {0, 0, -1.5f}},
                              {CAGE_SWAY_SECONDS * 0.5f, {0, 0, 1.5f}, Ease::IN_OUT},
                              {CAGE_SWAY_SECONDS, {0, 0, -1.5f}, Ease::IN_OUT}});
    // A fall, a hard landing that rattles it and a small bounce.
    animator.AddPositionKeys("Down", cage,
                             {{0, up},
                              {CAGE_DROP_SECONDS, {}, Ease::IN},
                              {0.5f, {0, 0.08f, 0}, Ease::OUT},
                              {0.65f, {}, Ease::IN}});
    animator.AddRotationKeys("Down", cage,
                             {{0, {}},
                              {CAGE_DROP_SECONDS, {}},
                              {0.45f, {0, 0, 2.5f}, Ease::OUT},
                              {0.6f, {0, 0, -1.5f}, Ease::IN_OUT},
                              {0.8f, {}, Ease::IN_OUT}});
    return animator;
}

void BuildVillainInCage(engine::GameObject& parent, Character& character,
                        CharacterArrestedController& arrested) {
    engine::GameObject& root = parent.AddChild("Cage_" + character.ID);
    root.GetTransform().SetLocalPosition(CAGE_POSITION);
    auto& item = root.AddComponent<CharacterScreenItem>();
    item.Character = &character;
    arrested.CharactersArrested.emplace_back(&item);

    auto& group = root.AddComponent<engine::Animator>();
    group.AddState({.Name = "Idle", .Length = 1.0f, .Loop = true});
    group.AddState({.Name = "Win", .Length = 1.5f});
    group.AddTransition(engine::Animator::ANY_STATE, "Idle", "Idle");
    group.AddTransition(engine::Animator::ANY_STATE, "Win", "Win");
    // The escape: villain and cage spring up and away into the distance.
    group.AddPositionKeys("Idle", root, {{0, CAGE_POSITION}});
    group.AddScaleKeys("Idle", root, {{0, {1, 1, 1}}});
    group.AddPositionKeys("Win", root,
                          {{0, CAGE_POSITION},
                           {0.3f, CAGE_POSITION + glm::vec3(0, -0.2f, 0), engine::Ease::OUT},
                           {1.5f, CAGE_POSITION + glm::vec3(2.5f, 4.0f, 8.0f), engine::Ease::IN}});
    group.AddScaleKeys("Win", root, {{0, {1, 1, 1}}, {1.5f, {0.4f, 0.4f, 0.4f}, engine::Ease::IN}});

    auto& driver = root.AddComponent<CharacterAnimator>();
    driver.ParentAnimatorController = &group;
    engine::GameObject& body = root.AddChild("Body");
    BuildFigure(body, character.ID);
    driver.AnimatorController = &BuildVillainBody(body, group);
    engine::GameObject& cage = root.AddChild("Cage");
    BuildCageBars(cage);
    driver.CageAnimatorController = &BuildCage(cage);
    driver.Idles = {"Idle1", "Idle2", "Idle3"};
    root.SetActive(false);
}

// Two sleeved forearms in the hero's colour with dark gloves, reaching in from the bottom corners
// of the view (the rest place is right of the line of sight; the left arm mirrors the right one
// across it).
void BuildArmsLook(engine::GameObject& arms, const engine::Color& colour) {
    for (float side : {1.0f, -1.0f}) {
        const std::string which = side > 0 ? "Right" : "Left";
        auto mirrored = [side](glm::vec3 p) {
            if (side < 0) p.x = -2 * ARMS_REST_POSITION.x - p.x;
            return p;
        };
        const glm::vec3 elbow = mirrored(RIGHT_ELBOW);
        const glm::vec3 wrist = mirrored(RIGHT_WRIST);
        AddBoxBetween(arms, which + "Forearm", elbow, wrist, ARM_THICKNESS, colour);
        // A little past the wrist, so that the sleeve is drawn over its near side.
        const glm::vec3 hand = wrist + glm::normalize(wrist - elbow) * 0.04f;
        AddShape(arms, which + "Glove", engine::PrimitiveMesh::SPHERE, hand, glm::vec3(GLOVE_SIZE),
                 DARK_RIM);
    }
}

void BuildHeroArms(engine::GameObject& parent, Character& character,
                   CharacterArmsController& arms) {
    engine::GameObject& root = parent.AddChild("Arms_" + character.ID);
    root.GetTransform().SetLocalPosition(ARMS_REST_POSITION);
    auto& item = root.AddComponent<CharacterScreenItem>();
    item.Character = &character;
    arms.CharacterArms.emplace_back(&item);

    // The shooting reads "Attack" and "Hide" (the arms drop at the end of a match).
    auto& animator = root.AddComponent<engine::Animator>();
    animator.AddState({.Name = "Idle", .Length = 1.0f, .Loop = true});
    animator.AddState({.Name = "Attack", .Length = 0.6f, .Next = "Idle"});
    animator.AddState({.Name = "Hidden", .Length = 0.4f});
    animator.AddTransition(engine::Animator::ANY_STATE, "Attack", "Attack");
    animator.AddTransition(engine::Animator::ANY_STATE, "Hide", "Hidden");
    // The shooting places the root; the arms move inside it: a slow sway at rest, a throw that
    // snaps forward and recoils, a drop out of view.
    using engine::Ease;
    engine::GameObject& look = root.AddChild("ArmsMotion");
    BuildArmsLook(look, CharacterColour(character.ID));
    animator.AddPositionKeys(
        "Idle", look, {{0, {}}, {0.5f, {0, 0.015f, 0}, Ease::IN_OUT}, {1.0f, {}, Ease::IN_OUT}});
    animator.AddRotationKeys("Idle", look, {{0, {}}});
    animator.AddPositionKeys("Attack", look,
                             {{0, {}},
                              {0.12f, {0, -0.04f, -0.08f}, Ease::OUT},
                              {0.25f, {0, 0.05f, 0.12f}, Ease::IN},
                              {0.6f, {}, Ease::OUT}});
    animator.AddRotationKeys("Attack", look,
                             {{0, {}},
                              {0.12f, {10, 0, 0}, Ease::OUT},
                              {0.25f, {-14, 0, 0}, Ease::IN},
                              {0.6f, {}, Ease::OUT}});
    animator.AddPositionKeys("Hidden", look, {{0, {}}, {0.4f, {0, -0.5f, 0}, Ease::IN}});
    root.SetActive(false);
}

CharacterScreenItem& BuildHuntIcon(engine::GameObject& parent, Character& character,
                                   const RosterEntry& entry) {
    engine::GameObject& icon = parent.AddChild("Villain_" + character.ID);
    icon.Tag = "HeroToCapture";
    auto& item = icon.AddComponent<CharacterScreenItem>();
    item.Character = &character;
    icon.GetTransform().SetLocalScale({HUNT_ICON_SIZE, HUNT_ICON_SIZE, 1});
    // The collider scales with its object.
    icon.AddComponent<engine::CircleCollider2D>().Radius = HUNT_ICON_TAP_RADIUS / HUNT_ICON_SIZE;
    auto& picture = icon.AddComponent<engine::SpriteRenderer>();
    picture.SetSprite(engine::Resources::Load<engine::Sprite>(
        std::string("Sprites/1x/HuntIcons/mapicon_") + entry.ID));
    // Shaking while the villain is free, broken once it has escaped the map.
    auto& animator = icon.AddComponent<engine::Animator>();
    animator.AddState({.Name = "Still"});
    animator.AddState({.Name = "Shake", .Length = 0.6f, .Next = "Still"});
    animator.AddState({.Name = "Broken"});
    animator.AddTransition(engine::Animator::ANY_STATE, "Shake", "Shake");
    animator.AddTransition(engine::Animator::ANY_STATE, "Broken", "Broken");
    // A shake rocks the icon twice each way with a little jump; a broken icon lies greyed on
    // its side. The hunt places the icon; the animator turns, sizes and tints it.
    using engine::Ease;
    const glm::vec3 size{HUNT_ICON_SIZE, HUNT_ICON_SIZE, 1};
    const glm::vec3 bigger{HUNT_ICON_SIZE * 1.15f, HUNT_ICON_SIZE * 1.15f, 1};
    constexpr float ROCK = HUNT_ICON_ROCK_DEGREES;
    constexpr engine::Color BRIGHT{1, 1, 1, 1};
    constexpr engine::Color GREYED{0.55f, 0.55f, 0.55f, 1};
    animator.AddRotationKeys("Still", icon, {{0, {}}});
    animator.AddScaleKeys("Still", icon, {{0, size}});
    animator.AddColorKeys("Still", icon, {{0, BRIGHT}});
    animator.AddRotationKeys("Shake", icon,
                             {{0, {}},
                              {0.1f, {0, 0, ROCK}, Ease::OUT},
                              {0.25f, {0, 0, -ROCK}, Ease::IN_OUT},
                              {0.4f, {0, 0, ROCK * 0.6f}, Ease::IN_OUT},
                              {0.52f, {0, 0, -ROCK * 0.3f}, Ease::IN_OUT},
                              {0.6f, {}, Ease::IN}});
    animator.AddScaleKeys("Shake", icon,
                          {{0, size}, {0.15f, bigger, Ease::OUT}, {0.6f, size, Ease::IN_OUT}});
    animator.AddColorKeys("Shake", icon, {{0, BRIGHT}});
    animator.AddRotationKeys("Broken", icon, {{0, {0, 0, 90}}});
    animator.AddScaleKeys("Broken", icon, {{0, size}});
    animator.AddColorKeys("Broken", icon, {{0, GREYED}});
    // Each shake asks for the next one as it ends, so a free villain keeps shaking.
    auto& marker = icon.AddComponent<ElementToHuntIcon>();
    animator.AddEvent("Shake", animator.StateLength("Shake"), marker, "Shake");
    character.ElementToHunt = &icon;

    engine::GameObject& rattles = icon.AddChild("Rattles");
    auto& manager = rattles.AddComponent<RattleSoundManager>();
    for (int i = 1; i <= RattleSoundManager::RATTLE_CHOICES; ++i) {
        auto& source = rattles.AddComponent<engine::AudioSource>();
        source.SetClip({"rattle_" + std::to_string(i), 0.35f + 0.03f * static_cast<float>(i)});
        manager.RattleSounds.emplace_back(&source);
    }
    return item;
}

}  // namespace

std::span<const RosterEntry> Roster() { return ROSTER; }

std::string PortraitPath(const RosterEntry& entry) {
    return std::string("Sprites/1x/Portraits/portrait_") + entry.ID;
}

void BuildRoster(engine::GameObject& controllerRoot) {
    engine::GameObject& characters = controllerRoot.AddChild("Characters");
    engine::GameObject& icons = controllerRoot.AddChild("HuntIcons");
    auto& huntIcons = icons.AddComponent<ElementsToHuntController>();
    engine::GameObject& arrestedRoot = controllerRoot.AddChild("CharacterArrestedController");
    auto& arrested = arrestedRoot.AddComponent<CharacterArrestedController>();
    engine::GameObject& armsRoot = controllerRoot.AddChild("CharacterArmsController");
    auto& arms = armsRoot.AddComponent<CharacterArmsController>();

    for (const RosterEntry& entry : ROSTER) {
        auto& character = characters.AddChild(entry.ID).AddComponent<Character>();
        character.ID = entry.ID;
        character.Name = entry.Name;
        character.Type = entry.Type;
        character.HeroGenre = entry.HeroGenre;
        character.SpriteRounded = engine::Resources::Load<engine::Sprite>(PortraitPath(entry));
        if (entry.Type == Type::Villain) {
            huntIcons.ElementsToHunt.emplace_back(&BuildHuntIcon(icons, character, entry));
            BuildVillainInCage(arrestedRoot, character, arrested);
        } else {
            BuildHeroArms(armsRoot, character, arms);
        }
    }
}

}  // namespace game
