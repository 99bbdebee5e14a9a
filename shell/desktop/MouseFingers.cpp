/*
 * Turns one mouse drag into one or two touches fed to the game's input. Press fixes the drag's
 * mode and its offset from the centre; Move and Release work out the fingers anew from these and
 * the current mouse position. The touching flag pairs the calls: a move, an up or a cancel is fed
 * only after a down.
 */
#include "shell/desktop/MouseFingers.h"

#include <algorithm>

namespace shell {

namespace {

// A direction for an offset from the centre; a press on the centre itself points right.
glm::vec2 Direction(glm::vec2 offset) {
    const float length = glm::length(offset);
    return length > 0 ? offset / length : glm::vec2(1.0f, 0.0f);
}

}  // namespace

FingerMode FingerModeFor(bool ctrl, bool shift) {
    if (ctrl && shift) return FingerMode::FREE;
    if (ctrl) return FingerMode::PINCH;
    if (shift) return FingerMode::TWIST;
    return FingerMode::ONE;
}

MouseFingers::MouseFingers(engine::Input& input, const ScreenMapping& mapping)
    : input(input), mapping(mapping) {}

MouseFingers::Pair MouseFingers::Fingers(glm::vec2 mouse) const {
    const glm::vec2 centre = mapping.ScreenCentre();
    const glm::vec2 offset = mouse - centre;
    const float minRadius = MIN_SPREAD / 2;
    glm::vec2 direction = Direction(offset);
    float radius = glm::length(offset);
    switch (mode) {
        case FingerMode::ONE:
            return {mouse, mouse};
        case FingerMode::PINCH:
            direction = Direction(pressOffset);
            break;
        case FingerMode::TWIST:
            radius = glm::length(pressOffset);
            // On the exact centre the mouse gives no angle, so the press's angle stands in;
            // otherwise the fingers would jump to the right.
            if (glm::length(offset) == 0) direction = Direction(pressOffset);
            break;
        case FingerMode::FREE:
            break;
    }
    radius = std::max(radius, minRadius);
    // On a 400 by 800 screen, a mouse 30 right of the centre in FREE mode gets radius 60: fingers
    // at (260, 400) and (140, 400). Each is clamped by itself.
    return {mapping.Clamp(centre + direction * radius), mapping.Clamp(centre - direction * radius)};
}

void MouseFingers::Press(int x, int y, FingerMode pressMode) {
    if (touching) return;
    std::optional<glm::vec2> at = mapping.ToScreen(x, y);
    if (!at) return;
    touching = true;
    mode = pressMode;
    // Set with mode before Fingers is called, which reads both.
    pressOffset = *at - mapping.ScreenCentre();
    const Pair fingers = Fingers(*at);
    input.FeedTouchDown(FIRST, fingers.First);
    if (mode != FingerMode::ONE) input.FeedTouchDown(SECOND, fingers.Second);
}

void MouseFingers::Move(int x, int y) {
    if (!touching) return;
    const Pair fingers = Fingers(mapping.ToScreenClamped(x, y));
    input.FeedTouchMove(FIRST, fingers.First);
    if (mode != FingerMode::ONE) input.FeedTouchMove(SECOND, fingers.Second);
}

void MouseFingers::Release(int x, int y) {
    if (!touching) return;
    // The mode stays as pressed, so the second finger is still lifted below.
    touching = false;
    const Pair fingers = Fingers(mapping.ToScreenClamped(x, y));
    input.FeedTouchUp(FIRST, fingers.First);
    if (mode != FingerMode::ONE) input.FeedTouchUp(SECOND, fingers.Second);
}

void MouseFingers::Cancel() {
    if (!touching) return;
    touching = false;
    input.FeedTouchCancel(FIRST);
    if (mode != FingerMode::ONE) input.FeedTouchCancel(SECOND);
}

}  // namespace shell
