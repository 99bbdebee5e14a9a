// What the conditions of a scenario read of the running game. The player implements it over
// the engine and the game; tests of the conditions use a hand-filled one.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace shell {

// A web request that finished, as the trace and the request condition see it.
struct RequestRecord {
    std::string Method;
    std::string Url;
    long Status = 0;
    std::string Error;
};

// A pop-up message that appeared, as the trace and the message conditions see it.
struct MessageRecord {
    std::string Panel;  // "error", "success" or "hero"
    std::string Title;
    std::string Body;
    double Seconds = 0;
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
    // Villains in the hunt's list.
    virtual int Villains() = 0;

    // The fill amount of the named UI image (an active one when several have the name);
    // nothing when no image has the name.
    virtual std::optional<float> FillOf(const std::string& name) = 0;
    // Whether an audio source of an object with that name plays (its clip or a one-shot);
    // nothing when no object of that name has an audio source.
    virtual std::optional<bool> SoundPlaying(const std::string& name) = 0;
};

}  // namespace shell
