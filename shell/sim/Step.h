// The steps of a scenario: each kind reads its fields from the file (refusing bad ones) and
// then carries itself out through a Driver, running the frames it needs.
#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/WallClock.h"
#include "engine/input/Input.h"
#include "engine/platform/FacebookSimulator.h"
#include "engine/platform/LocationSimulator.h"
#include "shell/sim/Condition.h"
#include "shell/sim/Field.h"

namespace shell {

// A step that cannot be carried out in the game as it is (a tap on a name no object has): the
// scenario is unusable, not failed.
class StepFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What steps can do to the running game; the player implements it.
class Driver {
public:
    virtual ~Driver() = default;
    // Runs one frame of the fixed clock.
    virtual void RunFrame() = 0;
    // Game seconds of one frame.
    virtual double FrameSeconds() const = 0;
    virtual engine::Input& GameInput() = 0;
    virtual engine::LocationSimulator& Location() = 0;
    virtual void SetNetwork(bool reachable) = 0;
    virtual void SetWallClock(const engine::LocalDateTime& now) = 0;
    // What the next Facebook login answers.
    virtual void SetFacebook(const engine::FacebookProfile& profile) = 0;
    // Quits the game and starts it again on the same data folder.
    virtual void RestartGame() = 0;
    // An object of the loaded scenes with that name, an active one when there is one; nullptr
    // when no object has the name.
    virtual engine::GameObject* FindObject(const std::string& name) = 0;
    // Draws the screen into that file of the screenshot folder; does nothing without one.
    virtual void Screenshot(const std::string& file) = 0;
    // Counts an expectation as passed or failed and writes it to the trace.
    virtual void Expectation(bool ok, const ParsedCondition& condition) = 0;
    virtual GameView& View() = 0;
    // Notes in the trace a tap about to be made at that pixel and what its press lands on.
    virtual void Tapped(glm::vec2 at, const engine::GameObject* hit) = 0;
};

class Step {
public:
    virtual ~Step() = default;
    // Carries the step out; throws StepFailure when it cannot be.
    virtual void Run(Driver& driver) const = 0;
};

struct ParsedStep {
    std::unique_ptr<Step> Action;
    std::string Kind;  // the key that names it ("wait", "tap", ...)
};

// Reads a step object (one key naming its kind, plus that kind's own extra keys). Throws
// ScenarioError naming the field, also for kinds whose game piece is not in this build.
ParsedStep ParseStep(const Field& field, const ScenarioContext& context);

// Runs frames until at least that many game seconds have passed (at least one frame).
void RunSeconds(Driver& driver, double seconds);

}  // namespace shell
