#include "engine/input/Input.h"

#include "engine/core/Engine.h"

namespace engine {

void Input::FeedKeyDown(KeyCode key) { fed.push_back({key, true}); }

void Input::FeedKeyUp(KeyCode key) { fed.push_back({key, false}); }

void Input::BeginFrame() {
    downThisFrame.clear();
    upThisFrame.clear();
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
}

Input& Input::Current() { return Engine::Current().GetInput(); }

bool Input::GetKey(KeyCode key) { return Current().held.contains(key); }

bool Input::GetKeyDown(KeyCode key) { return Current().downThisFrame.contains(key); }

bool Input::GetKeyUp(KeyCode key) { return Current().upThisFrame.contains(key); }

}  // namespace engine
