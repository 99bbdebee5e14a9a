// The table of step kinds. A kind whose game piece is not in this build has an entry that
// names the missing piece, so a scenario using it is refused before the game starts.
#include <cmath>
#include <functional>
#include <string_view>
#include <vector>

#include "shell/sim/Step.h"

namespace shell {

namespace {

using Parser = std::function<std::unique_ptr<Step>(const Field& step, const Field& value,
                                                   const ScenarioContext& context)>;

struct StepKind {
    std::string_view Name;
    Parser Parse;              // empty when the piece is missing
    std::string_view Missing;  // what this build lacks for it
};

// A step made of one function, for the kinds that need no more.
class Action : public Step {
public:
    explicit Action(std::function<void(Driver&)> run) : run(std::move(run)) {}
    void Run(Driver& driver) const override { run(driver); }

private:
    std::function<void(Driver&)> run;
};

std::unique_ptr<Step> Make(std::function<void(Driver&)> run) {
    return std::make_unique<Action>(std::move(run));
}

// Longest stretch of game time one step may ask for.
constexpr double LONGEST_SECONDS = 24 * 60 * 60;

engine::GeoPoint ReadPoint(const Field& field) {
    field.ExpectArray(2, "[latitude, longitude] in degrees");
    return {field[0].NumberIn(-90, 90), field[1].NumberIn(-180, 180), 0};
}

std::unique_ptr<Step> ParseWait(const Field& step, const Field& value, const ScenarioContext&) {
    step.ExpectObject({"wait"});
    double seconds = value.NumberIn(0, LONGEST_SECONDS);
    return Make([seconds](Driver& driver) { RunSeconds(driver, seconds); });
}

// Polls the condition after every frame; a time-out is a failed expectation.
class WaitUntil : public Step {
public:
    WaitUntil(ParsedCondition condition, double timeout)
        : condition(std::move(condition)), timeout(timeout) {}
    void Run(Driver& driver) const override {
        long long frames =
            static_cast<long long>(std::ceil(timeout / driver.FrameSeconds() - 1e-9));
        bool held = condition.Check->Holds(driver.View());
        for (long long i = 0; !held && i < frames; ++i) {
            driver.RunFrame();
            held = condition.Check->Holds(driver.View());
        }
        driver.Expectation(held, condition);
    }

private:
    ParsedCondition condition;
    double timeout;
};

std::unique_ptr<Step> ParseWaitUntil(const Field& step, const Field& value,
                                     const ScenarioContext& context) {
    step.ExpectObject({"wait_until", "timeout"});
    double timeout = step.Has("timeout") ? step["timeout"].NumberIn(0, LONGEST_SECONDS) : 30;
    return std::make_unique<WaitUntil>(ParseCondition(value, context), timeout);
}

std::unique_ptr<Step> ParseExpect(const Field& step, const Field& value,
                                  const ScenarioContext& context) {
    step.ExpectObject({"expect"});
    auto condition = std::make_shared<ParsedCondition>(ParseCondition(value, context));
    return Make([condition](Driver& driver) {
        driver.Expectation(condition->Check->Holds(driver.View()), *condition);
    });
}

std::unique_ptr<Step> ParseKey(const Field& step, const Field& value, const ScenarioContext&) {
    step.ExpectObject({"key"});
    if (value.Name() != "back") value.Refuse("unknown key (known: back)");
    return Make([](Driver& driver) {
        driver.GameInput().FeedKeyDown(engine::KeyCode::ESCAPE);
        driver.RunFrame();
        driver.GameInput().FeedKeyUp(engine::KeyCode::ESCAPE);
        driver.RunFrame();
    });
}

// Starts the movement, then runs frames until its last fix is due.
void Walk(Driver& driver, double seconds, const std::function<bool()>& start) {
    if (!start()) throw StepFailure("the location service refused the walk");
    // The simulator's own arrival time decides; the bound only guards against a walk that
    // never ends.
    double bound = seconds + 10;
    for (double walked = 0; !driver.Location().HasArrived(); walked += driver.FrameSeconds()) {
        if (walked > bound) throw StepFailure("the walk did not arrive");
        driver.RunFrame();
    }
}

std::unique_ptr<Step> ParseWalk(const Field& step, const Field& value, const ScenarioContext&) {
    step.ExpectObject({"walk"});
    value.ExpectObject({"to", "bearing", "metres", "speed"});
    double speed = value.Has("speed") ? value["speed"].NumberIn(0.01, 100) : 1.4;
    if (value.Has("to")) {
        if (value.Has("bearing") || value.Has("metres"))
            value.Refuse("give either \"to\" or \"bearing\" with \"metres\", not both");
        engine::GeoPoint to = ReadPoint(value["to"]);
        return Make([to, speed](Driver& driver) {
            double metres = engine::GroundDistance(driver.Location().Position(), to);
            Walk(driver, metres / speed, [&] { return driver.Location().WalkTo(to, speed); });
        });
    }
    if (!value.Has("bearing") || !value.Has("metres"))
        value.Refuse("needs \"to\", or \"bearing\" and \"metres\"");
    double bearing = value["bearing"].NumberIn(-360, 360);
    double metres = value["metres"].NumberIn(0, 1000000);
    return Make([bearing, metres, speed](Driver& driver) {
        Walk(driver, metres / speed,
             [&] { return driver.Location().WalkBearing(bearing, metres, speed); });
    });
}

std::unique_ptr<Step> ParseTeleport(const Field& step, const Field& value, const ScenarioContext&) {
    step.ExpectObject({"teleport"});
    engine::GeoPoint to = ReadPoint(value);
    return Make([to](Driver& driver) {
        if (!driver.Location().Teleport(to))
            throw StepFailure("the location service refused the teleport");
    });
}

std::unique_ptr<Step> ParseGps(const Field& step, const Field& value, const ScenarioContext&) {
    step.ExpectObject({"gps"});
    value.ExpectObject({"enabled", "status", "accuracy"});
    if (value.Json().empty()) value.Refuse("needs \"enabled\", \"status\" or \"accuracy\"");
    std::optional<bool> enabled;
    bool fail = false;
    std::optional<std::pair<float, float>> accuracy;
    if (value.Has("enabled")) enabled = value["enabled"].Bool();
    if (value.Has("status")) {
        if (value["status"].Name() != "failed")
            value["status"].Refuse("unknown status (known: failed)");
        fail = true;
    }
    if (value.Has("accuracy")) {
        Field pair = value["accuracy"];
        pair.ExpectArray(2, "[horizontal, vertical] in metres");
        accuracy = {static_cast<float>(pair[0].NumberIn(0, 100000)),
                    static_cast<float>(pair[1].NumberIn(0, 100000))};
    }
    return Make([enabled, fail, accuracy](Driver& driver) {
        engine::LocationSimulator& location = driver.Location();
        if (accuracy) location.SetAccuracy(accuracy->first, accuracy->second);
        if (enabled) location.SetEnabledByUser(*enabled);
        if (fail) location.Fail();
    });
}

std::unique_ptr<Step> ParseNetwork(const Field& step, const Field& value, const ScenarioContext&) {
    step.ExpectObject({"network"});
    bool reachable = value.Bool();
    return Make([reachable](Driver& driver) { driver.SetNetwork(reachable); });
}

std::unique_ptr<Step> ParseWallClock(const Field& step, const Field& value,
                                     const ScenarioContext&) {
    step.ExpectObject({"wall_clock"});
    std::optional<engine::LocalDateTime> now = engine::LocalDateTime::Parse(value.Text());
    if (!now) value.Refuse("expected a local date and time such as \"2026-12-23T11:01:00\"");
    return Make([now = *now](Driver& driver) { driver.SetWallClock(now); });
}

std::unique_ptr<Step> ParseRestart(const Field& step, const Field& value, const ScenarioContext&) {
    step.ExpectObject({"restart"});
    if (!value.Bool()) value.Refuse("expected true");
    return Make([](Driver& driver) { driver.RestartGame(); });
}

const std::vector<StepKind>& Kinds() {
    static const std::vector<StepKind> kinds = {
        {"wait", ParseWait, {}},
        {"wait_until", ParseWaitUntil, {}},
        {"tap", {}, "the UI's touch input and hit-testing"},
        {"tap_at", {}, "the UI's touch input and hit-testing"},
        {"type", {}, "the UI's input fields"},
        {"key", ParseKey, {}},
        {"walk", ParseWalk, {}},
        {"teleport", ParseTeleport, {}},
        {"gps", ParseGps, {}},
        {"network", ParseNetwork, {}},
        {"wall_clock", ParseWallClock, {}},
        {"tap_villain", {}, "the villain hunt's map"},
        {"shoot", {}, "the capture match"},
        {"drag", {}, "the UI's touch input"},
        {"pinch", {}, "the UI's touch input"},
        {"twist", {}, "the UI's touch input"},
        {"trackable", {}, "the AR kit's image targets"},
        {"facebook", {}, "the Facebook login"},
        {"screenshot", {}, "the off-screen UI renderer"},
        {"restart", ParseRestart, {}},
        {"expect", ParseExpect, {}},
    };
    return kinds;
}

}  // namespace

ParsedStep ParseStep(const Field& field, const ScenarioContext& context) {
    if (!field.IsObject() || field.Json().empty())
        field.Refuse("expected a step: an object such as {\"wait\": 3.5}");
    const StepKind* found = nullptr;
    for (auto& [key, member] : field.Json().items())
        for (const StepKind& kind : Kinds())
            if (kind.Name == key) {
                if (found)
                    field.Refuse("names two steps, \"" + std::string(found->Name) + "\" and \"" +
                                 key + "\"");
                found = &kind;
            }
    if (!found) {
        std::string known;
        for (const StepKind& kind : Kinds())
            known += (known.empty() ? "" : ", ") + std::string(kind.Name);
        field.Refuse("unknown step \"" + field.Json().begin().key() + "\" (known: " + known + ")");
    }
    Field value = field[found->Name];
    if (!found->Parse)
        value.Refuse("not available in this build (needs " + std::string(found->Missing) + ")");
    return {found->Parse(field, value, context), std::string(found->Name)};
}

void RunSeconds(Driver& driver, double seconds) {
    long long frames = static_cast<long long>(std::ceil(seconds / driver.FrameSeconds() - 1e-9));
    if (frames < 1) frames = 1;
    for (long long i = 0; i < frames; ++i) driver.RunFrame();
}

}  // namespace shell
