// One hero or villain of the game: its identity, its pictures and, kept in the settings
// store so that it lasts from run to run, whether the player has captured it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "game/common/StoredKeys.h"

namespace game {

class Character : public engine::Behaviour {
public:
    // Grammatical gender, for the wording of capture messages.
    enum class Genre : int32_t { F = 0, M = 1 };
    enum class CharacterType : int32_t { Hero = 0, Villain = 1 };

    // The captured flag lives under this text followed directly by the character's ID.
    static constexpr const char* CAPTURE_PREFIX = StoredKeys::CAPTURE_PREFIX;

    // Editor-set values.
    std::string ID;    // unique key: settings keys and every look-up use it
    std::string Name;  // as the player reads it
    Genre HeroGenre = Genre::F;
    CharacterType Type = CharacterType::Hero;
    engine::Ref<engine::GameObject> ElementToHunt;  // the marker on the hunt map, if any
    std::shared_ptr<engine::Sprite> SpriteRounded;  // round portrait

    // Hides the hunt marker until the hunt places it.
    void Start() override;

    // Stores "1" (captured) or the empty text under the character's key.
    void SetAsCapture(bool capture);
    // True when anything is stored under the character's key.
    bool IsCaptured() const;
    // The settings key of the captured flag.
    std::string CaptureKey() const { return std::string(CAPTURE_PREFIX) + ID; }
};

}  // namespace game
