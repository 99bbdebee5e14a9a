// Runs a scenario in the game: builds the world it describes, starts the game from the
// start-up scene on the fixed clock, carries out the steps, checks the conditions and writes
// the trace. Web requests finish between two frames (the player waits real time for them), so
// a run with the same seed goes the same way frame by frame.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "engine/draw/OffscreenScreen.h"
#include "engine/platform/CameraFeed.h"
#include "game/common/MessageManager.h"
#include "game/hunt/HuntScene.h"
#include "game/server/ServerConfig.h"
#include "shell/common/GameHost.h"
#include "shell/common/GameProbe.h"
#include "shell/sim/GameView.h"
#include "shell/sim/Scenario.h"
#include "shell/sim/Step.h"
#include "shell/sim/TraceWriter.h"

namespace shell {

struct PlayerSetup {
    std::filesystem::path DataDir;
    // Where screenshot steps write; without one they take no picture.
    std::optional<std::filesystem::path> ScreensDir;
    std::optional<uint32_t> Seed;  // overrides the scenario's seed
    // The event server the machine configures (its config file, the environment), as the
    // program read it; without one the run has no server but what the scenario names.
    std::optional<game::ServerConfig> ConfiguredServer;
    // The event server's base URL, over the scenario's and the configured one.
    std::optional<std::string> ServerUrl;
    // The game's account on that server, over the scenario's and the configured one.
    std::optional<std::string> ServerUser;
    std::optional<std::string> ServerPassword;
    // What the failed expectations and the final `N passed, M failed` line go to, and the
    // file name the failure lines start with.
    std::ostream* Report = nullptr;
    std::string ScenarioName;
};

class Player : private Driver, private GameView {
public:
    // Exit codes of a run.
    static constexpr int ALL_PASSED = 0;
    static constexpr int SOME_FAILED = 1;
    static constexpr int UNUSABLE = 2;
    // Seed of a scenario that names none (the engine's own start value).
    static constexpr uint32_t DEFAULT_SEED = 12345;

    Player(const Scenario& scenario, PlayerSetup setup, TraceWriter& trace);
    ~Player() override;

    // Plays the scenario once; returns one of the exit codes above.
    int Run();

    int Passed() const { return passed; }
    int Failed() const { return failed; }
    // Frames run so far and the game seconds they made.
    uint64_t Frames() const { return frames; }
    double SessionTime();

private:
    // Driver
    void RunFrame() override;
    double FrameSeconds() const override { return scenario.Start.ClockStep; }
    engine::Input& GameInput() override;
    engine::LocationSimulator& Location() override { return *location; }
    void SetNetwork(bool reachable) override;
    void SetWallClock(const engine::LocalDateTime& now) override;
    void SetFacebook(const engine::FacebookProfile& profile) override;
    void RestartGame() override;
    void Expectation(bool ok, const ParsedCondition& condition) override;
    GameView& View() override { return *this; }
    engine::GameObject* FindObject(const std::string& name) override;
    void Screenshot(const std::string& file) override;
    void Tapped(glm::vec2 at, const engine::GameObject* hit) override;

    // GameView
    std::optional<std::string> CurrentState() override;
    std::optional<std::string> CurrentScreen() override;
    std::vector<MessageRecord> MessagesSinceMark() override;
    std::optional<bool> Captured(const std::string& id) override;
    bool InTransition() override;
    std::string ActiveScene() override;
    bool HasSetting(const std::string& key) override;
    std::string SettingText(const std::string& key) override;
    int SettingInt(const std::string& key) override;
    const std::vector<std::string>& LogLines() override { return logLines; }
    const std::vector<RequestRecord>& Requests() override { return requests; }
    const std::vector<std::string>& OpenedUrls() override { return openedUrls; }
    const std::filesystem::path& DataFolder() override { return setup.DataDir; }
    Presence Object(const std::string& name) override;
    std::optional<std::string> TextOf(const std::string& name) override;
    std::vector<MessageRecord> ShowingMessages() override;
    std::vector<std::string> LogLinesSinceMark() override;
    int Villains() override;
    std::optional<PoseRecord> PoseOf(const std::string& name) override;
    std::optional<AnimatorRecord> AnimatorOf(const std::string& name) override;
    std::optional<float> FillOf(const std::string& name) override;
    std::optional<bool> SoundPlaying(const std::string& name) override;
    std::string Orientation() override;
    std::optional<bool> Emitting(const std::string& name) override;

    GameProbe Probe() const;
    void BuildWorld();
    void InstallServer();
    void StartGame();
    void AttachObservers();
    void TakeOffThreadLines();
    // After each frame: what the trace tells of the state machine and the screens.
    void NoteState();
    void NoteScreens();
    void NoteOrientation();
    // A pop-up appeared.
    void NoteMessage(const game::MessageManager::Appearance& shown);
    void OnLog(bool error, std::string_view text);
    void NoteVillain(game::HuntScene::VillainChange change,
                     const game::HuntScene::ElementToHunt& villain);
    // Traces a picture file the game wrote, by its path inside the data folder.
    void OnPicture(std::string_view kind, const std::filesystem::path& file);

    const Scenario& scenario;
    PlayerSetup setup;
    TraceWriter& trace;
    std::unique_ptr<GameHost> host;
    engine::Engine* game = nullptr;
    engine::LocationSimulator* location = nullptr;
    std::unique_ptr<engine::CameraFeed> camera;  // the scenario's recording, when it names one
    engine::OffscreenScreen screen;              // what screenshots draw into

    uint64_t frames = 0;
    double timeBeforeRestarts = 0;
    size_t stepIndex = 0;
    int passed = 0;
    int failed = 0;
    std::string lastState = "LIMBO";
    std::string lastOrientation = "PORTRAIT";

    // The screen manager last looked at, and what it showed then.
    const void* watchedScreens = nullptr;
    ScreensRecord screens;
    // The pop-ups that appeared so far.
    std::vector<MessageRecord> messages;
    size_t messageMark = 0;

    std::vector<std::string> logLines;
    size_t logMark = 0;
    std::vector<RequestRecord> requests;
    std::vector<std::string> openedUrls;
    int logSink = 0;
    int villainWatch = 0;
    // Villains on the hunt's map, counted from the hunt's appearances and removals.
    int villainsOnMap = 0;
    int messageWatch = 0;
    int cacheObserver = 0;
    int soundWatch = 0;
    std::thread::id mainThread = std::this_thread::get_id();
    std::mutex offThreadMutex;
    std::vector<std::pair<bool, std::string>> offThreadLines;
};

}  // namespace shell
