// What a front end reads of the running game, written once: the state machine's state and
// transition, the screens, the scene, the pop-ups, the controls a finger can tap (where they
// show and whether a tap there reaches them), the villains on the hunt's map, the arena's
// targets, aim and shots, the cave's image targets, the captured characters and the settings
// written. The headless
// player, the browser's test state and ravok-play read the game through it; nothing in the
// game reads it.
#pragma once

#include <cstddef>
#include <glm/glm.hpp>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "game/common/MessageManager.h"
#include "game/hunt/HuntScene.h"

namespace shell {

// A pop-up message, as the trace, the scenario conditions and the browser suites see it.
struct MessageRecord {
    std::string Panel;  // "error", "success" or "hero"
    std::string Title;
    std::string Body;
    double Seconds = 0;  // seconds shown (0 for one read off the screen)
};

// What the screen manager shows: the one it is showing and the one it was asked for last.
struct ScreensRecord {
    const void* Manager = nullptr;  // which screen manager (a load of the main scene makes one)
    std::string Current;
    std::string ToShow;
};

// Where a control shows on the screen: the centre of its shown part (screen pixels from the
// bottom-left; of its rectangle when no part shows), the element that lies on top there, and
// whether a tap there reaches it.
struct ControlSpot {
    bool Shows = false;
    glm::vec2 At{0.0f};
    const engine::GameObject* Top = nullptr;  // nullptr: nothing there catches touches
    bool Reaches = false;
};

// A villain on the hunt's map: its character's ID and its icon's world position (metres east
// and north of the player).
struct VillainSpot {
    std::string ID;
    glm::vec3 Icon{0.0f};
};

// A target of the capture arena on show: its name and where the arena's camera shows it.
struct TargetSpot {
    std::string Name;
    glm::vec3 Screen{0.0f};
};

// An image target of the cave: its status as the AR kit reports it, where the AR camera
// shows its object (its scene) and whether its hint shows.
struct ImageTargetSpot {
    std::string Name;
    std::string Status;  // "TRACKED", ...
    glm::vec3 Screen{0.0f};
    bool HintShown = false;
};

class GameProbe {
public:
    explicit GameProbe(engine::Engine& game) : game(game) {}

    // The current state by member name ("MENU"); nothing before the first state.
    std::optional<std::string> State() const;
    bool InTransition() const;
    // The screen manager's screens; nothing without a screen manager.
    std::optional<ScreensRecord> Screens() const;
    // The active scene's name ("" when none is loaded).
    std::string Scene() const;

    // A pop-up that appeared, as a record.
    static MessageRecord Record(const game::MessageManager::Appearance& shown);
    // The pop-ups on the screen now.
    std::vector<MessageRecord> ShowingMessages() const;

    // Where the control shows.
    static ControlSpot SpotOf(const engine::GameObject& control);
    // The interactable controls that show, by object name (the first of a name).
    std::map<std::string, ControlSpot> TappableControls() const;

    // The camera of the hunt's map, or nullptr when no hunt map is shown.
    static const engine::Camera* MapCamera();
    // The villains of the hunt's list, as many as it holds, and those of them with an icon on
    // the map, in the list's order.
    static std::size_t VillainsListed();
    static std::vector<VillainSpot> VillainsOnMap();
    // The character ID of a villain of the list ("" when it has none).
    static std::string VillainId(const game::HuntScene::ElementToHunt& villain);
    // Where the villain stands, metres east and north of the player now.
    static glm::vec2 OffsetFromPlayer(const game::HuntScene::ElementToHunt& villain);

    // The camera of the capture arena, or nullptr when no match is on.
    static const engine::Camera* ArenaCamera();
    // The arena's targets on show.
    std::vector<TargetSpot> ArenaTargets() const;
    // Where the line of fire (from the hero's hand along the camera) meets the first target's
    // distance, on the screen: a shot hits when the target is there as it lands.
    std::optional<glm::vec3> ArenaAim() const;
    // True once the running match has ended, or when no match runs.
    static bool MatchOver();

    // The image targets of the loaded scenes, with the screen's camera.
    std::vector<ImageTargetSpot> ImageTargets() const;

    // The captured flag of the character with that ID; nothing when no character has it.
    std::optional<bool> Captured(const std::string& id) const;
    std::vector<std::string> CapturedIds() const;

    // The pictures the raw image elements hold (the banner, the route screen's thumbnail, the
    // photo's), shown or not, by object name (the first of a name): each picture's size.
    std::map<std::string, glm::ivec2> Pictures() const;

    // All of the above that the browser suites read, as one JSON object (fields "state",
    // "transition", "screen", "scene", "villains", "controls", "villainIcons", "arenaTargets",
    // "arenaAim", "shots", "captured", "imageTargets", "pictures").
    nlohmann::json Snapshot() const;

private:
    engine::Engine& game;
};

// The settings written since it was made: each key's last written text (a deleted key
// leaves). The settings store must be open while it lives.
class WrittenSettings {
public:
    WrittenSettings();
    ~WrittenSettings();
    WrittenSettings(const WrittenSettings&) = delete;
    WrittenSettings& operator=(const WrittenSettings&) = delete;

    const std::map<std::string, std::string>& Written() const { return written; }

private:
    std::map<std::string, std::string> written;
    int observer = 0;
};

}  // namespace shell
