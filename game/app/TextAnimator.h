// The loading indicator's row of dots: ".", "..", "..." over and over, each dot with a beep a
// little higher than the one before. The game controller runs it while the screen is dark.
#pragma once

#include "engine/anim/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/ui/Text.h"

namespace game {

class TextAnimator : public engine::Behaviour {
public:
    static constexpr int MAX_POINTS = 3;
    static constexpr float START_PITCH = 0.25f;
    static constexpr float PITCH_STEP = 0.35f;
    // Seconds between the first steps, and after the last one before starting over.
    static constexpr float STEP_SECONDS = 0.15f;
    static constexpr float FULL_ROW_SECONDS = 0.5f;

    // Editor-set values.
    engine::Ref<engine::Text> Text;
    engine::Ref<engine::AudioSource> AudioSource;
    std::vector<engine::RequiredReference> RequiredReferences() const override {
        return {{"Text", Text}};
    }

    // Starts a row of dots from one dot (a second start runs a second row alongside).
    void StartAnimateText();
    // Ends every running row at its next step.
    void StopAnimateText();
    bool IsAnimating() const { return animateText; }

private:
    engine::Task AnimateDots();

    int numberOfPoints = 1;
    bool animateText = false;
};

}  // namespace game
