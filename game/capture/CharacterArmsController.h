// The heroes' arms in the arena: one object per hero, kept in the persistent tree. The shown
// arms ride on the main camera; hidden, they go back to their rest place below this object.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "game/common/Character.h"
#include "game/common/CharacterScreenItem.h"
#include "game/common/IController.h"

namespace game {

class CharacterArmsController : public IController<CharacterArmsController> {
public:
    // Tag of the camera the shown arms are attached to.
    static constexpr const char* MAIN_CAMERA_TAG = "MainCamera";
    // Where the arms sit in AR, relative to their rest position: higher and nearer.
    static constexpr glm::vec3 AR_OFFSET{0.0f, 1.0f, -1.0f};

    // Editor-set value: one item per hero, on the object of its arms.
    std::vector<engine::Ref<CharacterScreenItem>> CharacterArms;

    // Shows or hides the arms of the hero with that ID and hides every other hero's. Shown,
    // they move below the main camera (keeping their place; in AR raised by AR_OFFSET); hidden,
    // they return below this object to the pose they had when last shown.
    void ShowOrHideByID(const std::string& ID, bool show, bool isAR);
    // Hides every hero's arms where they are.
    void HideAll();
    // The registered character with that ID, or nullptr.
    Character* GetCharacter(const std::string& ID) const;

private:
    glm::vec3 lastPosition{0.0f};
    glm::vec3 lastEulerAngles{0.0f};
};

}  // namespace game
