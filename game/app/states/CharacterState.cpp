/*
 * Entering the hero choice first settles which hero is stored, then lets the choice controller
 * load its characters, and shows the screen last. The stored ID is replaced only when it matches
 * no hero found in the scene and a default hero exists.
 */
#include "game/app/states/CharacterState.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/app/CharacterScreenController.h"
#include "game/common/Character.h"
#include "game/common/StoredKeys.h"

namespace game {

namespace {

std::string Lowered(std::string text) {
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
    // plain char can hold for non-ASCII letters. "Ravok" becomes "ravok".
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

Character* CharacterState::DefaultHero() {
    for (Character* character : engine::FindObjectsOfType<Character>())
        if (character->Type == Character::CharacterType::Hero &&
            Lowered(character->Name) == DEFAULT_HERO_NAME)
            return character;
    return nullptr;
}

engine::Task CharacterState::Enter(GameStateEnum) {
    engine::Debug::Log("Enter CharacterState");
    // A player who has a hero keeps it and finds it shown; without one, the choice starts
    // from the default hero until the player confirms another one.
    const std::string stored = StoredKeys::CHOOSEN_CHARACTER.Read();
    const bool hasHero = std::ranges::any_of(
        engine::FindObjectsOfType<Character>(), [&](const Character* character) {
            // The type is compared too, so a stored ID that belongs to a character of another type
            // counts as having no hero.
            return character->Type == Character::CharacterType::Hero && character->ID == stored;
        });
    if (!hasHero) {
        if (Character* hero = DefaultHero())
            StoredKeys::CHOOSEN_CHARACTER.Write(hero->ID);
        else
            engine::Debug::LogError(
                "[CharacterState] No hero named \"Ravok\" to preset; the stored "
                "choice is kept.");
    }
    if (CharacterScreenController* choice = CharacterScreenController::Instance.Get())
        choice->LoadCharacters();
    ShowScreen();
    co_await engine::NextFrame{};
}

}  // namespace game
