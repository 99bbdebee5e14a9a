/*
 * Walks the engine's objects and gathers label and placeholder texts that no permitted source
 * accounts for. One shared check drops the permitted texts and records the rest with their object
 * paths, so an empty result means nothing stray was found.
 */
#include "support/PlayerTextChecks.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "content/Roster.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/common/PlayerTexts.h"
#include "game/server/TextCase.h"
#include "support/GameWorld.h"

namespace testing_support {

namespace {

bool HasLetter(std::string_view text) {
    // Bytes of UTF-8 beyond ASCII are letters of Portuguese here.
    return std::ranges::any_of(text, [](char c) {
        // The cast matters: isalpha is undefined for negative values, which UTF-8 bytes become
        // where char is signed.
        return std::isalpha(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) >= 0x80;
    });
}

// The whole text must match, so a name inside a longer sentence does not excuse it.
bool IsName(std::string_view text) {
    return std::ranges::any_of(game::Roster(), [&](const game::RosterEntry& entry) {
        return text == entry.Name || text == game::ToUpperText(entry.Name);
    });
}

}  // namespace

std::vector<std::string> TextsOutsideTheTable(const engine::Engine& engine, bool shownOnly,
                                              const std::vector<std::string>& serverTexts) {
    std::vector<std::string> outside;
    auto check = [&](const engine::GameObject& object, const std::string& text) {
        if (text.empty() || !HasLetter(text) || game::IsPlayerText(text) || IsName(text) ||
            std::ranges::find(serverTexts, text) != serverTexts.end())
            return;
        outside.push_back(ObjectPath(object) + ": " + text);
    };
    engine.ForEachObject(!shownOnly, [&](engine::GameObject& object) {
        if (const auto* label = object.GetComponent<engine::Text>();
            label && (!shownOnly || label->IsActiveAndEnabled()))
            check(object, label->GetText());
        // A placeholder counts only while its field is empty; typed text is the player's own and
        // is not checked.
        if (const auto* field = object.GetComponent<engine::InputField>();
            field && (!shownOnly || field->IsActiveAndEnabled()) && field->GetText().empty())
            check(object, field->Placeholder());
        return true;
    });
    return outside;
}

}  // namespace testing_support
