/*
 * Translates window keys in three independent steps. ActionFor decides what a key means, KeyFeed
 * queues the game's keys and hands them over frame by frame, and ArrowWalk turns the held arrows
 * into a bearing. ActionFor keeps no state; the other two remember keys between calls.
 */
#include "shell/desktop/DesktopKeys.h"

#include <cmath>
#include <numbers>
#include <set>

namespace shell {

KeyAction ActionFor(DesktopKey key, bool typing) {
    using Kind = KeyAction::Kind;
    switch (key) {
        case DesktopKey::ESCAPE:
            return {.Type = Kind::GAME_KEY, .Key = engine::KeyCode::ESCAPE};
        case DesktopKey::RETURN:
            return {.Type = Kind::GAME_KEY, .Key = engine::KeyCode::RETURN};
        case DesktopKey::BACKSPACE:
            return {.Type = Kind::GAME_KEY, .Key = engine::KeyCode::BACKSPACE, .Repeats = true};
        case DesktopKey::UP:
        case DesktopKey::DOWN:
        case DesktopKey::LEFT:
        case DesktopKey::RIGHT:
            return {.Type = Kind::WALK};
        case DesktopKey::DIGIT1:
        case DesktopKey::DIGIT2:
        case DesktopKey::DIGIT3:
        case DesktopKey::DIGIT4:
            // Digits and N also type text, so they do nothing else while a field has the keyboard.
            // The arrows type nothing and keep walking.
            if (typing) return {};
            // Needs the four digits to stay consecutive in DesktopKey: DIGIT3 is two after DIGIT1,
            // so its target is 3.
            return {.Type = Kind::CAVE_TARGET,
                    .Target = static_cast<int>(key) - static_cast<int>(DesktopKey::DIGIT1) + 1};
        case DesktopKey::N:
            if (typing) return {};
            return {.Type = Kind::TOGGLE_NETWORK};
        case DesktopKey::F12:
            return {.Type = Kind::SCREENSHOT};
    }
    return {};
}

void KeyFeed::Down(engine::KeyCode key) { pending.push_back({key, true}); }

void KeyFeed::Up(engine::KeyCode key) { pending.push_back({key, false}); }

void KeyFeed::FeedFrame(engine::Input& input) {
    std::set<engine::KeyCode> pressed;
    std::set<engine::KeyCode> waiting;  // a second press came: the rest of this key waits
    std::deque<Event> later;
    for (const Event& e : pending) {
        // With down, up, down, up queued for one key, the first pair is fed now and the second
        // pair waits. Once a key waits, its releases wait too, or a release would overtake its
        // press. Other keys still pass.
        if (waiting.contains(e.Key) || (e.IsDown && pressed.contains(e.Key))) {
            waiting.insert(e.Key);
            later.push_back(e);
            continue;
        }
        if (e.IsDown) {
            pressed.insert(e.Key);
            input.FeedKeyDown(e.Key);
        } else {
            input.FeedKeyUp(e.Key);
        }
    }
    pending.swap(later);
}

bool ArrowWalk::Set(DesktopKey arrow, bool held) {
    // Comparing bearings, not flags, reports only real changes: adding DOWN to a held UP stops the
    // walk and gives true, while pressing UP twice gives false.
    const std::optional<double> before = Bearing();
    switch (arrow) {
        case DesktopKey::UP:
            up = held;
            break;
        case DesktopKey::DOWN:
            down = held;
            break;
        case DesktopKey::LEFT:
            left = held;
            break;
        case DesktopKey::RIGHT:
            right = held;
            break;
        default:
            return false;
    }
    return Bearing() != before;
}

bool ArrowWalk::Press(DesktopKey arrow) { return Set(arrow, true); }

bool ArrowWalk::Release(DesktopKey arrow) { return Set(arrow, false); }

bool ArrowWalk::ReleaseAll() {
    const bool walking = Bearing().has_value();
    up = down = left = right = false;
    return walking;
}

std::optional<double> ArrowWalk::Bearing() const {
    const int east = (right ? 1 : 0) - (left ? 1 : 0);
    const int north = (up ? 1 : 0) - (down ? 1 : 0);
    if (east == 0 && north == 0) return std::nullopt;
    // With east as the first argument the angle runs clockwise from north: UP and RIGHT give 45.
    // LEFT alone gives -90, which becomes 270.
    const double degrees = std::atan2(east, north) * 180.0 / std::numbers::pi;
    return degrees < 0 ? degrees + 360.0 : degrees;
}

}  // namespace shell
