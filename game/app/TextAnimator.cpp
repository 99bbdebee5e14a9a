/*
 * Redraws the row from a dot counter until the flag is cleared or the component is gone, both
 * tested after each wait.
 */
#include "game/app/TextAnimator.h"

#include <string>

namespace game {

void TextAnimator::StartAnimateText() {
    numberOfPoints = 1;
    animateText = true;
    StartTask(AnimateDots());
}

void TextAnimator::StopAnimateText() { animateText = false; }

engine::Task TextAnimator::AnimateDots() {
    engine::Ref<TextAnimator> self(this);
    while (self && animateText) {
        std::string dots;
        // The pitch starts afresh for every row, so three dots use 0.6, 0.95 and 1.3.
        float pitch = START_PITCH;
        for (int i = 0; i < numberOfPoints; ++i) {
            dots += '.';
            pitch += PITCH_STEP;
            if (AudioSource) {
                AudioSource->SetPitch(pitch);
                AudioSource->Play();
            }
        }
        if (Text) Text->SetText(dots);
        // One full cycle waits 0.15, 0.15 and 0.5 seconds, 0.8 in all.
        if (numberOfPoints == MAX_POINTS) {
            numberOfPoints = 1;
            co_await engine::WaitSeconds{FULL_ROW_SECONDS};
        } else {
            ++numberOfPoints;
            co_await engine::WaitSeconds{STEP_SECONDS};
        }
    }
}

}  // namespace game
