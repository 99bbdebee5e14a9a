// Input of one frame: what the shells and tests fed since the previous frame becomes the
// frame's snapshot at the frame's first step. The back key of a phone is ESCAPE.
#pragma once

#include <set>
#include <vector>

namespace engine {

enum class KeyCode {
    ESCAPE,
    RETURN,
    SPACE,
    UP_ARROW,
    DOWN_ARROW,
    LEFT_ARROW,
    RIGHT_ARROW,
    ALPHA0,
    ALPHA1,
    ALPHA2,
    ALPHA3,
    ALPHA4,
    ALPHA5,
    ALPHA6,
    ALPHA7,
    ALPHA8,
    ALPHA9,
};

class Input {
public:
    // Shell side: a key went down or up since the last frame.
    void FeedKeyDown(KeyCode key);
    void FeedKeyUp(KeyCode key);
    // Frame side: turns what was fed into this frame's snapshot.
    void BeginFrame();

    // True while the key is held.
    static bool GetKey(KeyCode key);
    // True in the frame the key went down.
    static bool GetKeyDown(KeyCode key);
    // True in the frame the key was released.
    static bool GetKeyUp(KeyCode key);

private:
    static Input& Current();
    struct KeyEvent {
        KeyCode key;
        bool down;
    };
    std::vector<KeyEvent> fed;
    std::set<KeyCode> held;
    std::set<KeyCode> downThisFrame;
    std::set<KeyCode> upThisFrame;
};

}  // namespace engine
