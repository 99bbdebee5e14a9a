/*
 * Moves a hero's arms between two parents, the main camera while shown and this object while
 * hidden. A show saves the pose and a hide puts it back. All heroes share the one saved pose, so a
 * show has to be followed by its hide before the next show.
 */
#include "game/capture/CharacterArmsController.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/common/GameFlow.h"

namespace game {

void CharacterArmsController::ShowOrHideByID(const std::string& ID, bool show, bool isAR) {
    for (const auto& entry : CharacterArms) {
        CharacterScreenItem* item = entry.Get();
        if (!item) continue;
        engine::GameObject& arms = item->Owner();
        if (!item->Character || item->Character->ID != ID) {
            arms.SetActive(false);
            continue;
        }
        engine::Transform& transform = arms.GetTransform();
        arms.SetActive(show);
        if (show) {
            // Saved before the arms change parent or take the AR offset, so that hiding restores
            // the rest pose.
            lastPosition = transform.Position();
            lastEulerAngles = transform.EulerAngles();
            if (engine::GameObject* camera = engine::Engine::Current().FindWithTag(MAIN_CAMERA_TAG))
                transform.SetParent(&camera->GetTransform(), true);
            else
                engine::Debug::LogError(
                    "[CharacterArms] No camera tagged \"MainCamera\" to carry the "
                    "arms of '" +
                    ID + "'; they stay where they are.");
        } else {
            transform.SetParent(&GetTransform(), true);
        }
        // Counted from the saved position, not the current one: a rest at (0, 2, 5) gives (0, 3,
        // 4).
        if (isAR) transform.SetPosition(lastPosition + AR_OFFSET);
        if (!show) {
            transform.SetPosition(lastPosition);
            transform.SetEulerAngles(lastEulerAngles);
        }
    }
}

void CharacterArmsController::HideAll() {
    for (const auto& entry : CharacterArms)
        if (CharacterScreenItem* item = entry.Get()) item->Owner().SetActive(false);
}

Character* CharacterArmsController::GetCharacter(const std::string& ID) const {
    GameFlow* flow = GameFlow::Live();
    return flow ? flow->GetCharacter(ID) : nullptr;
}

}  // namespace game
