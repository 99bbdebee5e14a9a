// What the conditions of a scenario read of the running game. The player implements it over
// the engine and the game; tests of the conditions use a hand-filled one.
#pragma once

#include <filesystem>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "shell/common/GameProbe.h"

namespace shell {

// A web request that finished, as the trace and the request condition see it.
struct RequestRecord {
    std::string Method;
    std::string Url;
    long Status = 0;
    std::string Error;
};

// Where a named object stands, as the transform condition sees it.
struct PoseRecord {
    glm::vec3 Position{0.0f};                    // world position
    glm::vec3 Scale{1.0f};                       // local scale
    glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};  // local rotation
    glm::vec3 Euler{0.0f};                       // the same in Euler degrees, to show it
};

// What a named object's animator plays, as the animator condition sees it.
struct AnimatorRecord {
    std::string State;
    std::map<std::string, float, std::less<>> Floats;  // the parameters set so far
};

// Whether objects of one name exist in the loaded scenes, and whether one of them is active.
enum class Presence { NONE, INACTIVE, ACTIVE };

class GameView {
public:
    virtual ~GameView() = default;

    // The state machine's current state by member name; nothing before the first state.
    virtual std::optional<std::string> CurrentState() = 0;
    virtual bool InTransition() = 0;
    // The screen manager's current screen by state name; nothing without a screen manager.
    virtual std::optional<std::string> CurrentScreen() = 0;
    // The pop-ups that appeared since the previous message condition (or the start).
    virtual std::vector<MessageRecord> MessagesSinceMark() = 0;
    // The captured flag of the character with that ID; nothing when no character has it.
    virtual std::optional<bool> Captured(const std::string& id) = 0;
    // The active scene's name ("" when none is loaded).
    virtual std::string ActiveScene() = 0;
    virtual bool HasSetting(const std::string& key) = 0;
    // What the game reads: absent keys give "" and 0.
    virtual std::string SettingText(const std::string& key) = 0;
    virtual int SettingInt(const std::string& key) = 0;
    // Debug-log lines written so far (kept only when the scenario asks for the debug log).
    virtual const std::vector<std::string>& LogLines() = 0;
    // Requests that finished so far, oldest first.
    virtual const std::vector<RequestRecord>& Requests() = 0;
    // URLs the game opened so far, oldest first.
    virtual const std::vector<std::string>& OpenedUrls() = 0;
    virtual const std::filesystem::path& DataFolder() = 0;
    // Objects of the loaded scenes (active scene and surviving objects) with that name.
    virtual Presence Object(const std::string& name) = 0;
    // The content of the named text element or input field (an active one when several have
    // the name); nothing when no such element has the name.
    virtual std::optional<std::string> TextOf(const std::string& name) = 0;
    // The pop-ups on the screen now (Seconds unused).
    virtual std::vector<MessageRecord> ShowingMessages() = 0;
    // Debug-log lines written since the previous log condition (or the start).
    virtual std::vector<std::string> LogLinesSinceMark() = 0;
    // Villains in the hunt's list.
    virtual int Villains() = 0;
    // The pose of the object with that name (an active one when several have it); nothing when
    // no object has the name.
    virtual std::optional<PoseRecord> PoseOf(const std::string& name) = 0;
    // The animator on the object with that name (an active one when several have it); nothing
    // when no such object has an animator.
    virtual std::optional<AnimatorRecord> AnimatorOf(const std::string& name) = 0;

    // The fill amount of the named UI image (an active one when several have the name);
    // nothing when no image has the name.
    virtual std::optional<float> FillOf(const std::string& name) = 0;
    // Whether an audio source of an object with that name plays (its clip or a one-shot);
    // nothing when no object of that name has an audio source.
    virtual std::optional<bool> SoundPlaying(const std::string& name) = 0;
    // The screen orientation the game has set: PORTRAIT, LANDSCAPE_LEFT, LANDSCAPE_RIGHT,
    // PORTRAIT_UPSIDE_DOWN or AUTO.
    virtual std::string Orientation() = 0;
    // Whether the named object's particle system emits now; nothing when no object of that
    // name has one.
    virtual std::optional<bool> Emitting(const std::string& name) = 0;
};

}  // namespace shell
