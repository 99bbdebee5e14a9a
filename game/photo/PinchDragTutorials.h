// The hint panel that explains pinch and drag in photo mode: it opens by itself once per run
// in screen mode and once in AR, and its help button opens it again at any time.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/common/IController.h"

namespace game {

class PinchDragTutorials : public IController<PinchDragTutorials> {
public:
    // Whether the hint opened by itself in this run, in screen mode and in AR; never stored.
    static inline bool HasAlreadyShowedBefore = false;
    static inline bool HasAlreadyShowedBeforeIsAR = false;

    // Editor-set values.
    engine::Ref<engine::GameObject> Panel;   // the hint panel
    engine::Ref<engine::GameObject> Button;  // opens the hint again
    std::vector<engine::RequiredReference> RequiredReferences() const override {
        return {{"Panel", Panel}, {"Button", Button}};
    }

    void Start() override;
    // Opens the panel; unless forced, only when it has not opened by itself in this run for
    // the photo mode's variant (AR or not).
    void Show(bool force);
    // Closes the panel and offers the help button.
    void Hide();

    // Forgets the run's flags (a new run of the game).
    static void ResetRun();
};

}  // namespace game
