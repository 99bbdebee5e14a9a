// What the frame loop turns into the frame's input at its first step: whatever the shells fed
// since the previous frame. The engine holds one and knows it only by this name; the input
// floor (engine/input/Input.h) is the one there is.
#pragma once

namespace engine {

class FrameInput {
public:
    virtual ~FrameInput() = default;
    // Turns what was fed into this frame's snapshot.
    virtual void BeginFrame() = 0;
};

}  // namespace engine
