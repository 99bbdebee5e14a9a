// The conditions of `expect` and `wait_until`: each kind reads its fields from the scenario
// (refusing bad ones) and then tells whether it holds in the running game.
#pragma once

#include <memory>
#include <string>

#include "shell/sim/Field.h"
#include "shell/sim/GameView.h"

namespace shell {

class Condition {
public:
    virtual ~Condition() = default;
    virtual bool Holds(GameView& game) const = 0;
    // What the game shows instead, for the line of a failed expectation ("" when nothing
    // useful can be said).
    virtual std::string Observed(GameView&) const { return {}; }
    // True for the message conditions: once the step that checks it ends, the messages seen
    // so far no longer count for the next one.
    virtual bool ReadsMessages() const { return false; }
    // True for the log conditions: once the step that checks it ends, the log lines written so
    // far no longer count for the next no_log.
    virtual bool ReadsLog() const { return false; }
};

// A condition read from the file, with its text as the trace's `what` writes it.
struct ParsedCondition {
    std::unique_ptr<Condition> Check;
    std::string What;
};

// What the world of the scenario tells the steps and conditions read after it.
struct ScenarioContext {
    bool DebugLog = false;   // the debug log is kept, so log conditions can hold
    int ScreenWidth = 1080;  // the device's screen in pixels, for points on it
    int ScreenHeight = 1920;
};

// Reads a condition object (one key naming its kind). Throws ScenarioError naming the field,
// also for kinds whose game piece is not in this build.
ParsedCondition ParseCondition(const Field& field, const ScenarioContext& context);

}  // namespace shell
