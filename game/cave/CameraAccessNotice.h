// The cave's word to a player whose camera the game cannot have: while the AR camera is
// refused or missing, a panel says so in the player's words and offers to try again, instead
// of a cave that waits for pictures it can never see. It goes as soon as the camera's picture
// comes.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

namespace game {

class CameraAccessNotice : public engine::Behaviour {
public:
    // Editor-set: the panel, its message and what it says when the player refused the camera
    // and when there is none (or it failed).
    engine::Ref<engine::GameObject> Panel;
    engine::Ref<engine::Text> Message;
    std::string RefusedText;
    std::string MissingText;

    // Shows the panel, with the message for the case, while the camera cannot be had.
    void Update() override;
    // The panel's button: asks the platform for the camera again.
    void TryAgain();
};

}  // namespace game
