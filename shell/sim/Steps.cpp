// The table of step kinds. A kind whose game piece is not in this build has an entry that
// names the missing piece, so a scenario using it is refused before the game starts.
#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/glm.hpp>
#include <numbers>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/Roster.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/platform/Gyroscope.h"
#include "engine/platform/TrackableBehaviour.h"
#include "engine/render/Camera.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UiRaycaster.h"
#include "engine/ui/UiRect.h"
#include "shell/common/GameProbe.h"
#include "shell/sim/Scenario.h"
#include "shell/sim/Step.h"

namespace shell {

namespace {

using Parser = std::function<std::unique_ptr<Step>(const Field& step, const Field& value,
                                                   const ScenarioContext& context)>;

struct StepKind {
    std::string_view Name;
    Parser Parse;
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

// A point on the device's screen in pixels, origin bottom left.
glm::vec2 ReadPixel(const Field& field, const ScenarioContext& context) {
    field.ExpectArray(2, "[x, y] in screen pixels");
    return {static_cast<float>(field[0].NumberIn(0, context.ScreenWidth)),
            static_cast<float>(field[1].NumberIn(0, context.ScreenHeight))};
}

double ReadSeconds(const Field& step) {
    return step.Has("seconds") ? step["seconds"].NumberIn(0, 60) : 0.5;
}

// Frames a gesture of that many seconds moves over (at least one).
long long GestureFrames(Driver& driver, double seconds) {
    return std::max(1LL, static_cast<long long>(std::ceil(seconds / driver.FrameSeconds() - 1e-9)));
}

// What a press at that pixel lands on: the topmost UI element that catches touches, else a
// 2D collider of the map under the main camera; nullptr for bare ground.
engine::GameObject* PressTarget(glm::vec2 at) {
    if (engine::GameObject* element = engine::UiRaycaster::Raycast(at)) return element;
    engine::Camera* camera = engine::Camera::Main();
    if (!camera) return nullptr;
    glm::vec3 world = camera->ScreenToWorldPoint({at, 0.0f});
    engine::Collider2D* collider = engine::Physics2D::OverlapPoint(glm::vec2(world));
    return collider ? &collider->Owner() : nullptr;
}

// One finger down and up at a point, a frame each, as the player's finger does.
void TapAt(Driver& driver, glm::vec2 at) {
    driver.Tapped(at, PressTarget(at));
    driver.GameInput().FeedTouchDown(0, at);
    driver.RunFrame();
    driver.GameInput().FeedTouchUp(0, at);
    driver.RunFrame();
}

engine::GameObject& Named(Driver& driver, const std::string& name) {
    engine::GameObject* object = driver.FindObject(name);
    if (!object) throw StepFailure("no object of the loaded scenes is named \"" + name + "\"");
    return *object;
}

// True when the object is the ancestor itself or lies below it.
bool IsWithin(const engine::GameObject* object, const engine::GameObject& ancestor) {
    for (; object; object = object->Parent())
        if (object == &ancestor) return true;
    return false;
}

// A check that the step itself has already decided: it failed, for the reason given.
class Unmet : public Condition {
public:
    explicit Unmet(std::string why) : why(std::move(why)) {}
    bool Holds(GameView&) const override { return false; }
    std::string Observed(GameView&) const override { return why; }

private:
    std::string why;
};

// A tap on the centre of the named control where it shows: its rectangle, narrowed by the
// scroll views above it. When something else lies on top there (a pop-up, a fade, another
// screen), the tap still lands where it lands, as a player's finger would, and the step counts
// as a failed expectation naming what covered the control. `what` is the step as written.
void TapControl(Driver& driver, const std::string& name, const std::string& what) {
    engine::GameObject& control = Named(driver, name);
    const ControlSpot spot = GameProbe::SpotOf(control);
    const engine::GameObject* top = spot.Top;
    // The control's own parts (its label, its picture) and the panels behind it are not a
    // cover; anything else on top is.
    if (top && !IsWithin(top, control) && !IsWithin(&control, *top))
        driver.Expectation(
            false,
            ParsedCondition{std::make_unique<Unmet>(name + " is covered by " + top->Name), what});
    TapAt(driver, spot.At);
}

std::unique_ptr<Step> ParseTap(const Field& step, const Field& value, const ScenarioContext&) {
    step.ExpectObject({"tap"});
    std::string name = value.Name();
    std::string what = step.Json().dump();
    return Make([name, what](Driver& driver) { TapControl(driver, name, what); });
}

// Presses of the capture arena's shot button, each tap starting `interval` game seconds after
// the one before (a tap itself takes two frames). A match can end before the last press: once
// it is over (the arena then fades out and goes), the presses left are dropped.
std::unique_ptr<Step> ParseShoot(const Field& step, const Field& value, const ScenarioContext&) {
    step.ExpectObject({"shoot"});
    value.ExpectObject({"times", "interval"});
    long long times = value.Has("times") ? value["times"].Integer() : 1;
    if (times < 1 || times > 1000) value["times"].Refuse("expected a whole number from 1 to 1000");
    double interval = value.Has("interval") ? value["interval"].NumberIn(0, 60) : 1.0;
    std::string what = step.Json().dump();
    return Make([times, interval, what](Driver& driver) {
        for (long long i = 0; i < times; ++i) {
            if (i > 0 && (!driver.FindObject("ShotButton") || GameProbe::MatchOver())) break;
            TapControl(driver, "ShotButton", what);
            double rest = interval - 2 * driver.FrameSeconds();
            if (i + 1 < times && rest > 1e-9) RunSeconds(driver, rest);
        }
    });
}

// Where the hunt's map camera shows a point of the map (world units: metres east and north of
// the player), or nothing with the reason when it shows no such point on the screen.
std::optional<glm::vec2> MapScreenPoint(glm::vec3 world, const std::string& what,
                                        std::string& why) {
    const engine::Camera* camera = GameProbe::MapCamera();
    if (!camera) {
        why = "no hunt map is shown";
        return std::nullopt;
    }
    glm::vec3 screen = camera->WorldToScreenPoint(world);
    if (!std::isfinite(screen.x) || !std::isfinite(screen.y)) {
        why = what + " has a position that is not a number";
        return std::nullopt;
    }
    if (screen.x < 0 || screen.y < 0 || screen.x > static_cast<float>(camera->PixelWidth()) ||
        screen.y > static_cast<float>(camera->PixelHeight())) {
        why = what + " is off the screen";
        return std::nullopt;
    }
    return glm::vec2(screen);
}

// What tap_villain names instead of an ID: the villain listed first.
constexpr std::string_view FIRST_VILLAIN = "first";

// Taps a villain's icon where the map camera shows it. A villain that is not on the map (or
// not on the screen) is what a rehearsal checks for, so it fails an expectation instead of
// making the scenario unusable.
class TapVillain : public Step {
public:
    TapVillain(std::string id, std::string what) : id(std::move(id)), what(std::move(what)) {}
    void Run(Driver& driver) const override {
        std::string why;
        if (std::optional<glm::vec2> at = ScreenPoint(why)) {
            TapAt(driver, *at);
            return;
        }
        driver.Expectation(false, ParsedCondition{std::make_unique<Unmet>(why), what});
    }

private:
    std::optional<glm::vec2> ScreenPoint(std::string& why) const {
        const std::vector<VillainSpot> villains = GameProbe::VillainsOnMap();
        const auto found = std::ranges::find_if(villains, [&](const VillainSpot& villain) {
            return id == FIRST_VILLAIN || villain.ID == id;
        });
        if (found == villains.end()) {
            why = id == FIRST_VILLAIN ? "no villain is on the map"
                                      : "villain " + id + " is not on the map";
            return std::nullopt;
        }
        return MapScreenPoint(found->Icon, "the villain's icon", why);
    }

    std::string id;
    std::string what;
};

std::unique_ptr<Step> ParseTapVillain(const Field& step, const Field& value,
                                      const ScenarioContext&) {
    step.ExpectObject({"tap_villain"});
    std::string id = value.Name();
    std::span<const game::RosterEntry> roster = game::Roster();
    if (id != FIRST_VILLAIN && std::none_of(roster.begin(), roster.end(), [&](const auto& entry) {
            return entry.ID == id && entry.Type == game::Character::CharacterType::Villain;
        }))
        value.Refuse("expected \"first\" or the ID of a villain of the roster");
    return std::make_unique<TapVillain>(id, step.Json().dump());
}

// Taps the map where its camera shows the point that many metres east and north of the
// player; a point the map does not show fails an expectation, as a missing villain does.
std::unique_ptr<Step> ParseTapMap(const Field& step, const Field& value, const ScenarioContext&) {
    step.ExpectObject({"tap_map"});
    value.ExpectArray(2, "[east, north] in metres from the player");
    glm::vec3 offset(static_cast<float>(value[0].NumberIn(-100000, 100000)),
                     static_cast<float>(value[1].NumberIn(-100000, 100000)), 0.0f);
    std::string what = step.Json().dump();
    return Make([offset, what](Driver& driver) {
        std::string why;
        if (std::optional<glm::vec2> at = MapScreenPoint(offset, "the point", why)) {
            TapAt(driver, *at);
            return;
        }
        driver.Expectation(false, ParsedCondition{std::make_unique<Unmet>(why), what});
    });
}

std::unique_ptr<Step> ParseTapAt(const Field& step, const Field& value,
                                 const ScenarioContext& context) {
    step.ExpectObject({"tap_at"});
    glm::vec2 at = ReadPixel(value, context);
    return Make([at](Driver& driver) { TapAt(driver, at); });
}

std::unique_ptr<Step> ParseType(const Field& step, const Field& value, const ScenarioContext&) {
    step.ExpectObject({"type"});
    value.ExpectObject({"into", "text"});
    if (!value.Has("into") || !value.Has("text")) value.Refuse("needs \"into\" and \"text\"");
    std::string name = value["into"].Name();
    std::string text = value["text"].Text();
    return Make([name, text](Driver& driver) {
        auto* field = Named(driver, name).GetComponent<engine::InputField>();
        if (!field) throw StepFailure(name + " is not an input field");
        if (!field->EnterText(text)) throw StepFailure("a tap cannot reach " + name + " now");
    });
}

std::unique_ptr<Step> ParseDrag(const Field& step, const Field& value,
                                const ScenarioContext& context) {
    step.ExpectObject({"drag"});
    value.ExpectObject({"from", "to", "seconds"});
    if (!value.Has("from") || !value.Has("to")) value.Refuse("needs \"from\" and \"to\"");
    glm::vec2 from = ReadPixel(value["from"], context);
    glm::vec2 to = ReadPixel(value["to"], context);
    double seconds = ReadSeconds(value);
    return Make([from, to, seconds](Driver& driver) {
        long long frames = GestureFrames(driver, seconds);
        driver.GameInput().FeedTouchDown(0, from);
        driver.RunFrame();
        for (long long i = 1; i <= frames; ++i) {
            float part = static_cast<float>(i) / static_cast<float>(frames);
            driver.GameInput().FeedTouchMove(0, from + (to - from) * part);
            driver.RunFrame();
        }
        driver.GameInput().FeedTouchUp(0, to);
        driver.RunFrame();
    });
}

// Two fingers on opposite sides of a centre, each frame where place(part) puts them.
void TwoFingers(Driver& driver, double seconds,
                const std::function<std::pair<glm::vec2, glm::vec2>(float)>& place) {
    long long frames = GestureFrames(driver, seconds);
    auto [a, b] = place(0);
    driver.GameInput().FeedTouchDown(0, a);
    driver.GameInput().FeedTouchDown(1, b);
    driver.RunFrame();
    for (long long i = 1; i <= frames; ++i) {
        std::tie(a, b) = place(static_cast<float>(i) / static_cast<float>(frames));
        driver.GameInput().FeedTouchMove(0, a);
        driver.GameInput().FeedTouchMove(1, b);
        driver.RunFrame();
    }
    driver.GameInput().FeedTouchUp(0, a);
    driver.GameInput().FeedTouchUp(1, b);
    driver.RunFrame();
}

std::unique_ptr<Step> ParsePinch(const Field& step, const Field& value,
                                 const ScenarioContext& context) {
    step.ExpectObject({"pinch"});
    value.ExpectObject({"centre", "from", "to", "seconds"});
    if (!value.Has("centre") || !value.Has("from") || !value.Has("to"))
        value.Refuse("needs \"centre\", \"from\" and \"to\"");
    glm::vec2 centre = ReadPixel(value["centre"], context);
    double largest = std::max(context.ScreenWidth, context.ScreenHeight);
    float from = static_cast<float>(value["from"].NumberIn(1, largest));
    float to = static_cast<float>(value["to"].NumberIn(1, largest));
    double seconds = ReadSeconds(value);
    return Make([centre, from, to, seconds](Driver& driver) {
        TwoFingers(driver, seconds, [&](float part) {
            glm::vec2 half(0.5f * (from + (to - from) * part), 0);
            return std::pair{centre - half, centre + half};
        });
    });
}

// Fingers of a twist stand this far from its centre.
constexpr float TWIST_RADIUS = 150;

std::unique_ptr<Step> ParseTwist(const Field& step, const Field& value,
                                 const ScenarioContext& context) {
    step.ExpectObject({"twist"});
    value.ExpectObject({"centre", "degrees", "seconds"});
    if (!value.Has("centre") || !value.Has("degrees"))
        value.Refuse("needs \"centre\" and \"degrees\"");
    glm::vec2 centre = ReadPixel(value["centre"], context);
    double degrees = value["degrees"].NumberIn(-360, 360);
    double seconds = ReadSeconds(value);
    return Make([centre, degrees, seconds](Driver& driver) {
        TwoFingers(driver, seconds, [&](float part) {
            double angle = degrees * part * std::numbers::pi / 180;
            glm::vec2 arm(static_cast<float>(std::cos(angle)) * TWIST_RADIUS,
                          static_cast<float>(std::sin(angle)) * TWIST_RADIUS);
            return std::pair{centre - arm, centre + arm};
        });
    });
}

std::unique_ptr<Step> ParseScreenshot(const Field& step, const Field& value,
                                      const ScenarioContext&) {
    step.ExpectObject({"screenshot"});
    std::string file = value.Name();
    if (!file.ends_with(".png") || file.find('/') != std::string::npos || file.starts_with("."))
        value.Refuse("expected a file name ending in .png, without folders");
    return Make([file](Driver& driver) { driver.Screenshot(file); });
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

std::unique_ptr<Step> ParseFacebook(const Field& step, const Field& value, const ScenarioContext&) {
    step.ExpectObject({"facebook"});
    engine::FacebookProfile profile = ReadFacebook(value);
    return Make([profile](Driver& driver) { driver.SetFacebook(profile); });
}

// The AR kit reports statuses for targets of the loaded scenes, then one frame runs: one
// report, or a list of them made in that order within the frame (as a phone's tracker does
// when a target flickers). A name that no loaded trackable has cannot be carried out, as a tap
// on a missing control.
struct TrackableReport {
    std::string Name;
    engine::TrackableBehaviour::Status Status;
};

TrackableReport ReadTrackableReport(const Field& value) {
    value.ExpectObject({"name", "status"});
    if (!value.Has("name") || !value.Has("status")) value.Refuse("needs \"name\" and \"status\"");
    std::string name = value["name"].Name();
    std::string statusName = value["status"].Text();
    std::optional<engine::TrackableBehaviour::Status> status = engine::ParseStatus(statusName);
    if (!status)
        value["status"].Refuse("unknown status \"" + statusName +
                               "\" (known: NO_POSE, LIMITED, DETECTED, TRACKED, EXTENDED_TRACKED)");
    return {name, *status};
}

std::unique_ptr<Step> ParseTrackable(const Field& step, const Field& value,
                                     const ScenarioContext&) {
    step.ExpectObject({"trackable"});
    std::vector<TrackableReport> reports;
    if (value.Json().is_array()) {
        if (value.Json().empty()) value.Refuse("expected at least one report");
        for (size_t i = 0; i < value.Json().size(); ++i)
            reports.push_back(ReadTrackableReport(value[i]));
    } else {
        reports.push_back(ReadTrackableReport(value));
    }
    return Make([reports](Driver& driver) {
        for (const TrackableReport& report : reports) {
            engine::TrackableBehaviour* trackable = engine::TrackableBehaviour::Find(report.Name);
            if (!trackable)
                throw StepFailure("no trackable of the loaded scenes is named \"" + report.Name +
                                  "\"");
            trackable->ReportStatus(report.Status);
        }
        driver.RunFrame();
    });
}

// The phone turns, a share of the turn each frame over the step's time, so that AR cameras
// sweep across the view as a player's aim does.
std::unique_ptr<Step> ParseTurn(const Field& step, const Field& value, const ScenarioContext&) {
    step.ExpectObject({"turn"});
    value.ExpectObject({"yaw", "pitch", "roll", "seconds"});
    if (!value.Has("yaw") && !value.Has("pitch") && !value.Has("roll"))
        value.Refuse("needs \"yaw\", \"pitch\" or \"roll\" (degrees)");
    auto degrees = [&](const char* key) {
        return value.Has(key) ? static_cast<float>(value[key].NumberIn(-360, 360)) : 0.0f;
    };
    glm::vec3 turn(degrees("yaw"), degrees("pitch"), degrees("roll"));
    double seconds = value.Has("seconds") ? value["seconds"].NumberIn(0, 60) : 0.5;
    return Make([turn, seconds](Driver& driver) {
        long long frames = GestureFrames(driver, seconds);
        glm::vec3 share = turn / static_cast<float>(frames);
        for (long long i = 0; i < frames; ++i) {
            engine::Gyro().Turn(share.x, share.y, share.z);
            driver.RunFrame();
        }
    });
}

std::unique_ptr<Step> ParseRestart(const Field& step, const Field& value, const ScenarioContext&) {
    step.ExpectObject({"restart"});
    if (!value.Bool()) value.Refuse("expected true");
    return Make([](Driver& driver) { driver.RestartGame(); });
}

const std::vector<StepKind>& Kinds() {
    static const std::vector<StepKind> kinds = {
        {"wait", ParseWait},
        {"wait_until", ParseWaitUntil},
        {"tap", ParseTap},
        {"tap_at", ParseTapAt},
        {"type", ParseType},
        {"key", ParseKey},
        {"walk", ParseWalk},
        {"teleport", ParseTeleport},
        {"gps", ParseGps},
        {"network", ParseNetwork},
        {"wall_clock", ParseWallClock},
        {"tap_villain", ParseTapVillain},
        {"tap_map", ParseTapMap},
        {"shoot", ParseShoot},
        {"drag", ParseDrag},
        {"pinch", ParsePinch},
        {"twist", ParseTwist},
        {"trackable", ParseTrackable},
        {"turn", ParseTurn},
        {"facebook", ParseFacebook},
        {"screenshot", ParseScreenshot},
        {"restart", ParseRestart},
        {"expect", ParseExpect},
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
    return {found->Parse(field, value, context), std::string(found->Name)};
}

void RunSeconds(Driver& driver, double seconds) {
    long long frames = static_cast<long long>(std::ceil(seconds / driver.FrameSeconds() - 1e-9));
    if (frames < 1) frames = 1;
    for (long long i = 0; i < frames; ++i) driver.RunFrame();
}

}  // namespace shell
