#include "content/Roster.h"

#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AudioSource.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Resources.h"
#include "engine/render/SpriteRenderer.h"
#include "game/app/CharacterScreenItem.h"
#include "game/capture/CharacterAnimator.h"
#include "game/capture/CharacterArmsController.h"
#include "game/capture/CharacterArrestedController.h"
#include "game/capture/EnemyWinsAnimEvent.h"
#include "game/capture/RattleSoundManager.h"
#include "game/hunt/ElementToHuntIcon.h"
#include "game/hunt/ElementsToHuntController.h"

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
// A villain's map icon: its size and the radius a tap hits, metres of the map; how far it
// rocks each way while it shakes, degrees.
constexpr float HUNT_ICON_SIZE = 12.0f;
constexpr float HUNT_ICON_TAP_RADIUS = 6.0f;
constexpr float HUNT_ICON_ROCK_DEGREES = 14.0f;

// The villain's body: three idle poses it changes between, the hit reaction, the escape
// (which tells the group to carry it out once played) and the defeat.
engine::Animator& BuildVillainBody(engine::GameObject& body, engine::Animator& group) {
    auto& animator = body.AddComponent<engine::Animator>();
    animator.AddState({.Name = "Idle1", .Length = 2.0f, .Loop = true});
    animator.AddState({.Name = "Idle2", .Length = 2.4f, .Loop = true});
    animator.AddState({.Name = "Idle3", .Length = 1.8f, .Loop = true});
    animator.AddState({.Name = "Hit", .Length = 0.8f, .Next = "Idle1"});
    animator.AddState({.Name = "Win", .Length = 1.2f});
    animator.AddState({.Name = "Lose", .Length = 1.5f});
    for (const char* state : {"Idle1", "Idle2", "Idle3", "Hit", "Win", "Lose"})
        animator.AddTransition(engine::Animator::ANY_STATE, state, state);
    auto& escape = body.AddComponent<EnemyWinsAnimEvent>();
    escape.ParentAnimator = &group;
    animator.AddEvent("Win", 1.2f, escape, "EnemeyEscape");
    return animator;
}

engine::Animator& BuildCage(engine::GameObject& cage) {
    auto& animator = cage.AddComponent<engine::Animator>();
    animator.AddState({.Name = "Idle", .Length = 1.0f, .Loop = true});
    animator.AddState({.Name = "Down", .Length = 1.0f});
    animator.AddTransition(engine::Animator::ANY_STATE, "Idle", "Idle");
    animator.AddTransition(engine::Animator::ANY_STATE, "Down", "Down");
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

    auto& driver = root.AddComponent<CharacterAnimator>();
    driver.ParentAnimatorController = &group;
    driver.AnimatorController = &BuildVillainBody(root.AddChild("Body"), group);
    driver.CageAnimatorController = &BuildCage(root.AddChild("Cage"));
    driver.Idles = {"Idle1", "Idle2", "Idle3"};
    root.SetActive(false);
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
    // A shake rocks the icon twice each way; a broken icon lies greyed on its side.
    engine::Ref<engine::GameObject> shaken(icon);
    engine::Ref<engine::SpriteRenderer> greyed(picture);
    animator.AddCurve("Shake", 0, 1, [shaken, greyed](float t) {
        if (!shaken || !greyed) return;
        const float degrees = HUNT_ICON_ROCK_DEGREES * std::sin(t * 4 * std::numbers::pi_v<float>);
        shaken->GetTransform().SetLocalEulerAngles({0, 0, degrees});
        greyed->SetColor({1, 1, 1, 1});
    });
    animator.AddCurve("Broken", 1, 1, [shaken, greyed](float) {
        if (shaken) shaken->GetTransform().SetLocalEulerAngles({0, 0, 90});
        if (greyed) greyed->SetColor({0.55f, 0.55f, 0.55f, 1});
    });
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
