// A scene mode that can leave its 3D view for augmented reality: the capture arena and the
// photo mode implement it, and the safety warning starts the switch once the player agreed.
// A plain interface, so the modes' controllers keep their own controller base.
#pragma once

#include "engine/core/Task.h"

namespace game {

class ArViewSwitch {
public:
    // Which mode the switch belongs to; the warning starts only the one that asked for it.
    enum class Mode { CAPTURE, TAKE_PICTURE };

    virtual ~ArViewSwitch() = default;
    virtual Mode SwitchMode() const = 0;
    // The switch to the other view, as a frame task the caller owns.
    virtual engine::Task ChangeScene() = 0;
};

}  // namespace game
