// Input of one frame: what the shells and tests fed since the previous frame becomes the
// frame's snapshot at the frame's first step. The back key of a phone is ESCAPE. Fingers are
// touches; the primary pointer follows the first finger down, or the mouse where there is one.
// Screen positions are pixels with the origin at the bottom-left corner.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <glm/glm.hpp>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/FrameInput.h"

namespace engine {

class Engine;

enum class KeyCode {
    ESCAPE,
    RETURN,
    SPACE,
    BACKSPACE,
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

enum class TouchPhase { BEGAN, MOVED, STATIONARY, ENDED, CANCELED };

// One finger in one frame.
struct Touch {
    int FingerId = 0;
    TouchPhase Phase = TouchPhase::BEGAN;
    glm::vec2 Position{0.0f};
    // Movement since the previous frame (zero in the frame it began).
    glm::vec2 DeltaPosition{0.0f};
    // 1 for a fresh tap, 2 and more for quick taps at about the same place.
    int TapCount = 1;
};

class Input : public FrameInput {
public:
    // Taps counted together when one begins within this many (unscaled) seconds of the end of
    // the previous one, closer than MULTI_TAP_PIXELS to it.
    static constexpr double MULTI_TAP_SECONDS = 0.3;
    static constexpr float MULTI_TAP_PIXELS = 40.0f;
    // Mouse buttons 0 (primary), 1 (secondary) and 2 (middle).
    static constexpr int MOUSE_BUTTONS = 3;

    // Shell side: a key went down or up since the last frame.
    void FeedKeyDown(KeyCode key);
    void FeedKeyUp(KeyCode key);
    // Shell side: text typed since the last frame (UTF-8), for the focused input field.
    void FeedText(std::string_view utf8);
    // Shell side, fingers: a finger touched, moved, lifted or was taken away by the system.
    // Each frame shows at most one beginning and one end per finger: a down and an up fed
    // between two frames give BEGAN in one frame and ENDED in the next, so no tap is lost.
    void FeedTouchDown(int fingerId, glm::vec2 position);
    void FeedTouchMove(int fingerId, glm::vec2 position);
    void FeedTouchUp(int fingerId, glm::vec2 position);
    void FeedTouchCancel(int fingerId);
    // Shell side, mouse: the pointer moved, or a button went down or up at a position.
    void FeedPointerMove(glm::vec2 position);
    void FeedPointerDown(glm::vec2 position, int button = 0);
    void FeedPointerUp(glm::vec2 position, int button = 0);
    // Frame side: turns what was fed into this frame's snapshot.
    void BeginFrame() override;

    // The input of that engine, attached to it on first use.
    static Input& Of(Engine& engine);

    // True while the key is held.
    static bool GetKey(KeyCode key);
    // True in the frame the key went down.
    static bool GetKeyDown(KeyCode key);
    // True in the frame the key was released.
    static bool GetKeyUp(KeyCode key);
    // The text typed since the previous frame (UTF-8; empty when none).
    static const std::string& InputString();

    // Number of fingers in this frame, including those that ended in it.
    static int TouchCount();
    // The i-th finger of this frame, in the order they went down; index must be below TouchCount.
    static const Touch& GetTouch(int index);
    static const std::vector<Touch>& Touches();

    // True while the button is held; button 0 is also held while a finger touches.
    static bool GetMouseButton(int button);
    // True in the frame the button went down (button 0: or the primary finger began).
    static bool GetMouseButtonDown(int button);
    // True in the frame the button was released (button 0: or the primary finger ended).
    static bool GetMouseButtonUp(int button);
    // Where the pointer is: the primary finger while one touches, else where the mouse or the
    // last finger was.
    static glm::vec2 MousePosition();

    // Virtual buttons by name: "Fire1" is the primary pointer button. Other names are refused
    // with an error line and read false.
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);

    // This instance's frame (the statics read the current engine's input).
    const std::vector<Touch>& FrameTouches() const { return touches; }
    // The pointer: the mouse button, or for button 0 also the primary finger.
    bool PointerHeld(int button) const;
    bool PointerDown(int button) const;
    bool PointerUp(int button) const;
    glm::vec2 PointerPosition() const { return pointerPosition; }
    // The mouse alone, without the fingers (the UI treats it as one more finger).
    bool MouseHeld(int button) const;
    bool MouseDown(int button) const;
    bool MouseUp(int button) const;
    glm::vec2 MouseOnlyPosition() const { return mousePosition; }
    const std::string& FrameText() const { return frameText; }

private:
    static Input& Current();
    struct KeyEvent {
        KeyCode key;
        bool down;
    };
    enum class FingerEventKind { DOWN, MOVE, UP, CANCEL };
    struct FingerEvent {
        int fingerId;
        FingerEventKind kind;
        glm::vec2 position;
    };
    struct MouseEvent {
        int button;  // -1: a move
        bool down;
        glm::vec2 position;
    };
    void SnapshotTouches();
    void SnapshotMouse();
    int TapCountAt(glm::vec2 position, double now) const;

    std::vector<KeyEvent> fed;
    std::set<KeyCode> held;
    std::set<KeyCode> downThisFrame;
    std::set<KeyCode> upThisFrame;
    std::string fedText;
    std::string frameText;

    std::deque<FingerEvent> fedFingers;
    // The events that wait for the next frame, gathered while fedFingers is read; the two swap
    // each frame, so a frame allocates nothing.
    std::deque<FingerEvent> laterFingers;
    std::vector<Touch> touches;
    int primaryFinger = -1;  // the finger the pointer follows, -1 when none
    bool primaryBegan = false;
    bool primaryEnded = false;
    struct EndedTap {
        glm::vec2 Position;
        double Time;
        int Count;
    };
    std::vector<EndedTap> recentTaps;

    std::vector<MouseEvent> fedMouse;
    std::array<bool, MOUSE_BUTTONS> mouseHeld{};
    std::array<bool, MOUSE_BUTTONS> mouseDown{};
    std::array<bool, MOUSE_BUTTONS> mouseUp{};
    glm::vec2 mousePosition{0.0f};
    glm::vec2 pointerPosition{0.0f};
};

}  // namespace engine
