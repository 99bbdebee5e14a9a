/*
 * Checks the conditions that a scenario can expect of a running game, each written as a small JSON
 * object. ParseCondition turns the JSON into a check or throws ScenarioError, and the check then
 * asks a GameView for what it needs. FakeGame stands in for the game: a test fills its public
 * fields, and the overrides answer from them. A rule runs through the tests: a name the game does
 * not know must fail a condition, not satisfy its negative form.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "shell/sim/Condition.h"
#include "shell/sim/FileGlob.h"
#include "support/TempFolder.h"

namespace shell {
namespace {

// A game as the conditions see it, filled by hand.
class FakeGame : public GameView {
public:
    // Empty until a test sets it, which makes any state condition false.
    std::optional<std::string> State;
    bool Transition = false;
    std::string Scene = "Main";
    // Texts and numbers are kept apart, so a test can check that a setting of one type is not
    // taken for the other.
    std::map<std::string, std::string> Texts;
    std::map<std::string, int> Ints;
    std::vector<std::string> Lines;
    std::vector<RequestRecord> Done;
    std::vector<std::string> Urls;
    std::filesystem::path Folder;
    std::map<std::string, Presence> Objects;
    std::map<std::string, std::string> Labels;

    std::optional<std::string> Screen;
    // What the message conditions are tested against; Showing, further down, is a separate list
    // for the messages on screen.
    std::vector<MessageRecord> Messages;
    std::map<std::string, bool> CapturedFlags;
    int VillainCount = 0;

    std::optional<std::string> CurrentState() override { return State; }
    std::optional<std::string> CurrentScreen() override { return Screen; }
    std::vector<MessageRecord> MessagesSinceMark() override { return Messages; }
    std::optional<bool> Captured(const std::string& id) override {
        // The lookup has to come first: operator[] on a map inserts a missing key, and an unknown
        // id would then read as a known villain that is not captured.
        if (!CapturedFlags.contains(id)) return std::nullopt;
        return CapturedFlags[id];
    }
    bool InTransition() override { return Transition; }
    std::string ActiveScene() override { return Scene; }
    // Tells an absent key from one holding "" or 0, which the two readers below cannot do.
    bool HasSetting(const std::string& key) override {
        return Texts.contains(key) || Ints.contains(key);
    }
    std::string SettingText(const std::string& key) override {
        return Texts.contains(key) ? Texts[key] : "";
    }
    int SettingInt(const std::string& key) override { return Ints.contains(key) ? Ints[key] : 0; }
    const std::vector<std::string>& LogLines() override { return Lines; }
    const std::vector<RequestRecord>& Requests() override { return Done; }
    const std::vector<std::string>& OpenedUrls() override { return Urls; }
    const std::filesystem::path& DataFolder() override { return Folder; }
    Presence Object(const std::string& name) override {
        // NONE is a third answer beside active and inactive, so a misspelt name matches neither.
        return Objects.contains(name) ? Objects[name] : Presence::NONE;
    }
    std::optional<std::string> TextOf(const std::string& name) override {
        // No label of that name gives an empty optional, which differs from a label whose text is
        // "".
        if (!Labels.contains(name)) return std::nullopt;
        return Labels[name];
    }
    std::vector<MessageRecord> ShowingMessages() override { return Showing; }
    std::vector<std::string> LogLinesSinceMark() override { return LinesSinceMark; }
    std::vector<MessageRecord> Showing;
    std::vector<std::string> LinesSinceMark;
    int Villains() override { return VillainCount; }
    std::map<std::string, PoseRecord> Poses;
    std::optional<PoseRecord> PoseOf(const std::string& name) override {
        if (!Poses.contains(name)) return std::nullopt;
        return Poses[name];
    }
    std::map<std::string, AnimatorRecord> Animators;
    std::optional<AnimatorRecord> AnimatorOf(const std::string& name) override {
        if (!Animators.contains(name)) return std::nullopt;
        return Animators[name];
    }

    std::map<std::string, float> Fills;
    std::map<std::string, bool> Sounds;
    std::optional<float> FillOf(const std::string& name) override {
        if (!Fills.contains(name)) return std::nullopt;
        return Fills[name];
    }
    // Three answers: playing, silent, or no such sound. Collapsing the last into false would let a
    // misspelt name pass as silent.
    std::optional<bool> SoundPlaying(const std::string& name) override {
        if (!Sounds.contains(name)) return std::nullopt;
        return Sounds[name];
    }
    std::string Orientation() override { return Turned; }
    std::optional<bool> Emitting(const std::string& name) override {
        if (!Emitters.contains(name)) return std::nullopt;
        return Emitters[name];
    }

    std::string Turned = "PORTRAIT";
    std::map<std::string, bool> Emitters;
};

// Runs one condition from its JSON text to its answer. A text that ParseCondition refuses throws
// out of here and fails the test, so a typo in a table cannot pass as an expected false.
bool Holds(GameView& game, const char* text) {
    Json json = Json::parse(text);
    return ParseCondition(Field(json, "expect"), ScenarioContext{true}).Check->Holds(game);
}

struct Case {
    const char* Condition;
    bool Expected;
};

// Mismatches do not stop the loop, and each is reported with its own condition text.
void ExpectAll(GameView& game, std::initializer_list<Case> cases) {
    for (const Case& c : cases) EXPECT_EQ(Holds(game, c.Condition), c.Expected) << c.Condition;
}

TEST(ConditionsTest, StateTransitionAndScene) {
    FakeGame game;
    // No state is set yet, so the state condition must be false rather than fail on the empty
    // optional.
    ExpectAll(game, {{R"({"state": "MENU"})", false}, {R"({"in_transition": false})", true}});
    game.State = "MENU";
    game.Transition = true;
    ExpectAll(game, {{R"({"state": "MENU"})", true},
                     {R"({"state": "HUNT"})", false},
                     {R"({"in_transition": true})", true},
                     {R"({"scene": "Main"})", true},
                     {R"({"scene": "Hunt"})", false}});
}

TEST(ConditionsTest, SettingsCompareAsTheGameReadsThem) {
    FakeGame game;
    game.Texts["UserName"] = "Ana";
    game.Texts["Empty"] = "";
    game.Ints["ALLOWED_DEVICES"] = 1;
    game.Ints["Zero"] = 0;
    // The type of the JSON value counts. The number 1 does not equal the text "1", and UserName
    // against 0 is false even though SettingInt would answer 0 for it, since the key exists and
    // holds a text.
    ExpectAll(game, {{R"({"setting": {"key": "UserName", "value": "Ana"}})", true},
                     {R"({"setting": {"key": "UserName", "value": "ana"}})", false},
                     {R"({"setting": {"key": "UserName", "value": null}})", false},
                     {R"({"setting": {"key": "Missing", "value": null}})", true},
                     // An absent key reads "" and 0, as the game sees it; null tells them apart.
                     {R"({"setting": {"key": "Missing", "value": ""}})", true},
                     {R"({"setting": {"key": "Empty", "value": null}})", false},
                     {R"({"setting": {"key": "ALLOWED_DEVICES", "value": 1}})", true},
                     {R"({"setting": {"key": "ALLOWED_DEVICES", "value": "1"}})", false},
                     {R"({"setting": {"key": "UserName", "value": 0}})", false},
                     {R"({"setting": {"key": "Zero", "value": 0}})", true}});
}

TEST(ConditionsTest, LogRequestsAndUrlsMatchAnyEntry) {
    FakeGame game;
    game.Lines = {"[FSM] Changing 'INTRODUCTION' => 'REGISTER'"};
    // Two requests that differ in method, address and status, so a condition mixing fields of both
    // can be told from one that fits a single request.
    game.Done = {{"GET", "http://h/wp-json/wp/v2/destinos", 200, ""},
                 {"PUT", "http://h/wp-json/wp/v2/passwordsravok/57", 401, ""}};
    game.Urls = {"https://maps.example/?q=-23.55,-46.63"};
    // One entry has to meet every field given: PUT with status 200 is false, although there is a
    // PUT and there is a 200. An empty request asks for nothing and accepts any entry. Log lines
    // and opened addresses match on a part of the text.
    ExpectAll(game,
              {{R"({"log": "=> 'REGISTER'"})", true},
               {R"({"log": "=> 'MENU'"})", false},
               {R"({"request": {}})", true},
               {R"({"request": {"method": "PUT", "url_ends_with": "/passwordsravok/57"}})", true},
               {R"({"request": {"method": "PUT", "status": 200}})", false},
               {R"({"request": {"url_ends_with": "/destinos", "status": 200}})", true},
               {R"({"url_opened": "maps"})", true},
               {R"({"url_opened": "geo:"})", false}});
}

TEST(ConditionsTest, AnUnknownObjectNameFailsBothActiveAndInactive) {
    FakeGame game;
    game.Objects["Shown"] = Presence::ACTIVE;
    game.Objects["Hidden"] = Presence::INACTIVE;
    // "inactive" is not simply the opposite of "active": for "Misspelt" both are false, so a
    // scenario with a typo fails instead of passing by accident.
    ExpectAll(game, {{R"({"active": "Shown"})", true},
                     {R"({"inactive": "Shown"})", false},
                     {R"({"active": "Hidden"})", false},
                     {R"({"inactive": "Hidden"})", true},
                     {R"({"active": "Misspelt"})", false},
                     {R"({"inactive": "Misspelt"})", false}});
}

TEST(ConditionsTest, ScreensMessagesAndCapturedFlags) {
    FakeGame game;
    // With no flags known, "captured" and "not_captured" are both false for the same id.
    // "no_message" does hold on an empty list, because it names nothing that could be misspelt.
    ExpectAll(game, {{R"({"screen": "MENU"})", false},
                     {R"({"no_message": true})", true},
                     {R"({"message": {}})", false},
                     {R"({"captured": "krazzo"})", false},
                     {R"({"not_captured": "krazzo"})", false}});
    game.Screen = "MENU";
    game.Messages = {{"error", "Erro", "Sem internet", 3}, {"hero", "Parabéns", "Capturado", 4}};
    game.CapturedFlags = {{"krazzo", true}, {"ladysombra", false}};
    // As with requests, the fields must fit one message: "Capturado" is the body of the hero
    // message, so asking for it on the error panel is false.
    ExpectAll(game, {{R"({"screen": "MENU"})", true},
                     {R"({"no_message": true})", false},
                     {R"({"message": {}})", true},
                     {R"({"message": {"panel": "error", "title": "Erro"}})", true},
                     {R"({"message": {"panel": "error", "body": "Capturado"}})", false},
                     {R"({"message": {"panel": "success"}})", false},
                     {R"({"captured": "krazzo"})", true},
                     {R"({"not_captured": "ladysombra"})", true},
                     {R"({"captured": "ladysombra"})", false}});
}

TEST(ConditionsTest, TextsCompareExactly) {
    FakeGame game;
    game.Labels["DistanceText"] = "12,35 Km";
    game.Labels["NameInputField"] = "";
    // The whole text must agree, so "12,35" does not match "12,35 Km". An empty text is met by the
    // empty input field but not by a name that has no label.
    ExpectAll(game, {{R"({"text": {"of": "DistanceText", "is": "12,35 Km"}})", true},
                     {R"({"text": {"of": "DistanceText", "is": "12,35"}})", false},
                     {R"({"text": {"of": "NameInputField", "is": ""}})", true},
                     {R"({"text": {"of": "Misspelt", "is": ""}})", false}});
}

TEST(ConditionsTest, TransformsCompareWithinTheirToleranceAndRotationsAsTurns) {
    FakeGame game;
    // Turned a quarter about z: as Euler angles (0, 0, 90), (0, 0, -270) or (180, 180, -90).
    game.Poses["Icon"] = {{10, 20, 0},
                          {12, 12, 1},
                          glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)),
                          {0, 0, 90}};
    // Without "within" an offset of 0.02 is already too much; with a margin of 1, an offset of 0.5
    // passes. For rotations the margin is in degrees: 80 against 90 is 10 apart, so 11 accepts it.
    // When position and scale are both given, both must fit, and the wrong scale alone makes the
    // condition false.
    ExpectAll(
        game,
        {{R"({"transform": {"of": "Icon", "position": [10, 20, 0]}})", true},
         {R"({"transform": {"of": "Icon", "position": [10.02, 20, 0]}})", false},
         {R"({"transform": {"of": "Icon", "position": [10.5, 20, 0], "within": 1}})", true},
         {R"({"transform": {"of": "Icon", "scale": [12, 12, 1]}})", true},
         {R"({"transform": {"of": "Icon", "scale": [1, 1, 1]}})", false},
         {R"({"transform": {"of": "Icon", "rotation": [0, 0, 90]}})", true},
         {R"({"transform": {"of": "Icon", "rotation": [0, 0, -270]}})", true},
         {R"({"transform": {"of": "Icon", "rotation": [180, 180, -90]}})", true},
         {R"({"transform": {"of": "Icon", "rotation": [0, 0, 80]}})", false},
         {R"({"transform": {"of": "Icon", "rotation": [0, 0, 80], "within": 11}})", true},
         {R"({"transform": {"of": "Icon", "position": [10, 20, 0], "scale": [1, 1, 1]}})", false},
         {R"({"transform": {"of": "Missing", "scale": [1, 1, 1]}})", false}});
}

TEST(ConditionsTest, AnimatorsCompareTheirStateAndFloats) {
    FakeGame game;
    game.Animators["TimeText"] = {"Pulse", {{"Speed", 0.5f}}};
    // "state" and "floats" can be asked for separately. An unset parameter counts as 0, but an
    // animator that does not exist fails whatever is asked of it.
    ExpectAll(game, {{R"({"animator": {"of": "TimeText", "state": "Pulse"}})", true},
                     {R"({"animator": {"of": "TimeText", "state": "Idle"}})", false},
                     {R"({"animator": {"of": "TimeText", "floats": {"Speed": 0.5}}})", true},
                     {R"({"animator": {"of": "TimeText", "floats": {"Speed": 0}}})", false},
                     // A parameter never set reads 0, as the animator reads it.
                     {R"({"animator": {"of": "TimeText", "floats": {"Other": 0}}})", true},
                     {R"({"animator": {"of": "Missing", "state": "Pulse"}})", false}});
}

TEST(ConditionsTest, MotionConditionsRefuseWhatTheyCannotCheck) {
    // In order: no name, nothing to compare, two numbers where three are needed, a negative
    // margin, an unknown field, an animator with nothing to compare, an animator without a name,
    // and a text where a number belongs.
    const char* broken[] = {
        R"({"transform": {"position": [0, 0, 0]}})",
        R"({"transform": {"of": "Icon"}})",
        R"({"transform": {"of": "Icon", "scale": [1, 1]}})",
        R"({"transform": {"of": "Icon", "scale": [1, 1, 1], "within": -1}})",
        R"({"transform": {"of": "Icon", "size": [1, 1, 1]}})",
        R"({"animator": {"of": "Icon"}})",
        R"({"animator": {"state": "Shake"}})",
        R"({"animator": {"of": "Icon", "floats": {"Speed": "fast"}}})",
    };
    for (const char* text : broken) {
        Json json = Json::parse(text);
        // The refusal comes from parsing, before any game is asked, so a badly written condition
        // is not mistaken for one that is merely not met yet.
        EXPECT_THROW(ParseCondition(Field(json, "expect"), ScenarioContext{true}), ScenarioError)
            << text;
    }
}

// A fill compares within its margin (a thousandth unless told); a sound is playing or silent,
// and a name no image or audio source has fails every form.
TEST(ConditionsTest, FillsAndSounds) {
    FakeGame game;
    game.Fills["ProgressBarImage"] = 0.5f;
    game.Sounds["CountdownSound"] = true;
    game.Sounds["BatsSound"] = false;
    // 0.505 is 0.005 away from 0.5: more than a thousandth, less than the 0.01 given in the next
    // row. The misspelt fill has a margin of 1, wide enough for any fill from 0 to 1, and still
    // fails because there is nothing to compare.
    ExpectAll(game, {{R"({"fill": {"of": "ProgressBarImage", "is": 0.5}})", true},
                     {R"({"fill": {"of": "ProgressBarImage", "is": 0.505}})", false},
                     {R"({"fill": {"of": "ProgressBarImage", "is": 0.505, "within": 0.01}})", true},
                     {R"({"fill": {"of": "Misspelt", "is": 0.5, "within": 1}})", false},
                     {R"({"sound": {"playing": "CountdownSound"}})", true},
                     {R"({"sound": {"silent": "CountdownSound"}})", false},
                     {R"({"sound": {"silent": "BatsSound"}})", true},
                     {R"({"sound": {"playing": "Misspelt"}})", false},
                     {R"({"sound": {"silent": "Misspelt"}})", false}});
}

TEST(ConditionsTest, FilePatternsLookInsideTheDataFolder) {
    testing_support::TempFolder root;
    // The folders must exist first, since opening an output stream does not create them.
    std::filesystem::create_directories(root / "data/Gallery/old");
    std::ofstream(root / "data/Gallery/photo-1.png") << "png";
    std::ofstream(root / "data/Gallery/old/photo-0.jpg") << "jpg";
    // A real file beside the data folder, so the checks below fail if a pattern reaches outside
    // it.
    std::ofstream(root / "outside.png") << "png";
    FakeGame game;
    game.Folder = root / "data";
    ExpectAll(game, {{R"({"file": "Gallery/*.png"})", true},
                     {R"({"file": "Gallery/*.jpg"})", false},
                     {R"({"file": "Gallery/*/photo-?.jpg"})", true},
                     {R"({"file": "*.png"})", false},
                     // A folder is not a file.
                     {R"({"file": "Gallery"})", false}});
    // The file named here does exist, so false shows that ".." is not followed, not that nothing
    // was there.
    EXPECT_FALSE(AnyFileMatches(game.Folder, "../outside.png"));
    // An absolute path is reported as a problem from the pattern's text alone, without looking
    // into a folder.
    EXPECT_NE(PatternProblem("/etc/passwd"), "");
}

TEST(ConditionsTest, OrientationAndParticlesReadWhatTheGameSet) {
    FakeGame game;
    game.Turned = "LANDSCAPE_LEFT";
    game.Emitters["FireGarage"] = true;
    game.Emitters["BatParticles"] = false;
    ExpectAll(game, {{R"({"orientation": "LANDSCAPE_LEFT"})", true},
                     {R"({"orientation": "PORTRAIT"})", false},
                     {R"({"emitting": "FireGarage"})", true},
                     {R"({"emitting": "BatParticles"})", false},
                     // A misspelt name never passes.
                     {R"({"emitting": "Fire"})", false}});
    const nlohmann::json sideways = nlohmann::json::parse(R"({"orientation": "SIDEWAYS"})");
    // An orientation outside the known names is refused while parsing. Were it merely false, a
    // scenario would wait for something that can never come true.
    EXPECT_THROW(ParseCondition(Field(sideways, "expect"), ScenarioContext{true}), ScenarioError);
}

}  // namespace
}  // namespace shell
