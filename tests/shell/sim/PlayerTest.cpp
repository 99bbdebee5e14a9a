#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/WallClock.h"
#include "engine/net/Network.h"
#include "engine/platform/GallerySaver.h"
#include "engine/platform/LocationSimulator.h"
#include "engine/platform/ShareSheet.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiRect.h"
#include "game/app/GameController.h"
#include "game/capture/ShootingController.h"
#include "game/geo/DestinationController.h"
#include "game/server/ServerConfig.h"
#include "shell/sim/Player.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace shell {
namespace {

// A step of the test's own that looks at the world while the game runs.
class Look : public Step {
public:
    // Takes the function by value and moves it in, so the step owns its copy; whatever a lambda
    // captured by reference must still outlive the run.
    explicit Look(std::function<void()> look) : look(std::move(look)) {}
    // The driver is not needed: the function reaches the running game through global access points
    // such as engine::Settings() or engine::Engine::Current().
    void Run(Driver&) const override { look(); }

private:
    std::function<void()> look;
};

// What one run leaves behind. Code starts at -1 and is overwritten with the result of Player::Run.
struct Played {
    int Code = -1;
    std::string Report;
    std::string Trace;
};

// The runs have no event server unless a test gives one: the machine's own config is never
// read, so the suite plays the same on a machine with a server configured and one without.
class PlayerTest : public ::testing::Test {
protected:
    PlayerTest() {
        // The game says so each time it would ask the server, and a scene without the server's
        // client says it keeps the stored destinations.
        log.Expect("no event server is configured");
        log.Expect("[Destinations] No event server client in the scene");
    }

    // Plays the scenario with the look step put before the step at lookAt (at the end when
    // past the last).
    Played Play(const std::string& text, std::function<void()> look = {},
                std::optional<uint32_t> seed = {}, size_t lookAt = SIZE_MAX) {
        Scenario scenario = ParseScenario(text);
        if (look)
            scenario.Steps.insert(
                scenario.Steps.begin() + static_cast<long>(std::min(lookAt, scenario.Steps.size())),
                {std::make_unique<Look>(std::move(look)), "look"});
        std::ostringstream report;
        std::ostringstream traced;
        TraceWriter trace(&traced);
        PlayerSetup setup;
        setup.DataDir = folder / "data";
        setup.Seed = seed;
        setup.Report = &report;
        setup.ScreensDir = folder / "screens";
        setup.ServerUrl = serverUrl;
        setup.ServerUser = serverUser;
        setup.ServerPassword = serverPassword;
        setup.ScenarioName = "test.json";
        Played run;
        {
            Player player(scenario, setup, trace);
            run.Code = player.Run();
        }
        run.Report = report.str();
        run.Trace = traced.str();
        return run;
    }

    std::optional<std::string> serverUrl;  // as --server gives it
    // As --server-env gives them with the URL.
    std::optional<std::string> serverUser;
    std::optional<std::string> serverPassword;
    // A test whose scenario brings about an error log announces it here before it calls Play.
    testing_support::LogCapture log;
    testing_support::TempFolder folder;
};

// The look runs last, after the restart, so the values it reads show that the network and GPS
// switches, the clock and the stored setting all came through the second start.
TEST_F(PlayerTest, TheWorldsServicesFollowTheStepsAndTheClockRunsOnAcrossARestart) {
    double clockSeconds = 0;
    bool reachable = true;
    bool locationAllowed = true;
    std::string stored;
    Played run = Play(R"({
        "clock": {"start": "2026-12-23T10:00:00", "step": 0.02},
        "network": true,
        "settings": {"UserName": "Ana"},
        "steps": [
            {"wait": 1},
            {"wall_clock": "2026-12-23T11:01:00"},
            {"network": false},
            {"gps": {"enabled": false}},
            {"wait": 2},
            {"restart": true},
            {"expect": {"setting": {"key": "UserName", "value": "Ana"}}}
        ]})",
                      [&] {
                          // Copied into locals while the player is alive; the expectations below
                          // run after it has been destroyed.
                          clockSeconds = engine::Clock().Now().ToSeconds();
                          reachable = engine::NetworkService().IsReachable();
                          locationAllowed = engine::Location().IsEnabledByUser();
                          stored = engine::Settings().GetString("UserName");
                      });
    EXPECT_EQ(run.Code, Player::ALL_PASSED) << run.Report;
    // Only the expect step is counted; waits and changes to the world add nothing to either
    // number.
    EXPECT_EQ(run.Report, "1 passed, 0 failed\n");
    // Set, then one frame each for the network and GPS steps, two seconds, one frame for the
    // restart and one for the expectation.
    double expected = engine::LocalDateTime::Parse("2026-12-23T11:01:00")->ToSeconds() + 0.02 +
                      0.02 + 0.02 + 2 + 0.02 + 0.02;
    // That makes 2.1 seconds past 11:01:00: five frames of 0.02 and the wait of 2. The opening
    // wait of 1 does not count, as the clock is set after it.
    EXPECT_NEAR(clockSeconds, expected, 1e-6);
    EXPECT_FALSE(reachable);
    EXPECT_FALSE(locationAllowed);
    EXPECT_EQ(stored, "Ana");
    // The second start loads the start-up scene again and copies the dataset again.
    size_t second = run.Trace.find("\"name\":\"StartUp\"", run.Trace.find("\"name\":\"Main\""));
    // The search for StartUp begins at the first Main, which skips the scene load of the first
    // start. If Main never appears, the outer search starts at npos and finds nothing either, so
    // this catches both cases.
    ASSERT_NE(second, std::string::npos) << run.Trace;
    EXPECT_NE(run.Trace.find("RavokDatabase.xml", second), std::string::npos) << run.Trace;
}

// A screen of the test's own, put into the running main scene: a button counting its clicks,
// an input field and a label.
struct TestScreen {
    // Read by the test after the run, which works because the counter lives here and not in a
    // scene object.
    int Clicks = 0;
    // Must be called while the engine runs, as it builds its objects in the current one. The
    // object names are what the scenario's steps use to find their targets.
    void Build() {
        engine::Engine& game = engine::Engine::Current();
        game.CreateObject("EventSystem").AddComponent<engine::UiEventSystem>();
        engine::GameObject& canvas = game.CreateObject("TestCanvas");
        canvas.AddComponent<engine::Canvas>();
        engine::GameObject& button = canvas.AddChild("TestButton");
        button.AddComponent<engine::UiRect>(100, 100, 400, 200);
        button.AddComponent<engine::Image>();
        // The handler keeps a pointer to this TestScreen, so the screen has to outlive the button;
        // the test declares it before calling Play.
        button.AddComponent<engine::Button>().OnClick().Subscribe([this] { ++Clicks; });
        engine::GameObject& field = canvas.AddChild("TestField");
        field.AddComponent<engine::UiRect>(100, 1000, 800, 120);
        field.AddComponent<engine::Image>();
        field.AddComponent<engine::InputField>();
        engine::GameObject& label = canvas.AddChild("TestLabel");
        label.AddComponent<engine::UiRect>(100, 1700, 800, 100);
        label.AddComponent<engine::Text>("Olá");
    }
};

// The look goes in at position 1, right after the wait for the main scene, so the objects are
// built into that scene and exist before the first tap looks for them.
TEST_F(PlayerTest, TapsAndTypingGoThroughTheScreenAsAFingerDoes) {
    TestScreen screen;
    Played run = Play(R"({
        "device": {"screen": [720, 1280]},
        "steps": [
            {"wait_until": {"scene": "Main"}, "timeout": 2},
            {"tap": "TestButton"},
            {"tap_at": [10, 10]},
            {"drag": {"from": [100, 100], "to": [700, 1200], "seconds": 0.1}},
            {"tap": "TestButton"},
            {"type": {"into": "TestField", "text": "Ana Lima"}},
            {"expect": {"text": {"of": "TestField", "is": "Ana Lima"}}},
            {"expect": {"text": {"of": "TestLabel", "is": "Olá"}}},
            {"pinch": {"centre": [360, 640], "from": 300, "to": 150, "seconds": 0.1}},
            {"twist": {"centre": [360, 640], "degrees": 30, "seconds": 0.1}},
            {"screenshot": "test.png"}
        ]})",
                      [&] { screen.Build(); }, std::nullopt, 1);
    EXPECT_EQ(run.Code, Player::ALL_PASSED) << run.Report;
    // Two taps on the button; the tap beside it and the drag off it click nothing.
    EXPECT_EQ(screen.Clicks, 2);
    // A bare file name in the screenshot step lands in the ScreensDir that Play sets up.
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "screens/test.png"));
}

// The trace follows the sounds: the menu's ambience starts with the menu, a button's click
// plays on its source, and the ambience stops when the main scene goes for the photo.
TEST_F(PlayerTest, TheTraceFollowsEachSoundFromItsStartToItsStop) {
    Played run = Play(R"({
        "network": false,
        "settings": {"AlreadyMadeRegister": "Ok", "ChoosenCharacter": "ravok"},
        "steps": [
            {"wait_until": {"state": "MENU"}, "timeout": 10},
            {"wait_until": {"in_transition": false}, "timeout": 5},
            {"expect": {"sound": {"playing": "Ambience"}}},
            {"tap": "TakePictureButton"},
            {"wait_until": {"scene": "TakePicture"}, "timeout": 10}
        ]})");
    EXPECT_EQ(run.Code, Player::ALL_PASSED) << run.Report;
    const size_t ambience = run.Trace.find(R"("event":"sound","name":"Ambience","action":"play")");
    const size_t click =
        run.Trace.find(R"("event":"sound","name":"ClickSound","action":"play")", ambience);
    const size_t stop =
        run.Trace.find(R"("event":"sound","name":"Ambience","action":"stop")", click);
    EXPECT_NE(ambience, std::string::npos) << run.Trace;
    EXPECT_NE(click, std::string::npos) << run.Trace;
    EXPECT_NE(stop, std::string::npos) << run.Trace;
}

// The misspelt name is a mistake in the scenario and not a failed expectation, so the run ends as
// UNUSABLE and neither counter moves.
TEST_F(PlayerTest, ATapOnANameNoObjectHasMakesTheScenarioUnusable) {
    Played run = Play(R"({"steps": [{"wait": 1}, {"tap": "RegisterButon"}, {"wait": 1}]})");
    EXPECT_EQ(run.Code, Player::UNUSABLE);
    EXPECT_EQ(run.Report, "0 passed, 0 failed\n");
}

// Unlike an unknown object name, a missing villain only counts as a failure and the run goes on:
// both taps fail, and the last step still passes because the map holds 0 villains.
TEST_F(PlayerTest, ATapOnAVillainThatIsNotOnTheMapFailsAnExpectation) {
    Played run = Play(R"({"steps": [{"wait": 1}, {"tap_villain": "first"},
                                     {"tap_villain": "krazzo"}, {"expect": {"villains": 0}}]})");
    EXPECT_EQ(run.Code, Player::SOME_FAILED);
    // Steps are numbered from zero, so the first tap, the second step in the list, is steps[1].
    EXPECT_NE(run.Report.find("steps[1]: failed {\"tap_villain\":\"first\"} (no villain is on "
                              "the map)"),
              std::string::npos)
        << run.Report;
    EXPECT_NE(run.Report.find("(villain krazzo is not on the map)"), std::string::npos);
    EXPECT_NE(run.Report.find("1 passed, 2 failed\n"), std::string::npos) << run.Report;
}

TEST_F(PlayerTest, TheTraceFollowsEachVillainFromItsAppearanceToTheTap) {
    log.Expect("Error downloading: network not reachable");
    // The stored destination has the player's own coordinates, so the distance to it is 0, well
    // within its 500. The tap waits until a villain is there and the transition is over. The seed
    // is fixed to make the spawn repeatable.
    Played run = Play(R"({"seed": 4, "network": false, "location": {"at": [-23.5614, -46.6559]},
        "settings": {"AlreadyMadeRegister": "Ok", "ChoosenCharacter": "ravok",
          "DestinyJsonRavokTrevalon": "{\"info\":[{\"id\":1,\"title\":{\"rendered\":\"Paulista\"},\"destinos_ravok_initial_date\":\"01/01/2024\",\"destinos_ravok_final_date\":\"31/12/2099\",\"destinos_ravok_latitude\":-23.5614,\"destinos_ravok_longitude\":-46.6559,\"destinos_ravok_minimum_distance\":\"500\"}]}"},
        "steps": [{"wait_until": {"state": "MENU"}}, {"wait_until": {"in_transition": false}},
                  {"wait": 2}, {"tap": "HuntButton"}, {"wait_until": {"villains": 1}},
                  {"wait_until": {"in_transition": false}}, {"tap_villain": "first"},
                  {"wait_until": {"state": "CAPTURE"}}]})");
    EXPECT_EQ(run.Code, Player::ALL_PASSED) << run.Report;
    size_t spawn = run.Trace.find(R"("event":"villain","action":"spawn","id":")");
    size_t tap = run.Trace.find(R"("event":"villain","action":"tap","id":")");
    // Both must be found before going on, since cutting the line out at npos would throw.
    ASSERT_NE(spawn, std::string::npos) << run.Trace;
    ASSERT_NE(tap, std::string::npos) << run.Trace;
    EXPECT_LT(spawn, tap);
    // The same villain, at the same place east and north of the player.
    auto rest = [&](size_t at) {
        // Takes the trace line from the hit to its end and keeps what follows from the id on. The
        // action differs between spawn and tap, so it has to be left out of the comparison.
        std::string line = run.Trace.substr(at, run.Trace.find('\n', at) - at);
        return line.substr(line.find("\"id\""));
    };
    EXPECT_EQ(rest(spawn), rest(tap));
}

// Every screen has a child Panel: a path of names says whose, and a bare name finds the one
// that is on.
TEST_F(PlayerTest, APathOfNamesPicksOneOfTheChildrenThatShareAName) {
    Played run = Play(R"({"network": false,
        "settings": {"AlreadyMadeRegister": "Ok", "ChoosenCharacter": "ravok"},
        "steps": [
            {"wait_until": {"state": "MENU"}, "timeout": 10},
            {"wait_until": {"in_transition": false}, "timeout": 5},
            {"wait": 1},
            {"expect": {"active": "MenuScreen/Panel"}},
            {"expect": {"active": "MainCanvas/MenuScreen/Panel"}},
            {"expect": {"inactive": "RegisterScreen/Panel"}},
            {"expect": {"active": "Panel"}},
            {"expect": {"inactive": "RegisterScreen/Panel/HuntButton"}}
        ]})");
    EXPECT_EQ(run.Code, Player::SOME_FAILED);
    EXPECT_NE(run.Report.find("6 passed, 1 failed\n"), std::string::npos) << run.Report;
}

TEST_F(PlayerTest, TheCommandLinesServerAndAccountGoOverTheScenariosFields) {
    // Neither address needs a server behind it: only where the game would ask is looked at.
    log.Expect("Error downloading: ");
    std::optional<game::ServerConfig> installed;
    auto look = [&] {
        if (const game::ServerConfig* config = game::ServerConfig::Installed()) installed = *config;
    };
    const char* text = R"({"server": {"url": "http://127.0.0.1:8089/wp-json/wp/v2",
                                      "user": "ravokgame", "app_password": "abcd efgh"},
                           "steps": [{"wait": 0.1}]})";
    Play(text, look);
    ASSERT_TRUE(installed);
    EXPECT_EQ(installed->BaseUrl, "http://127.0.0.1:8089/wp-json/wp/v2");
    EXPECT_EQ(installed->User, "ravokgame");
    EXPECT_EQ(installed->AppPassword, "abcd efgh");

    serverUrl = "http://127.0.0.1:9000/wp-json/wp/v2";
    Played run = Play(text, look);
    EXPECT_EQ(installed->BaseUrl, "http://127.0.0.1:9000/wp-json/wp/v2");
    EXPECT_EQ(installed->User, "ravokgame");
    EXPECT_EQ(run.Trace.find("abcd"), std::string::npos) << "the password never reaches the trace";

    // An event server's env file brings the game's account on that server with it.
    serverUser = "outrojogo";
    serverPassword = "wxyz wxyz";
    run = Play(text, look);
    EXPECT_EQ(installed->BaseUrl, "http://127.0.0.1:9000/wp-json/wp/v2");
    EXPECT_EQ(installed->User, "outrojogo");
    EXPECT_EQ(installed->AppPassword, "wxyz wxyz");
    EXPECT_EQ(run.Trace.find("wxyz"), std::string::npos);
}

// One second is too short to see MENU, and a new player is led to REGISTER anyway. The timeout
// counts as one failure, and the two steps after it still run and pass.
TEST_F(PlayerTest, ATimedOutWaitFailsAndTheRunGoesOn) {
    Played run = Play(R"({"steps": [
        {"wait_until": {"state": "MENU"}, "timeout": 1},
        {"wait_until": {"state": "REGISTER"}, "timeout": 10},
        {"expect": {"scene": "Main"}}
    ]})");
    EXPECT_EQ(run.Code, Player::SOME_FAILED);
    EXPECT_NE(run.Report.find("test.json: steps[0]: failed {\"state\":\"MENU\"} (state is "),
              std::string::npos)
        << run.Report;
    EXPECT_NE(run.Report.find("2 passed, 1 failed\n"), std::string::npos) << run.Report;
}

TEST_F(PlayerTest, TheSameSeedPlaysTheSameTrace) {
    const char* text = R"({"clock": {"start": "2026-12-23T10:00:00"}, "steps": [
        {"wait_until": {"state": "REGISTER"}, "timeout": 10}, {"key": "back"}, {"wait": 2},
        {"restart": true}, {"wait": 4}]})";
    // The seed comes through the setup, as the scenario names none. The clock start is fixed in
    // the text, so the times of both runs can agree.
    Played first = Play(text, {}, 99);
    // Both runs use the same folder; without this the second would start from the settings and
    // files of the first and take another course.
    std::filesystem::remove_all(folder / "data");
    Played second = Play(text, {}, 99);
    EXPECT_EQ(first.Code, Player::ALL_PASSED);
    EXPECT_EQ(first.Trace, second.Trace);
    // Two runs that broke off early would also have equal traces, so this makes sure they got as
    // far as the change to CHARACTER.
    EXPECT_NE(first.Trace.find("\"to\":\"CHARACTER\""), std::string::npos) << first.Trace;
}

TEST_F(PlayerTest, PicturesTheGameWritesAreTracedByKindAndPlaceInTheDataFolder) {
    Played run = Play(R"({"steps": [{"wait_until": {"scene": "Main"}, "timeout": 2}]})", [] {
        const engine::Texture picture("Photo", 4, 4);
        engine::Gallery().SaveImageToGallery(picture);
        engine::Shares().Share(picture);
        // Raised by hand, so the trace entry is tested without a download or a picture on disk.
        game::DestinationController::PictureCached.Raise(
            game::DestinationController::GetImagesPath() + "shopping.jpg");
    });
    EXPECT_EQ(run.Code, Player::ALL_PASSED) << run.Report;
    // Only the beginnings are compared, since the rest of the gallery and share file names is not
    // fixed here. The cache entry stops before its path, and the file name is checked on its own
    // below.
    for (const char* line : {R"("event":"picture","kind":"gallery","path":"Gallery/IMG_)",
                             R"("event":"picture","kind":"share","path":"Shared/SHARE_)",
                             R"("event":"picture","kind":"cache","path":")"})
        EXPECT_NE(run.Trace.find(line), std::string::npos) << line << '\n' << run.Trace;
    EXPECT_NE(run.Trace.find("shopping.jpg\""), std::string::npos);
    EXPECT_EQ(run.Trace.find(folder.Path().string() + "/data/Gallery"), std::string::npos)
        << "paths are inside the data folder";
}

}  // namespace
}  // namespace shell

namespace shell {
namespace {

// The shot button pressed through the touch input, that many times, the given game seconds
// apart; the arena is entered as the hunt enters it.
TEST_F(PlayerTest, ShootPressesTheArenasShotButtonAtItsPace) {
    // The shooting controller keeps its items and its count in statics, which outlive a player, so
    // what earlier tests left is cleared first.
    game::ShootingController::ClearStaticItems();
    game::ShootingController::RestartCounter();
    // The look goes in at position 2, once the menu has settled, and changes the state to CAPTURE;
    // the next step then waits for the scene this brings. The character in the settings is the one
    // whose name the arena has to show.
    Played run =
        Play(R"({
        "settings": {"AlreadyMadeRegister": "Ok", "ChoosenCharacter": "ravok",
                     "CurrentCharacterToSave": "krazzo"},
        "steps": [
            {"wait_until": {"state": "MENU"}, "timeout": 10},
            {"wait_until": {"in_transition": false}, "timeout": 5},
            {"wait_until": {"scene": "Capture"}, "timeout": 5},
            {"wait": 1.2},
            {"shoot": {"times": 3, "interval": 1.5}},
            {"wait": 1.5},
            {"expect": {"text": {"of": "CharacterName", "is": "KRAZZO"}}},
            {"expect": {"state": "CAPTURE"}}
        ]})",
             [] { game::GameController::Instance->ChangeState(game::GameStateEnum::CAPTURE); },
             std::nullopt, 2);
    EXPECT_EQ(run.Code, Player::ALL_PASSED) << run.Report;
    // Still readable after the run because the count is static; it has to match the 3 presses
    // asked for.
    EXPECT_EQ(game::ShootingController::TotalShots(), 3);
    // Leaves no items behind for a test that runs later in the same process.
    game::ShootingController::ClearStaticItems();
}

}  // namespace
}  // namespace shell
