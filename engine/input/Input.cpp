/*
 * Gathers keys, text, finger and mouse events in queues as they are fed, and turns them once per
 * frame into a snapshot that the queries read. Feeding only appends, so nothing fed shows before
 * the next BeginFrame. BeginFrame may leave finger and mouse events queued for a later frame,
 * which keeps quick presses and releases visible to code that polls once per frame. The mouse and
 * the primary finger are then merged into one pointer, and the static queries answer from the
 * input of the current engine.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// Guards the indexing of the fixed-size button arrays, and keeps a caller from feeding -1, which
// marks a plain move in fedMouse.
bool ValidButton(int button) { return button >= 0 && button < Input::MOUSE_BUTTONS; }

bool Ended(const Touch& t) {
    return t.Phase == TouchPhase::ENDED || t.Phase == TouchPhase::CANCELED;
}

// Without a current engine the time stands at 0, so taps are then told apart by distance alone.
double Now() {
    Engine* engine = Engine::TryCurrent();
    return engine ? engine->UnscaledTime() : 0.0;
}

}  // namespace

void Input::FeedKeyDown(KeyCode key) { fed.push_back({key, true}); }

void Input::FeedKeyUp(KeyCode key) { fed.push_back({key, false}); }

void Input::FeedText(std::string_view utf8) { fedText += utf8; }

void Input::FeedTouchDown(int fingerId, glm::vec2 position) {
    fedFingers.push_back({fingerId, FingerEventKind::DOWN, position});
}

void Input::FeedTouchMove(int fingerId, glm::vec2 position) {
    fedFingers.push_back({fingerId, FingerEventKind::MOVE, position});
}

void Input::FeedTouchUp(int fingerId, glm::vec2 position) {
    fedFingers.push_back({fingerId, FingerEventKind::UP, position});
}

void Input::FeedTouchCancel(int fingerId) {
    // The zero position is a filler: a cancelled finger keeps its last known place.
    fedFingers.push_back({fingerId, FingerEventKind::CANCEL, glm::vec2(0.0f)});
}

void Input::FeedPointerMove(glm::vec2 position) { fedMouse.push_back({-1, false, position}); }

void Input::FeedPointerDown(glm::vec2 position, int button) {
    if (!ValidButton(button)) {
        Debug::LogError("[Input] Mouse button " + std::to_string(button) +
                        " does not exist; use 0, 1 or 2.");
        return;
    }
    fedMouse.push_back({button, true, position});
}

void Input::FeedPointerUp(glm::vec2 position, int button) {
    if (!ValidButton(button)) {
        Debug::LogError("[Input] Mouse button " + std::to_string(button) +
                        " does not exist; use 0, 1 or 2.");
        return;
    }
    fedMouse.push_back({button, false, position});
}

void Input::BeginFrame() {
    downThisFrame.clear();
    upThisFrame.clear();
    // Keys have no waiting rule as fingers do: a key fed down and up between two frames is in both
    // this frame's down set and its up set, and is not held.
    for (const KeyEvent& e : fed) {
        if (e.down) {
            held.insert(e.key);
            downThisFrame.insert(e.key);
        } else {
            held.erase(e.key);
            upThisFrame.insert(e.key);
        }
    }
    fed.clear();
    frameText = std::move(fedText);
    // A moved-from string has unspecified contents, so it is cleared before new text is appended
    // to it.
    fedText.clear();

    SnapshotTouches();
    SnapshotMouse();
    // Comes after SnapshotMouse, which also writes pointerPosition, so the finger wins over the
    // mouse. A primary finger that ended in this frame is still in touches, so the pointer rests
    // where it lifted.
    if (primaryFinger >= 0)
        for (const Touch& t : touches)
            if (t.FingerId == primaryFinger) pointerPosition = t.Position;
}

// One more than the highest count among the recent taps near in time and place: after a tap with
// count 2, a touch 0.2 s later and 10 pixels away gets 3. The time is checked here because expired
// taps are dropped only later in SnapshotTouches.
int Input::TapCountAt(glm::vec2 position, double now) const {
    int count = 1;
    for (const EndedTap& tap : recentTaps)
        if (now - tap.Time <= MULTI_TAP_SECONDS &&
            glm::distance(tap.Position, position) <= MULTI_TAP_PIXELS)
            count = std::max(count, tap.Count + 1);
    return count;
}

void Input::SnapshotTouches() {
    const double now = Now();
    // Ended fingers stay for exactly one frame, so those removed here ended in the previous
    // snapshot. Any ended touch met further down therefore ended in this one.
    std::erase_if(touches, Ended);
    // The primary place becomes free only in the frame after its finger ended, and only a new DOWN
    // fills it. Other fingers still on the screen do not take it over.
    if (std::ranges::none_of(touches, [&](const Touch& t) { return t.FingerId == primaryFinger; }))
        primaryFinger = -1;
    primaryBegan = false;
    primaryEnded = false;

    // Runs parallel to the first `existing` touches. The event loop appends to touches but never
    // removes or reorders, so the indices still match afterwards.
    std::vector<glm::vec2> previous;
    for (const Touch& t : touches) previous.push_back(t.Position);
    const size_t existing = touches.size();
    auto find = [&](int id) -> Touch* {
        for (Touch& t : touches)
            if (t.FingerId == id) return &t;
        return nullptr;
    };
    auto beganNow = [&](const Touch* t) { return t >= touches.data() + existing; };

    // Each finger's events apply in order until one needs a frame of its own; from there on
    // that finger's events wait for the next frame.
    std::set<int> waiting;
    std::deque<FingerEvent>& later = laterFingers;
    later.clear();
    // Fed DOWN, UP, DOWN for one finger, this frame shows BEGAN, the next ENDED and the third
    // BEGAN again. Other fingers' events are not held back meanwhile.
    for (const FingerEvent& e : fedFingers) {
        if (waiting.contains(e.fingerId)) {
            later.push_back(e);
            continue;
        }
        // Looked up anew for each event, since push_back may move the touches in memory.
        Touch* t = find(e.fingerId);
        const bool live = t && !Ended(*t);
        switch (e.kind) {
            case FingerEventKind::DOWN:
                if (live) {
                    t->Position = e.position;  // a finger already down: only its place counts
                } else if (t) {
                    // The finger already ended in this frame, so its new touch must wait or the
                    // end would be overwritten.
                    waiting.insert(e.fingerId);
                    later.push_back(e);
                } else {
                    touches.push_back({e.fingerId, TouchPhase::BEGAN, e.position, glm::vec2(0.0f),
                                       TapCountAt(e.position, now)});
                    if (primaryFinger < 0) {
                        primaryFinger = e.fingerId;
                        primaryBegan = true;
                    }
                }
                break;
            case FingerEventKind::MOVE:
                if (live) t->Position = e.position;
                break;
            case FingerEventKind::UP:
            case FingerEventKind::CANCEL:
                if (!live) break;
                // A finger that began in this frame must show BEGAN first, so its end waits.
                if (beganNow(t)) {
                    waiting.insert(e.fingerId);
                    later.push_back(e);
                    break;
                }
                if (e.kind == FingerEventKind::UP) {
                    t->Position = e.position;
                    t->Phase = TouchPhase::ENDED;
                } else {
                    t->Phase = TouchPhase::CANCELED;
                }
                break;
        }
    }
    // What waits becomes the start of the queue, ahead of anything fed afterwards.
    std::swap(fedFingers, later);

    for (size_t i = 0; i < touches.size(); ++i) {
        Touch& t = touches[i];
        if (i >= existing) continue;  // BEGAN, no movement yet
        // All moves of a frame add up to one: from (100, 50) to (103, 54) gives (3, 4) and MOVED.
        // An ended finger gets its movement too but keeps its end phase.
        t.DeltaPosition = t.Position - previous[i];
        if (!Ended(t))
            t.Phase =
                t.DeltaPosition == glm::vec2(0.0f) ? TouchPhase::STATIONARY : TouchPhase::MOVED;
    }

    std::erase_if(recentTaps,
                  [&](const EndedTap& tap) { return now - tap.Time > MULTI_TAP_SECONDS; });
    for (const Touch& t : touches) {
        // Cancelled touches are not recorded, so they never raise a later tap count.
        if (t.Phase == TouchPhase::ENDED) recentTaps.push_back({t.Position, now, t.TapCount});
        if (Ended(t) && t.FingerId == primaryFinger) primaryEnded = true;
    }
}

void Input::SnapshotMouse() {
    mouseDown.fill(false);
    mouseUp.fill(false);
    std::array<bool, MOUSE_BUTTONS> changed{};
    size_t used = 0;
    for (; used < fedMouse.size(); ++used) {
        const MouseEvent& e = fedMouse[used];
        if (e.button < 0) {
            mousePosition = e.position;
            pointerPosition = e.position;
            continue;
        }
        // Reading stops altogether here, so later moves and other buttons wait too and the order
        // of events is kept. Down, up, down of one button thus takes three frames.
        if (changed[e.button]) break;  // a second change of that button waits for the next frame
        mousePosition = e.position;
        pointerPosition = e.position;
        // A down for a held button, or an up for a released one, moves the pointer but raises no
        // flag.
        if (e.down != mouseHeld[e.button]) {
            mouseHeld[e.button] = e.down;
            (e.down ? mouseDown : mouseUp)[e.button] = true;
            changed[e.button] = true;
        }
    }
    fedMouse.erase(fedMouse.begin(), fedMouse.begin() + static_cast<std::ptrdiff_t>(used));
}

bool Input::MouseHeld(int button) const { return ValidButton(button) && mouseHeld[button]; }

bool Input::MouseDown(int button) const { return ValidButton(button) && mouseDown[button]; }

bool Input::MouseUp(int button) const { return ValidButton(button) && mouseUp[button]; }

// In the frame the primary finger ends this is already false for it, while PointerUp is true.
bool Input::PointerHeld(int button) const {
    if (MouseHeld(button)) return true;
    if (button != 0 || primaryFinger < 0) return false;
    return std::ranges::any_of(
        touches, [&](const Touch& t) { return t.FingerId == primaryFinger && !Ended(t); });
}

bool Input::PointerDown(int button) const {
    return MouseDown(button) || (button == 0 && primaryBegan);
}

bool Input::PointerUp(int button) const { return MouseUp(button) || (button == 0 && primaryEnded); }

// An attached input of another type also leads to a new one. The static_cast relies on AttachInput
// returning the very object handed to it.
Input& Input::Of(Engine& engine) {
    if (auto* attached = dynamic_cast<Input*>(engine.AttachedInput())) return *attached;
    return static_cast<Input&>(engine.AttachInput(std::make_unique<Input>()));
}

Input& Input::Current() { return Of(Engine::Current()); }

bool Input::GetKey(KeyCode key) { return Current().held.contains(key); }

bool Input::GetKeyDown(KeyCode key) { return Current().downThisFrame.contains(key); }

bool Input::GetKeyUp(KeyCode key) { return Current().upThisFrame.contains(key); }

const std::string& Input::InputString() { return Current().frameText; }

int Input::TouchCount() { return static_cast<int>(Current().touches.size()); }

// The reference points into the live snapshot, so copy the touch to keep it past the next
// BeginFrame. The fallback for a bad index has default values, which read as finger 0 in phase
// BEGAN at (0, 0).
const Touch& Input::GetTouch(int index) {
    const std::vector<Touch>& all = Current().touches;
    if (index < 0 || index >= static_cast<int>(all.size())) {
        static const Touch none{};
        Debug::LogError("[Input] GetTouch(" + std::to_string(index) + ") with " +
                        std::to_string(all.size()) + " touches; check TouchCount first.");
        return none;
    }
    return all[static_cast<size_t>(index)];
}

const std::vector<Touch>& Input::Touches() { return Current().touches; }

bool Input::GetMouseButton(int button) { return Current().PointerHeld(button); }

bool Input::GetMouseButtonDown(int button) { return Current().PointerDown(button); }

bool Input::GetMouseButtonUp(int button) { return Current().PointerUp(button); }

glm::vec2 Input::MousePosition() { return Current().pointerPosition; }

namespace {
// Logs at each call, so a wrong name polled every frame writes a line every frame.
bool KnownButton(std::string_view name) {
    if (name == "Fire1") return true;
    Debug::LogError("[Input] Unknown input button \"" + std::string(name) +
                    "\"; the one there is is \"Fire1\".");
    return false;
}
}  // namespace

bool Input::GetButton(std::string_view name) { return KnownButton(name) && GetMouseButton(0); }

bool Input::GetButtonDown(std::string_view name) {
    return KnownButton(name) && GetMouseButtonDown(0);
}

bool Input::GetButtonUp(std::string_view name) { return KnownButton(name) && GetMouseButtonUp(0); }

}  // namespace engine
