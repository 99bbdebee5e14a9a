// What the desktop's keys do: the phone's keys the game reads, walking the simulated player,
// and the window's own keys (network, screenshot, the cave's image targets). While an input
// field has the keyboard, keys that type text only type.
#pragma once

#include <deque>
#include <optional>

#include "engine/input/Input.h"

namespace shell {

// The keys the window uses, named apart from SDL's codes.
enum class DesktopKey {
    ESCAPE,
    RETURN,
    BACKSPACE,
    UP,
    DOWN,
    LEFT,
    RIGHT,
    DIGIT1,
    DIGIT2,
    DIGIT3,
    DIGIT4,
    N,
    F12,
};

struct KeyAction {
    enum class Kind { NONE, GAME_KEY, WALK, CAVE_TARGET, TOGGLE_NETWORK, SCREENSHOT };
    Kind Type = Kind::NONE;
    engine::KeyCode Key = engine::KeyCode::ESCAPE;  // GAME_KEY: the key fed to the game
    int Target = 0;                                 // CAVE_TARGET: 1 to 4
    // A held key's repeats count as more presses (Backspace deletes on while held).
    bool Repeats = false;
};

// What a key does; typing is true while an input field has the keyboard.
KeyAction ActionFor(DesktopKey key, bool typing);

// The game's keys as the window hands them to the game: at most one press of a key each
// frame, since the game reads a key's press once a frame. Presses that come faster (three
// Backspaces typed between two frames, a fast key repeat) wait for the next frames in order,
// so none is lost.
class KeyFeed {
public:
    // A key went down or up at the window.
    void Down(engine::KeyCode key);
    void Up(engine::KeyCode key);
    // Feeds the game this frame's share of what came, before the frame runs.
    void FeedFrame(engine::Input& input);

private:
    struct Event {
        engine::KeyCode Key;
        bool IsDown;
    };
    std::deque<Event> pending;
};

// The arrow keys held, as the walk of the simulated player: each arrow pulls north, south,
// west or east; two neighbours walk the diagonal and opposite ones cancel out.
class ArrowWalk {
public:
    static constexpr double METRES_PER_SECOND = 1.4;

    // An arrow went down or up; true when the walk changed (a new bearing, or standing).
    bool Press(DesktopKey arrow);
    bool Release(DesktopKey arrow);
    // Every arrow lets go (the window lost the keyboard); true when the player was walking.
    bool ReleaseAll();
    // Degrees clockwise from north, or nothing to stand still.
    std::optional<double> Bearing() const;

private:
    bool Set(DesktopKey arrow, bool held);
    bool up = false;
    bool down = false;
    bool left = false;
    bool right = false;
};

}  // namespace shell
