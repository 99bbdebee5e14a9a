/*
 * Checks scenario conditions written as JSON against a game faked by hand, so no engine runs. A
 * test fills the fields of FakeGame and gives ExpectAll the condition texts with the result each
 * should have; Holds parses a text and lets the condition question the fake through GameView. The
 * fake reports an unknown object, label, fill, sound or captured id apart from one that is hidden,
 * empty or off, and the conditions must keep that difference. Fields may change between two
 * ExpectAll calls, since each case is parsed and checked afresh.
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
    // Empty stands for a game with no current state, which a state condition must not match.
    std::optional<std::string> State;
    bool Transition = false;
    std::string Scene = "Main";
    std::map<std::string, std::string> Texts;
    std::map<std::string, int> Ints;
    std::vector<std::string> Lines;
    std::vector<RequestRecord> Done;
    std::vector<std::string> Urls;
    std::filesystem::path Folder;
    std::map<std::string, Presence> Objects;
    std::map<std::string, std::string> Labels;

    std::optional<std::string> Screen;
    std::vector<MessageRecord> Messages;
    std::map<std::string, bool> CapturedFlags;
    int VillainCount = 0;

    std::optional<std::string> CurrentState() override { return State; }
    std::optional<std::string> CurrentScreen() override { return Screen; }
    std::vector<MessageRecord> MessagesSinceMark() override { return Messages; }
    // For an id not in the map both captured and not_captured fail. The contains check comes first
    // because [] would add the id with the value false.
    std::optional<bool> Captured(const std::string& id) override {
        if (!CapturedFlags.contains(id)) return std::nullopt;
        return CapturedFlags[id];
    }
    bool InTransition() override { return Transition; }
    std::string ActiveScene() override { return Scene; }
    // A key counts as set in either map, even with an empty text or 0; this is what lets a null
    // value in a condition mean absent.
    bool HasSetting(const std::string& key) override {
        return Texts.contains(key) || Ints.contains(key);
    }
    // An absent key reads as "", and so does one held only in Ints; SettingInt likewise gives 0
    // for a key held only in Texts.
    std::string SettingText(const std::string& key) override {
        return Texts.contains(key) ? Texts[key] : "";
    }
    int SettingInt(const std::string& key) override { return Ints.contains(key) ? Ints[key] : 0; }
    const std::vector<std::string>& LogLines() override { return Lines; }
    const std::vector<RequestRecord>& Requests() override { return Done; }
    const std::vector<std::string>& OpenedUrls() override { return Urls; }
    const std::filesystem::path& DataFolder() override { return Folder; }
    Presence Object(const std::string& name) override {
        return Objects.contains(name) ? Objects[name] : Presence::NONE;
    }
    std::optional<std::string> TextOf(const std::string& name) override {
        if (!Labels.contains(name)) return std::nullopt;
        return Labels[name];
    }
    int Villains() override { return VillainCount; }

    std::map<std::string, float> Fills;
    std::map<std::string, bool> Sounds;
    std::optional<float> FillOf(const std::string& name) override {
        if (!Fills.contains(name)) return std::nullopt;
        return Fills[name];
    }
    std::optional<bool> SoundPlaying(const std::string& name) override {
        if (!Sounds.contains(name)) return std::nullopt;
        return Sounds[name];
    }
};

// The parsed condition is a temporary that lives to the end of the full expression, so its Check
// is still there when Holds is called on it.
bool Holds(GameView& game, const char* text) {
    Json json = Json::parse(text);
    return ParseCondition(Field(json, "expect"), ScenarioContext{true}).Check->Holds(game);
}

struct Case {
    const char* Condition;
    bool Expected;
};

void ExpectAll(GameView& game, std::initializer_list<Case> cases) {
    // EXPECT and not ASSERT, so one wrong case does not hide the ones after it; the condition's
    // text tells which failed.
    for (const Case& c : cases) EXPECT_EQ(Holds(game, c.Condition), c.Expected) << c.Condition;
}

TEST(ConditionsTest, StateTransitionAndScene) {
    FakeGame game;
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
    // UserName against 0 must fail although the fake's SettingInt gives 0 for it, so a check on a
    // number has to ask for more than that value. ALLOWED_DEVICES against "1" must fail too:
    // SettingText gives "" for a key kept as a number.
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
    game.Done = {{"GET", "http://h/wp-json/wp/v2/destinos", 200, ""},
                 {"PUT", "http://h/wp-json/wp/v2/passwordsravok/57", 401, ""}};
    game.Urls = {"https://maps.example/?q=-23.55,-46.63"};
    // An empty request matches any record, and the fields given must all fit one record: PUT with
    // 200 fails, though there is a PUT with 401 and a GET with 200. The log and url_opened
    // conditions look for a piece of text inside an entry.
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
    // Inactive is not the opposite of active: Misspelt is neither, so a scenario with a typing
    // error cannot pass by asking for inactive.
    ExpectAll(game, {{R"({"active": "Shown"})", true},
                     {R"({"inactive": "Shown"})", false},
                     {R"({"active": "Hidden"})", false},
                     {R"({"inactive": "Hidden"})", true},
                     {R"({"active": "Misspelt"})", false},
                     {R"({"inactive": "Misspelt"})", false}});
}

TEST(ConditionsTest, ScreensMessagesAndCapturedFlags) {
    FakeGame game;
    ExpectAll(game, {{R"({"screen": "MENU"})", false},
                     {R"({"no_message": true})", true},
                     {R"({"message": {}})", false},
                     {R"({"captured": "krazzo"})", false},
                     {R"({"not_captured": "krazzo"})", false}});
    game.Screen = "MENU";
    game.Messages = {{"error", "Erro", "Sem internet", 3}, {"hero", "Parabéns", "Capturado", 4}};
    game.CapturedFlags = {{"krazzo", true}, {"ladysombra", false}};
    // As with requests, the fields must fit one message: panel error with body Capturado fails
    // because that body belongs to the hero message.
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
    // 12,35 is only the start of the label, which is not enough. A label that exists and is empty
    // matches "", a missing one does not.
    ExpectAll(game, {{R"({"text": {"of": "DistanceText", "is": "12,35 Km"}})", true},
                     {R"({"text": {"of": "DistanceText", "is": "12,35"}})", false},
                     {R"({"text": {"of": "NameInputField", "is": ""}})", true},
                     {R"({"text": {"of": "Misspelt", "is": ""}})", false}});
}

// A fill compares within its margin (a thousandth unless told); a sound is playing or silent,
// and a name no image or audio source has fails every form.
TEST(ConditionsTest, FillsAndSounds) {
    FakeGame game;
    game.Fills["ProgressBarImage"] = 0.5f;
    game.Sounds["CountdownSound"] = true;
    game.Sounds["BatsSound"] = false;
    // 0.505 is 0.005 away from the fill: more than the usual 0.001, less than the 0.01 given in
    // the third case. For Misspelt even a margin of 1 does not help, as there is no value to
    // compare.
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
    // Makes Gallery as well as old, and must come first, since ofstream creates no folders. The
    // unnamed streams close at the end of their statements, so the files are complete before the
    // patterns are tried.
    std::filesystem::create_directories(root / "data/Gallery/old");
    std::ofstream(root / "data/Gallery/photo-1.png") << "png";
    std::ofstream(root / "data/Gallery/old/photo-0.jpg") << "jpg";
    std::ofstream(root / "outside.png") << "png";
    FakeGame game;
    game.Folder = root / "data";
    ExpectAll(game, {{R"({"file": "Gallery/*.png"})", true},
                     {R"({"file": "Gallery/*.jpg"})", false},
                     {R"({"file": "Gallery/*/photo-?.jpg"})", true},
                     {R"({"file": "*.png"})", false},
                     // A folder is not a file.
                     {R"({"file": "Gallery"})", false}});
    // The file does exist, so the result is false because the pattern steps out of the data
    // folder. PatternProblem returns a non-empty text for a pattern it refuses, here an absolute
    // path.
    EXPECT_FALSE(AnyFileMatches(game.Folder, "../outside.png"));
    EXPECT_NE(PatternProblem("/etc/passwd"), "");
}

}  // namespace
}  // namespace shell
