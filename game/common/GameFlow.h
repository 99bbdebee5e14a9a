// The face of the game controller that the modes see: which state is current and whether it
// is settled, a request for another state, the screen fades, the characters by ID and the
// capture announcement the match leaves for the hunt. The controller itself sits on the roof
// of game/ with the state machine and the states; the modes reach it only through this.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/render/Sprite.h"
#include "game/common/GameStateEnum.h"

namespace game {

class Character;

class GameFlow {
public:
    // The live game controller, or nullptr when none lives.
    static GameFlow* Live() { return live.Get(); }

    // True when a game controller lives and its current state is state.
    static bool IsIn(GameStateEnum state);
    // True when the current state is state and no transition runs: the state is settled.
    static bool IsSettledIn(GameStateEnum state);
    // True while the state machine runs a transition; false when no controller lives.
    static bool InTransition();
    // True while the current state is state and a transition runs its exit: the state is being
    // left.
    static bool IsLeaving(GameStateEnum state);
    // Asks the live controller for a state; nothing happens when none lives.
    static void Request(GameStateEnum state);

    // A capture announcement left by the shooting match for the hunt scene to show and clear.
    std::string CapturedMessageTitle;
    std::string CaptureMessage;
    std::shared_ptr<engine::Sprite> ImageMessage;

    // Requests a state by number; LIMBO and numbers outside 1 to 13 are ignored.
    virtual void ChangeState(GameStateEnum newState) = 0;
    // The current state's number, or nothing before the first state is set.
    virtual std::optional<GameStateEnum> CurrentState() const = 0;
    // True from the start of a transition until its exit and entry have both ended.
    virtual bool IsInTransition() const = 0;
    // True while a transition runs the current state's exit.
    virtual bool IsExitingState() const = 0;
    // The registered character with that ID, or nullptr.
    virtual Character* GetCharacter(const std::string& ID) const = 0;
    // Darkens the screen (about one second), then shows the loading picture.
    virtual engine::Task FadeOut() = 0;
    // Hides the loading picture and lightens the screen (about one second).
    virtual engine::Task FadeIn() = 0;
    // Sends the registration kept on this device once a destination is near; owned by the
    // caller.
    virtual engine::Task RegisterPlayer() = 0;

protected:
    GameFlow() = default;
    ~GameFlow() = default;
    // The controller that holds the single instance makes itself the live one as it wakes.
    static void SetLive(engine::Ref<GameFlow> controller) { live = std::move(controller); }

private:
    static inline engine::Ref<GameFlow> live;
};

}  // namespace game
