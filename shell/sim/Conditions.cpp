// The table of condition kinds. A kind whose game piece is not in this build has an entry
// that names the missing piece, so a scenario using it is refused before the game starts.
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string_view>

#include "content/Roster.h"
#include "game/common/GameStateEnum.h"
#include "shell/sim/Condition.h"
#include "shell/sim/FileGlob.h"
#include "shell/sim/MotionConditions.h"

namespace shell {

namespace {

using game::RosterEntry;
using Parser = std::function<std::unique_ptr<Condition>(const Field&, const ScenarioContext&)>;

// One row of the table. Name is a view of a string literal, so it stays valid for the whole run.
// Parse receives the value under that key, not the whole condition object, and either returns a
// condition or refuses the field.
struct ConditionKind {
    std::string_view Name;
    Parser Parse;
};

// A condition made of two functions, for the kinds that need no more.
class Check : public Condition {
public:
    using Test = std::function<bool(GameView&)>;
    using Show = std::function<std::string(GameView&)>;
    Check(Test test, Show show = {}) : test(std::move(test)), show(std::move(show)) {}
    bool Holds(GameView& game) const override { return test(game); }
    // A kind may leave out its second function, and calling an empty std::function throws, so the
    // case is tested here and gives the empty text that means nothing useful can be said.
    std::string Observed(GameView& game) const override { return show ? show(game) : ""; }

private:
    // Both functions run after the parser that made them has returned, so they must own what they
    // use. That is why the parsers capture their names and numbers by value.
    Test test;
    Show show;
};

// A condition on the pop-ups since the previous message condition.
class MessageCheck : public Check {
public:
    using Check::Check;
    bool ReadsMessages() const override { return true; }
};

template <class... Args>
std::unique_ptr<Condition> Make(Args&&... args) {
    // This builds a plain Check, which leaves the message and log marks alone. A kind that has to
    // move a mark must build MessageCheck or LogCheck itself.
    return std::make_unique<Check>(std::forward<Args>(args)...);
}

std::unique_ptr<Condition> ParseState(const Field& field, const ScenarioContext&) {
    std::string name = field.Name();
    bool found = false;
    game::StateFromName(name, &found);
    // A misspelt state is refused while the scenario is read. Otherwise it would just never match,
    // and a wait for it could not succeed.
    if (!found)
        field.Refuse("unknown state \"" + name + "\" (expected a member name such as MENU)");
    // The current state is optional, and an empty optional does not equal any name, so the
    // condition fails while the game has no state.
    return Make([name](GameView& game) { return game.CurrentState() == name; },
                [](GameView& game) { return "state is " + game.CurrentState().value_or("none"); });
}

std::unique_ptr<Condition> ParseInTransition(const Field& field, const ScenarioContext&) {
    bool wanted = field.Bool();
    return Make([wanted](GameView& game) { return game.InTransition() == wanted; },
                [](GameView& game) {
                    return std::string(game.InTransition() ? "in" : "not in") + " transition";
                });
}

std::unique_ptr<Condition> ParseScene(const Field& field, const ScenarioContext&) {
    std::string name = field.Name();
    return Make([name](GameView& game) { return game.ActiveScene() == name; },
                [](GameView& game) { return "active scene is \"" + game.ActiveScene() + "\""; });
}

std::unique_ptr<Condition> ParseSetting(const Field& field, const ScenarioContext&) {
    field.ExpectObject({"key", "value"});
    if (!field.Has("key")) field.Refuse("needs \"key\"");
    if (!field.Has("value")) field.Refuse("needs \"value\" (a text, a whole number or null)");
    std::string key = field["key"].Name();
    Field value = field["value"];
    // Shared by the three forms below. A non-empty text is shown in quotes and anything else as
    // its number, so a stored 3 reads as 3 and a stored text \"3\" keeps its quotes.
    auto show = [key](GameView& game) {
        if (!game.HasSetting(key)) return key + " is absent";
        std::string text = game.SettingText(key);
        return key + " is " +
               (text.empty() ? std::to_string(game.SettingInt(key)) : "\"" + text + "\"");
    };
    // The type of the JSON value chooses the test: null asks for an absent key, a string compares
    // texts, and what remains must be a whole number.
    if (value.Json().is_null())
        return Make([key](GameView& game) { return !game.HasSetting(key); }, show);
    if (value.Json().is_string()) {
        // The store reads an absent key as "", as the game sees it.
        std::string text = value.Text();
        return Make([key, text](GameView& game) { return game.SettingText(key) == text; }, show);
    }
    long long number = value.Integer();
    // The number is read as 64 bits so that this check can see an overflow: 2147483648 is refused
    // here instead of being compared with a value the store could not hold.
    if (number < INT32_MIN || number > INT32_MAX) value.Refuse("the store holds 32-bit integers");
    return Make(
        [key, number](GameView& game) {
            // The second test keeps a setting that holds a text from passing as a number, whatever
            // the store returns for its integer.
            return game.SettingInt(key) == number && game.SettingText(key).empty();
        },
        show);
}

// A condition on the debug log; it marks the lines seen so far for the next no_log.
class LogCheck : public Check {
public:
    using Check::Check;
    bool ReadsLog() const override { return true; }
};

std::unique_ptr<Condition> ParseLog(const Field& field, const ScenarioContext& context) {
    std::string text = field.Name();
    if (!context.DebugLog)
        field.Refuse("the debug log is kept only with \"debug_log\": true in the scenario");
    // This searches the whole log, not just the lines since the mark, so a line written long ago
    // still counts. It is a LogCheck all the same, because checking it moves the mark from which
    // the next no_log starts.
    return std::make_unique<LogCheck>([text](GameView& game) {
        const auto& lines = game.LogLines();
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find(text) != std::string::npos;
        });
    });
}

std::unique_ptr<Condition> ParseRequest(const Field& field, const ScenarioContext&) {
    // Each field is optional and an absent one accepts any request, so an empty object holds as
    // soon as one request has been recorded.
    field.ExpectObject({"method", "url_ends_with", "status"});
    std::optional<std::string> method;
    std::optional<std::string> ending;
    std::optional<long> status;
    if (field.Has("method")) {
        method = field["method"].Name();
        if (*method != "GET" && *method != "POST" && *method != "PUT")
            field["method"].Refuse("expected GET, POST or PUT");
    }
    if (field.Has("url_ends_with")) ending = field["url_ends_with"].Text();
    if (field.Has("status")) {
        long long code = field["status"].Integer();
        // The range is checked on the 64-bit value, so the narrowing below cannot change it.
        if (code < 0 || code > 999) field["status"].Refuse("expected an HTTP status (0 for none)");
        status = static_cast<long>(code);
    }
    return Make([method, ending, status](GameView& game) {
        const auto& requests = game.Requests();
        // One single request must meet all the given fields. With method POST and status 200, a
        // POST answered 500 and a GET answered 200 do not add up to a match.
        return std::any_of(requests.begin(), requests.end(), [&](const RequestRecord& r) {
            return (!method || r.Method == *method) && (!ending || r.Url.ends_with(*ending)) &&
                   (!status || r.Status == *status);
        });
    });
}

std::unique_ptr<Condition> ParseFile(const Field& field, const ScenarioContext&) {
    std::string pattern = field.Text();
    // The pattern is checked once while the scenario is read, so a malformed one is refused with
    // its field named and does not turn into a condition that finds no file.
    if (std::string problem = PatternProblem(pattern); !problem.empty()) field.Refuse(problem);
    return Make([pattern](GameView& game) { return AnyFileMatches(game.DataFolder(), pattern); });
}

std::unique_ptr<Condition> ParseUrlOpened(const Field& field, const ScenarioContext&) {
    std::string text = field.Name();
    return Make([text](GameView& game) {
        const auto& urls = game.OpenedUrls();
        // Any address opened so far counts, and the text may stand anywhere in it, with upper and
        // lower case told apart.
        return std::any_of(urls.begin(), urls.end(), [&](const std::string& url) {
            return url.find(text) != std::string::npos;
        });
    });
}

// Returns a parser instead of a condition, so that active and inactive share one body and differ
// only in the captured flag.
Parser ParsePresence(bool active) {
    return [active](const Field& field, const ScenarioContext&) {
        std::string name = field.Name();
        auto show = [name](GameView& game) {
            // Each absent or inactive case returns its own text; the active one leaves the switch
            // and uses the return below it.
            switch (game.Object(name)) {
                case Presence::NONE:
                    return "no object is named \"" + name + "\"";
                case Presence::INACTIVE:
                    return name + " is inactive";
                case Presence::ACTIVE:
                    break;
            }
            return name + " is active";
        };
        // A name no object has fails both forms: a misspelt name never passes.
        return Make(
            [name, active](GameView& game) {
                return game.Object(name) == (active ? Presence::ACTIVE : Presence::INACTIVE);
            },
            show);
    };
}

std::unique_ptr<Condition> ParseText(const Field& field, const ScenarioContext&) {
    field.ExpectObject({"of", "is"});
    if (!field.Has("of") || !field.Has("is")) field.Refuse("needs \"of\" and \"is\"");
    std::string name = field["of"].Name();
    std::string text = field["is"].Text();
    // An element that does not exist gives an empty optional, which differs from every text, the
    // empty one included. Expecting \"\" therefore still requires the element to be there.
    return Make([name, text](GameView& game) { return game.TextOf(name) == text; },
                [name](GameView& game) {
                    std::optional<std::string> shown = game.TextOf(name);
                    return shown ? name + " reads \"" + *shown + "\""
                                 : "no text element or input field is named \"" + name + "\"";
                });
}

std::unique_ptr<Condition> ParseScreen(const Field& field, const ScenarioContext&) {
    std::string name = field.Name();
    // Screens are named by the states, so the same lookup checks the spelling. The comparison
    // itself is with the screen shown, not with the state of the game.
    bool found = false;
    game::StateFromName(name, &found);
    if (!found)
        field.Refuse("unknown screen \"" + name + "\" (expected a state name such as MENU)");
    return Make(
        [name](GameView& game) { return game.CurrentScreen() == name; },
        [](GameView& game) { return "screen is " + game.CurrentScreen().value_or("none"); });
}

// Serves both message kinds. It reads the pop-ups since the mark, so it has to be called before
// the mark moves, or it would report none.
std::string ShowMessages(GameView& game) {
    std::vector<MessageRecord> messages = game.MessagesSinceMark();
    if (messages.empty()) return "no pop-up since the previous message condition";
    std::string shown;
    for (const MessageRecord& m : messages)
        shown += (shown.empty() ? "" : "; ") + m.Panel + " \"" + m.Title + "\": \"" + m.Body + "\"";
    return "pop-ups: " + shown;
}

// A pop-up as a condition describes it: panel, title and body, each optional.
struct PopUpPattern {
    std::optional<std::string> Panel;
    std::optional<std::string> Title;
    std::optional<std::string> Body;

    // Given fields must be equal in full, not just contained. A pattern with no field matches any
    // pop-up.
    bool Matches(const MessageRecord& m) const {
        return (!Panel || m.Panel == *Panel) && (!Title || m.Title == *Title) &&
               (!Body || m.Body == *Body);
    }
    // An empty list gives false even for an empty pattern, so at least one pop-up is needed.
    bool MatchesAny(const std::vector<MessageRecord>& messages) const {
        return std::any_of(messages.begin(), messages.end(),
                           [this](const MessageRecord& m) { return Matches(m); });
    }
};

PopUpPattern ParsePopUpPattern(const Field& field) {
    field.ExpectObject({"panel", "title", "body"});
    PopUpPattern pattern;
    if (field.Has("panel")) {
        pattern.Panel = field["panel"].Name();
        // The panel comes from a fixed set, so a wrong name is refused here; titles and bodies are
        // free text and cannot be checked in advance.
        if (*pattern.Panel != "error" && *pattern.Panel != "success" && *pattern.Panel != "hero")
            field["panel"].Refuse("expected error, success or hero");
    }
    if (field.Has("title")) pattern.Title = field["title"].Text();
    if (field.Has("body")) pattern.Body = field["body"].Text();
    return pattern;
}

std::unique_ptr<Condition> ParseMessage(const Field& field, const ScenarioContext&) {
    PopUpPattern pattern = ParsePopUpPattern(field);
    // Built as a MessageCheck so that the pop-ups seen by this condition do not count again for
    // the next one.
    return std::make_unique<MessageCheck>(
        [pattern](GameView& game) { return pattern.MatchesAny(game.MessagesSinceMark()); },
        ShowMessages);
}

std::unique_ptr<Condition> ParseNoMessage(const Field& field, const ScenarioContext&) {
    // The test below does not look at the value, so false has to be refused: it would otherwise be
    // checked as if it were true.
    if (!field.Bool()) field.Refuse("expected true");
    return std::make_unique<MessageCheck>(
        [](GameView& game) { return game.MessagesSinceMark().empty(); }, ShowMessages);
}

std::unique_ptr<Condition> ParseNoLog(const Field& field, const ScenarioContext& context) {
    std::string text = field.Name();
    // Without a kept log no line could ever be found and the condition would hold whatever the
    // game did, so the scenario is refused instead.
    if (!context.DebugLog)
        field.Refuse("the debug log is kept only with \"debug_log\": true in the scenario");
    // Finds the first offending line since the mark. The test needs to know just whether there is
    // one, while the failure text quotes it, so both share this search.
    auto written = [text](GameView& game) -> std::optional<std::string> {
        for (const std::string& line : game.LogLinesSinceMark())
            if (line.find(text) != std::string::npos) return line;
        return std::nullopt;
    };
    return std::make_unique<LogCheck>(
        [written](GameView& game) { return !written(game); },
        [written](GameView& game) { return "written: \"" + written(game).value_or("") + "\""; });
}

std::unique_ptr<Condition> ParseShowing(const Field& field, const ScenarioContext&) {
    PopUpPattern pattern = ParsePopUpPattern(field);
    // This looks at the pop-ups on the screen at the moment of the check, not at those since the
    // mark. As a plain Check it also leaves the mark where it is, so a later message condition
    // still sees them.
    return Make([pattern](GameView& game) { return pattern.MatchesAny(game.ShowingMessages()); },
                [](GameView& game) {
                    std::string shown;
                    for (const MessageRecord& m : game.ShowingMessages())
                        shown += (shown.empty() ? "" : "; ") + m.Panel + " \"" + m.Title + "\"";
                    return shown.empty() ? "no pop-up is on the screen" : "on the screen: " + shown;
                });
}

Parser ParseCaptured(bool captured) {
    return [captured](const Field& field, const ScenarioContext&) {
        std::string id = field.Name();
        std::span<const RosterEntry> roster = game::Roster();
        // The ID is compared with the roster while the scenario is read, which separates a
        // misspelt ID, refused here, from a known character that is not loaded, reported when the
        // condition is checked.
        if (std::none_of(roster.begin(), roster.end(),
                         [&](const RosterEntry& entry) { return entry.ID == id; }))
            field.Refuse("no character of the roster has the ID \"" + id + "\"");
        // Captured gives an empty optional for a character that is not loaded. That equals neither
        // true nor false, so captured and not_captured both fail for it.
        return Make([id, captured](GameView& game) { return game.Captured(id) == captured; },
                    [id](GameView& game) {
                        std::optional<bool> flag = game.Captured(id);
                        if (!flag) return "no character " + id + " is loaded";
                        return id + (*flag ? " is captured" : " is not captured");
                    });
    };
}

std::unique_ptr<Condition> ParseVillains(const Field& field, const ScenarioContext&) {
    long long count = field.Integer();
    if (count < 0) field.Refuse("expected a number of villains, 0 or more");
    // The count is capped before the cast because it was read as 64 bits: 5000000000 does not fit
    // an int, while the cap of 1000000 does.
    int wanted = static_cast<int>(std::min(count, 1000000LL));
    return Make([wanted](GameView& game) { return game.Villains() == wanted; },
                [](GameView& game) { return std::to_string(game.Villains()) + " villains"; });
}

// What the arena's bars and the scenes' sounds show: an image's fill and an audio source.
std::unique_ptr<Condition> ParseFill(const Field& field, const ScenarioContext&) {
    field.ExpectObject({"of", "is", "within"});
    if (!field.Has("of") || !field.Has("is")) field.Refuse("needs \"of\" and \"is\"");
    std::string name = field["of"].Name();
    double wanted = field["is"].NumberIn(0, 1);
    // Without a tolerance in the scenario, a fill may differ from the wanted value by 0.001 either
    // way.
    double within = field.Has("within") ? field["within"].NumberIn(0, 1) : 0.001;
    return Make(
        [name, wanted, within](GameView& game) {
            std::optional<float> fill = game.FillOf(name);
            // The fill is a float and the wanted value a double, so even equal decimals differ a
            // little: 0.1 as a float is about 0.1000000015. The extra 1e-6 lets such a pair pass
            // when the tolerance is 0. A missing image fails before its value is read.
            return fill && std::abs(*fill - wanted) <= within + 1e-6;
        },
        [name](GameView& game) {
            std::optional<float> fill = game.FillOf(name);
            return fill ? name + " is filled to " + std::to_string(*fill)
                        : "no image is named \"" + name + "\"";
        });
}

std::unique_ptr<Condition> ParseSound(const Field& field, const ScenarioContext&) {
    field.ExpectObject({"playing", "silent"});
    // The two answers are equal when both keys are present or both are absent, so this one
    // comparison demands exactly one of them.
    if (field.Has("playing") == field.Has("silent"))
        field.Refuse("needs either \"playing\" or \"silent\" (an audio source's name)");
    bool playing = field.Has("playing");
    std::string name = field[playing ? "playing" : "silent"].Name();
    // A name no audio source has fails both forms, as a misspelt object name does.
    return Make([name, playing](GameView& game) { return game.SoundPlaying(name) == playing; },
                [name](GameView& game) {
                    std::optional<bool> now = game.SoundPlaying(name);
                    if (!now) return "no audio source is named \"" + name + "\"";
                    return name + (*now ? " is playing" : " is silent");
                });
}

// The screen orientation the game set, and whether a particle system emits.
std::unique_ptr<Condition> ParseOrientation(const Field& field, const ScenarioContext&) {
    std::string name = field.Text();
    static const std::vector<std::string> known{"PORTRAIT", "PORTRAIT_UPSIDE_DOWN",
                                                "LANDSCAPE_LEFT", "LANDSCAPE_RIGHT", "AUTO"};
    // The names must match those the game view reports letter for letter, so an unknown one is
    // refused here and does not become a condition that cannot hold.
    if (std::find(known.begin(), known.end(), name) == known.end())
        field.Refuse("unknown orientation \"" + name +
                     "\" (expected PORTRAIT, LANDSCAPE_LEFT, LANDSCAPE_RIGHT or AUTO)");
    return Make([name](GameView& game) { return game.Orientation() == name; },
                [](GameView& game) { return "orientation is " + game.Orientation(); });
}

std::unique_ptr<Condition> ParseEmitting(const Field& field, const ScenarioContext&) {
    std::string name = field.Name();
    // The result is optional, and comparing it with true makes a missing particle system fail like
    // one that is not emitting. The text below tells the two apart.
    return Make([name](GameView& game) { return game.Emitting(name) == true; },
                [name](GameView& game) {
                    const std::optional<bool> emitting = game.Emitting(name);
                    if (!emitting) return "no particle system is named \"" + name + "\"";
                    return name + (*emitting ? " emits" : " does not emit");
                });
}

// The table is built at the first call and shared afterwards. The search takes the first row with
// a matching name, so names must be unique, and the order of the rows is the order in which the
// error for an unknown kind lists them.
const std::vector<ConditionKind>& Kinds() {
    static const std::vector<ConditionKind> kinds = {
        {"state", ParseState},
        {"in_transition", ParseInTransition},
        {"scene", ParseScene},
        {"screen", ParseScreen},
        {"message", ParseMessage},
        {"no_message", ParseNoMessage},
        {"setting", ParseSetting},
        {"log", ParseLog},
        {"request", ParseRequest},
        {"villains", ParseVillains},
        {"captured", ParseCaptured(true)},
        {"not_captured", ParseCaptured(false)},
        {"file", ParseFile},
        {"url_opened", ParseUrlOpened},
        {"active", ParsePresence(true)},
        {"inactive", ParsePresence(false)},
        {"text", ParseText},
        {"transform", ParseTransform},
        {"animator", ParseAnimator},
        {"showing", ParseShowing},
        {"no_log", ParseNoLog},
        {"fill", ParseFill},
        {"sound", ParseSound},
        {"orientation", ParseOrientation},
        {"emitting", ParseEmitting},
    };
    return kinds;
}

}  // namespace

ParsedCondition ParseCondition(const Field& field, const ScenarioContext& context) {
    // The size is checked before the first key is read, as an empty object has none. Two keys are
    // refused too, so conditions cannot be combined in one object.
    if (!field.IsObject() || field.Json().size() != 1)
        field.Refuse("expected a condition: an object with one key such as {\"state\": \"MENU\"}");
    const std::string& name = field.Json().begin().key();
    for (const ConditionKind& kind : Kinds()) {
        if (kind.Name != name) continue;
        Field value = field[name];
        // The value goes to the parser, but the text kept for the trace is the whole object, kind
        // included, such as {\"state\":\"MENU\"}.
        return {kind.Parse(value, context), field.Json().dump()};
    }
    // Reached only when no row matched. The known names are gathered from the table itself, so a
    // new row shows up in this message without further work.
    std::string known;
    for (const ConditionKind& kind : Kinds())
        known += (known.empty() ? "" : ", ") + std::string(kind.Name);
    // The path is joined with a dot unless the field is the root: a condition under expect with
    // the key stat is reported as expect.stat, and at the root as stat alone.
    throw ScenarioError(field.Where().empty() ? name : field.Where() + "." + name,
                        "unknown condition (known: " + known + ")");
}

}  // namespace shell
