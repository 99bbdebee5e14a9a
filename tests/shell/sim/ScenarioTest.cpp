/*
 * Checks how scenario text is read, without starting a game: ParseScenario gets JSON and either
 * throws a ScenarioError or returns a world and its steps. A table of faulty texts pins down where
 * each error message says the mistake is. Two more tests cover the other side, one with a world
 * that fills in many fields and one with an empty object that shows the defaults.
 */
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "shell/sim/Scenario.h"

namespace shell {
namespace {

// One row of the table. Both pointers refer to string literals, which last as long as the program,
// so nothing is copied or freed.
struct Refusal {
    const char* Text;
    const char* Message;  // what the error has to say, the place first
};

// A message starts with the path to the faulty value, with array positions counted from zero: in
// [{"wait": 1}, {"jump": 2}] the unknown step is steps[1], and the longitude 200 in "to": [0, 200]
// is to[1].
TEST(ScenarioTest, RefusesTheFirstMistakeNamingItsPlace) {
    // Several rows sit at a limit. 4294967296 is 2 to the power of 32, one more than 32 bits can
    // hold; 1e400 is too large for a double; 30 February has the right form but is no date; and x
    // 2000 lies beyond the 1080 of the default screen. A new rule of the parser gets its row here.
    const Refusal cases[] = {
        {R"({"steps": [{"wait": 1}, {"jump": 2}]})", "steps[1]: unknown step \"jump\""},
        {R"({"steps": [{"wait": 1, "tap": "X"}]})", "steps[0]: names two steps"},
        {R"({"steps": [{"wait": "long"}]})", "steps[0].wait: expected a number"},
        {R"({"steps": [{"wait": -1}]})", "steps[0].wait: expected a number from 0"},
        {R"({"steps": [{"wait": 1, "timeout": 3}]})", "steps[0].timeout: unknown key"},
        {R"({"steps": [{"walk": {"to": [0, 0], "bearing": 9}}]})", "steps[0].walk: give either"},
        {R"({"steps": [{"walk": {"bearing": 90}}]})", "steps[0].walk: needs \"to\""},
        {R"({"steps": [{"walk": {"to": [0, 200]}}]})", "steps[0].walk.to[1]: expected a number"},
        {R"({"steps": [{"key": "home"}]})", "steps[0].key: unknown key (known: back)"},
        {R"({"steps": [{"gps": {"status": "running"}}]})", "steps[0].gps.status: unknown status"},
        {R"({"steps": [{"gps": {}}]})", "steps[0].gps: needs"},
        {R"({"steps": [{"wall_clock": "2026-02-30T10:00:00"}]})", "steps[0].wall_clock: expected"},
        {R"({"steps": [{"restart": false}]})", "steps[0].restart: expected true"},
        {R"({"steps": [{"expect": {"state": "MEMU"}}]})", "steps[0].expect.state: unknown state"},
        {R"({"steps": [{"expect": {"colour": "red"}}]})",
         "steps[0].expect.colour: unknown condition"},
        {R"({"steps": [{"expect": {"state": "MENU", "scene": "Main"}}]})",
         "steps[0].expect: expected a condition"},
        {R"({"steps": [{"expect": {"setting": {"key": "A"}}}]})", "steps[0].expect.setting: needs"},
        {R"({"steps": [{"expect": {"setting": {"key": "A", "value": 1.5}}}]})",
         "steps[0].expect.setting.value: expected a whole number"},
        {R"({"steps": [{"expect": {"file": "../settings.sqlite3"}}]})",
         "steps[0].expect.file: the pattern may not step out"},
        {R"({"steps": [{"expect": {"request": {"method": "DELETE"}}}]})",
         "steps[0].expect.request.method: expected GET, POST or PUT"},
        {R"({"steps": [{"expect": {"log": "x"}}]})", "steps[0].expect.log: the debug log is kept"},
        {R"({"steps": [{"shoot": {"times": 0}}]})",
         "steps[0].shoot.times: expected a whole number from 1 to 1000"},
        {R"({"steps": [{"shoot": {"times": 2, "rate": 3}}]})", "steps[0].shoot.rate: unknown key"},
        {R"({"steps": [{"tap_at": [2000, 10]}]})",
         "steps[0].tap_at[0]: expected a number from 0 to 1080"},
        {R"({"steps": [{"screenshot": "../menu.png"}]})",
         "steps[0].screenshot: expected a file name"},
        {R"({"steps": [{"type": {"into": "NameInputField"}}]})", "steps[0].type: needs"},
        {R"({"steps": [{"expect": {"villains": -1}}]})",
         "steps[0].expect.villains: expected a number of villains"},
        {R"({"steps": [{"tap_villain": "ravok"}]})",
         "steps[0].tap_villain: expected \"first\" or the ID of a villain"},
        {R"({"steps": {"wait": 1}})", "steps: expected an array"},
        {R"({"colour": "red"})", "colour: unknown key"},
        {R"({"seed": -1})", "seed: expected a whole number from 0"},
        {R"({"device": {"memory_mb": "lots"}})", "device.memory_mb: expected a whole number"},
        {R"({"device": {"platform": "Symbian"}})", "device.platform: unknown platform"},
        {R"({"clock": {"step": 0}})", "clock.step: expected a number from 0.001 to 1"},
        {R"({"clock": {"start": "tomorrow"}})", "clock.start: expected a local date"},
        {R"({"location": {"accuracy": [5]}})", "location.accuracy: expected [horizontal"},
        {R"({"location": {"start_delay": "soon"}})", "location.start_delay: expected a number"},
        {R"({"settings": {"UserName": ["Ana"]}})", "settings.UserName: expected a text or"},
        {R"({"settings": {"ALLOWED_DEVICES": 4294967296}})", "settings.ALLOWED_DEVICES: the store"},
        {R"({"network": "wifi"})", "network: expected true or false"},
        {R"({"steps": [{"expect": {"captured": "batman"}}]})",
         "steps[0].expect.captured: no character of the roster"},
        {R"({"steps": [{"expect": {"message": {"panel": "info"}}}]})",
         "steps[0].expect.message.panel: expected error, success or hero"},
        {R"({"steps": [{"expect": {"screen": "HOME"}}]})",
         "steps[0].expect.screen: unknown screen"},
        {R"({"server": {"url": "http://u:p@127.0.0.1:8089/wp-json/wp/v2"}})",
         "server.url: the event server URL must not hold a user"},
        {R"({"server": {"url": "http://127.0.0.1:8089/wp-json"}})",
         "server.url: the event server URL"},
        {R"({"server": {"password": "x"}})", "server.password: unknown key"},
        {R"({"steps": [] )", "not valid JSON"},
        {R"({"location": {"at": [1e400, 0]}})", "location.at[0]: number out of range"},
        {R"({"device": {"screen": [1080, 1920], "dpi": -1e400}})",
         "device.dpi: number out of range"},
        {R"([1, 2])", "expected an object"},
    };
    for (const Refusal& c : cases) {
        // Adds the scenario text to a failure, as the loop would otherwise not tell which row it
        // came from.
        SCOPED_TRACE(c.Text);
        try {
            ParseScenario(c.Text);
            // Reached only when the parser throws nothing. The failure is recorded without leaving
            // the loop, so the remaining rows are still checked.
            ADD_FAILURE() << "accepted";
        } catch (const ScenarioError& error) {
            // Position 0 means the message begins with the expected text. The place must therefore
            // come first, while the wording after the given part is free to change: "steps[0].gps:
            // needs" fits whatever list follows it.
            EXPECT_EQ(std::string(error.what()).find(c.Message), 0u) << error.what();
        }
    }
}

// Gives most fields values other than the defaults, so a key that is read but not stored shows up
// as a difference.
TEST(ScenarioTest, ReadsTheWorldItDescribes) {
    Scenario scenario = ParseScenario(R"({
        "name": "a world", "seed": 7,
        "device": {"model": "SM-G960F", "memory_mb": 3072, "gyroscope": false},
        "clock": {"start": "2026-12-23T10:00:00", "step": 0.05},
        "network": false,
        "location": {"enabled": false, "start_delay": 2, "at": [-23.5505, -46.6333],
                     "accuracy": [3, 4]},
        "settings": {"ChoosenCharacter": "ravok", "ALLOWED_DEVICES": 1},
        "debug_log": true,
        "steps": [{"wait": 1}, {"expect": {"log": "[FSM]"}}]
    })");
    // A reference into the named local scenario, which stays alive to the end of the test.
    const World& world = scenario.Start;
    EXPECT_EQ(world.Name, "a world");
    EXPECT_EQ(world.Seed, 7u);
    EXPECT_EQ(world.Device.Model, "SM-G960F");
    EXPECT_EQ(world.Device.SystemMemorySize, 3072);
    EXPECT_FALSE(world.Device.SupportsGyroscope);
    // Keys the device leaves out keep the default phone's values.
    EXPECT_EQ(world.Device.Platform, engine::RuntimePlatform::ANDROID);
    EXPECT_EQ(world.Device.Dpi, 420);
    EXPECT_EQ(world.ClockStart->ToIso(), "2026-12-23T10:00:00");
    // Exact comparison works here, because the number is only read and stored: 0.05 in the text
    // and 0.05 in the code give the same double.
    EXPECT_EQ(world.ClockStep, 0.05);
    EXPECT_FALSE(world.Network);
    // One key sets two values: the world's own switch and the reachability that the device
    // reports. They have to agree.
    EXPECT_EQ(world.Device.Reachability, engine::NetworkReachability::NOT_REACHABLE);
    EXPECT_FALSE(world.Location.Enabled);
    EXPECT_EQ(world.Location.StartDelay, 2);
    EXPECT_EQ(world.Location.At.Latitude, -23.5505);
    // The pair is [horizontal, vertical], so the 4 of [3, 4] belongs here.
    EXPECT_EQ(world.Location.VerticalAccuracy, 4);
    // Must hold before the entries are read by position, as an index past the end would be
    // undefined behaviour.
    ASSERT_EQ(world.Settings.size(), 2u);
    // The settings keep the order of the text: ChoosenCharacter comes before ALLOWED_DEVICES,
    // which sorting by name would turn round. std::get throws if the variant holds the other type,
    // so the type is checked along with the value.
    EXPECT_EQ(std::get<std::string>(world.Settings[0].Value), "ravok");
    EXPECT_EQ(std::get<int>(world.Settings[1].Value), 1);
    // The log expectation in the steps depends on this flag; the table of refusals has the same
    // kind of step without it, and there it is turned down.
    EXPECT_TRUE(world.DebugLog);
    ASSERT_EQ(scenario.Steps.size(), 2u);
    // Kind holds the key that names the step, not the condition inside it.
    EXPECT_EQ(scenario.Steps[1].Kind, "expect");
}

// Each key may be left out, the steps too. These values are what a scenario relies on when it says
// nothing, so changing a default changes the meaning of existing scenarios.
TEST(ScenarioTest, AnEmptyFileIsTheDefaultWorld) {
    // The world is taken by value, since the Scenario it comes from is a temporary that ends with
    // this statement.
    World world = ParseScenario("{}").Start;
    EXPECT_EQ(world.Device.Platform, engine::RuntimePlatform::ANDROID);
    // Stays unset instead of holding some default time, so that a start given in the text can be
    // told from none.
    EXPECT_FALSE(world.ClockStart);
    EXPECT_EQ(world.ClockStep, 0.02);
    EXPECT_TRUE(world.Network);
    EXPECT_TRUE(world.Location.Enabled);
    EXPECT_EQ(world.Location.StartDelay, 0);
    EXPECT_EQ(world.Location.At.Latitude, 0);
    EXPECT_TRUE(world.Settings.empty());
    EXPECT_FALSE(world.DebugLog);
}

}  // namespace
}  // namespace shell
