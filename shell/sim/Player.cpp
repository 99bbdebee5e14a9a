/*
 * Plays a scenario against the real game: it sets up the simulated world, starts the game, runs
 * the steps in order and writes what happens to the trace. BuildWorld installs services and
 * subscriptions once, while StartGame attaches the observers that belong to one run of the game,
 * again after a restart. Steps call back into the player to advance frames, change the world or
 * report expectations, and conditions read the game through its GameView methods. Events reach the
 * trace through callbacks, whereas state, screen and orientation are compared with their last
 * known values after a frame. Entries are stamped with SessionTime, which runs on across restarts.
 */
#include "shell/sim/Player.h"

#include <iostream>

#include "engine/anim/Animator.h"
#include "engine/anim/AudioSource.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/input/Input.h"
#include "engine/math/Random.h"
#include "engine/net/Network.h"
#include "engine/net/WebTransport.h"
#include "engine/platform/FacebookSimulator.h"
#include "engine/platform/GallerySaver.h"
#include "engine/platform/Screen.h"
#include "engine/platform/ShareSheet.h"
#include "engine/platform/UrlOpener.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/common/MessageManager.h"
#include "game/geo/DestinationController.h"
#include "game/hunt/HuntScene.h"
#include "game/server/ServerConfig.h"

namespace shell {

namespace {

// Keeps the opened URLs as the recording opener does and tells the player of each.
class TracingUrlOpener : public engine::RecordingUrlOpener {
public:
    explicit TracingUrlOpener(std::function<void(const std::string&)> opened)
        : opened(std::move(opened)) {}
    bool Open(const std::string& url) override {
        // A URL the recording opener turns down is not reported, so the trace and the player's own
        // list hold accepted ones only.
        if (!RecordingUrlOpener::Open(url)) return false;
        opened(url);
        return true;
    }

private:
    std::function<void(const std::string&)> opened;
};

// Gives the trace a typed value: an INT write of "42" becomes the number 42, a TEXT write of "42"
// stays a string, and a deleted key becomes null.
nlohmann::json SettingValue(const engine::SettingsWrite& write) {
    switch (write.Type) {
        case engine::SettingsWrite::Kind::TEXT:
            return std::string(write.Value);
        case engine::SettingsWrite::Kind::INT:
            return std::stoll(std::string(write.Value));
        case engine::SettingsWrite::Kind::DELETED:
            break;
    }
    return nullptr;
}

// Whether the object answers to a name of a scenario: its own name, or a path of names that
// ends in it and climbs its parents ("MenuScreen/Panel"), for children that share a name.
bool Named(const engine::GameObject& object, std::string_view name) {
    // Compares from the last part of the path upwards. For "MenuScreen/Panel" the object must be
    // called Panel and its direct parent MenuScreen; what stands above MenuScreen is not looked
    // at, so the path need not begin at a root.
    const engine::GameObject* at = &object;
    while (true) {
        size_t slash = name.rfind('/');
        std::string_view last = slash == std::string_view::npos ? name : name.substr(slash + 1);
        // A path with more parts than the object has ancestors runs out of parents and does not
        // match.
        if (!at || at->Name != last) return false;
        if (slash == std::string_view::npos) return true;
        name = name.substr(0, slash);
        at = at->Parent();
    }
}

}  // namespace

Player::Player(const Scenario& scenario, PlayerSetup setup, TraceWriter& trace)
    : scenario(scenario), setup(std::move(setup)), trace(trace) {}

Player::~Player() {
    // These callbacks hold this player's address while their events outlive it, so they are taken
    // off before the members go. The handles are tested because Run may have returned before
    // BuildWorld set them.
    if (logSink) engine::Debug::RemoveSink(logSink);
    if (villainWatch) game::HuntScene::VillainChanged().Unsubscribe(villainWatch);
    if (messageWatch) game::MessageManager::Appeared().Unsubscribe(messageWatch);
    if (cacheObserver) game::DestinationController::PictureCached.Unsubscribe(cacheObserver);
    if (soundWatch) engine::AudioSource::Changed().Unsubscribe(soundWatch);
    host.reset();
}

// A game that ran 40 seconds before a restart and 5 seconds after it gives 45. With no game set,
// the time stands still at the sum of the finished runs.
double Player::SessionTime() { return timeBeforeRestarts + (game ? game->GameTime() : 0); }

int Player::Run() {
    std::ostream& report = setup.Report ? *setup.Report : std::cout;
    HostSetup hostSetup;
    hostSetup.DataDir = setup.DataDir;
    hostSetup.Device = scenario.Start.Device;
    host = std::make_unique<GameHost>(hostSetup);
    if (!host->Error().empty()) {
        std::cerr << setup.ScenarioName << ": " << host->Error() << '\n';
        return UNUSABLE;
    }
    // From here on the folder is the one the host really uses, which OnPicture needs to shorten
    // file paths.
    setup.DataDir = host->DataFolder();
    // The world must stand before the game starts, so that the game's first code already meets the
    // simulated services, the settings and the subscriptions.
    BuildWorld();
    StartGame();

    int code = ALL_PASSED;
    // The index is a member because Expectation reports it while the step runs.
    for (stepIndex = 0; stepIndex < scenario.Steps.size(); ++stepIndex) {
        const ParsedStep& step = scenario.Steps[stepIndex];
        // Remembers the frame count to tell whether the step advanced the game itself. A step that
        // ran no frame is given one, so two checks in a row look at two different frames.
        uint64_t before = frames;
        try {
            step.Action->Run(*this);
        } catch (const StepFailure& failure) {
            std::cerr << setup.ScenarioName << ": steps[" << stepIndex << "]." << step.Kind << ": "
                      << failure.what() << '\n';
            // A step that cannot be carried out ends the scenario, unlike a failed expectation,
            // which is counted while the steps go on.
            code = UNUSABLE;
            break;
        }
        // The next step starts on the frame after this one ended.
        if (frames == before) RunFrame();
    }
    // Lines queued since the last frame are written while the game still exists, because their
    // time is read from it.
    TakeOffThreadLines();
    host->QuitGame();
    game = nullptr;
    trace.Flush();
    report << passed << " passed, " << failed << " failed" << std::endl;
    // UNUSABLE is kept even when expectations failed too, so a broken step is not reported as a
    // mere failed check.
    if (code == ALL_PASSED && failed > 0) code = SOME_FAILED;
    return code;
}

void Player::BuildWorld() {
    const World& world = scenario.Start;
    // The setup's seed wins over the scenario's, and DEFAULT_SEED serves when neither is given:
    // setup 7 and scenario 3 seed with 7. A fixed default keeps runs repeatable.
    engine::Random::Seed(setup.Seed.value_or(world.Seed.value_or(DEFAULT_SEED)));
    // The trace is this program's output; the game's console lines would only repeat it.
    engine::Debug::SetOutputEnabled(false);

    auto& clock = engine::Services::Set(std::make_unique<engine::WallClock>());
    // A clock at the real time still runs on with game time from here, like a set one.
    clock.Set(world.ClockStart.value_or(clock.Now()));

    auto simulator = std::make_unique<engine::LocationSimulator>(world.Location.At);
    simulator->SetEnabledByUser(world.Location.Enabled);
    simulator->SetStartDelay(world.Location.StartDelay);
    simulator->SetAccuracy(world.Location.HorizontalAccuracy, world.Location.VerticalAccuracy);
    // The plain pointer is taken before the move below, which leaves simulator empty. The services
    // own the object; the player only borrows it.
    location = simulator.get();
    engine::Services::Set(std::unique_ptr<engine::LocationService>(std::move(simulator)));

    engine::Services::Set(std::unique_ptr<engine::UrlOpener>(
        std::make_unique<TracingUrlOpener>([this](const std::string& url) {
            openedUrls.push_back(url);
            trace.Url(SessionTime(), url);
        })));

    engine::Services::Set(std::unique_ptr<engine::FacebookLogin>(
        std::make_unique<engine::FacebookSimulator>(world.Facebook)));
    if (world.Camera)
        camera = std::make_unique<engine::CameraFeed>(engine::CameraFeed::Recording(*world.Camera));

    engine::Gallery().Saved().Subscribe(
        [this](const std::filesystem::path& file) { OnPicture("gallery", file); });
    engine::Shares().SharedEvent().Subscribe(
        [this](const std::filesystem::path& file) { OnPicture("share", file); });
    cacheObserver = game::DestinationController::PictureCached.Subscribe(
        [this](const std::string& file) { OnPicture("cache", file); });

    engine::NetworkService().SetReachable(world.Network);
    InstallServer();

    // The starting settings are written before AttachObservers listens for writes, so they do not
    // show up in the trace as changes made by the game.
    for (const SettingEntry& entry : world.Settings) {
        if (const auto* text = std::get_if<std::string>(&entry.Value))
            engine::Settings().SetString(entry.Key, *text);
        else
            engine::Settings().SetInt(entry.Key, std::get<int>(entry.Value));
    }

    messageWatch = game::MessageManager::Appeared().Subscribe(
        [this](const game::MessageManager::Appearance& shown) { NoteMessage(shown); });
    villainWatch = game::HuntScene::VillainChanged().Subscribe(
        [this](game::HuntScene::VillainChange change,
               const game::HuntScene::ElementToHunt& villain) { NoteVillain(change, villain); });
    soundWatch = engine::AudioSource::Changed().Subscribe(
        [this](const engine::AudioSource& source, engine::SoundAction action) {
            trace.Sound(SessionTime(), source.Owner().Name, action == engine::SoundAction::PLAY);
        });

    if (world.DebugLog)
        logSink = engine::Debug::AddSink([this](engine::LogLevel level, std::string_view text) {
            OnLog(level == engine::LogLevel::ERROR, text);
        });
}

// Each layer replaces only the fields it gives. If the scenario sets URL and user and the setup
// only a URL, the result has the setup's URL with the scenario's user.
void Player::InstallServer() {
    // The configured server, then the scenario's fields, then the command line's URL and
    // account.
    game::ServerConfig config = setup.ConfiguredServer.value_or(game::ServerConfig{});
    if (const std::optional<ServerWorld>& server = scenario.Start.Server) {
        if (server->Url) config.BaseUrl = *server->Url;
        if (server->User) config.User = *server->User;
        if (server->AppPassword) config.AppPassword = *server->AppPassword;
    }
    if (setup.ServerUrl) config.BaseUrl = *setup.ServerUrl;
    if (setup.ServerUser) config.User = *setup.ServerUser;
    if (setup.ServerPassword) config.AppPassword = *setup.ServerPassword;
    // Without a server URL nothing is installed, even if an account was given.
    if (config.BaseUrl.empty()) return;
    game::ServerConfig::Install(std::move(config));
}

void Player::StartGame() {
    // The same word NoteState uses for a game without a state, so a start traces nothing until the
    // first real state is entered.
    lastState = "LIMBO";
    // The callback sets game before attaching, because AttachObservers needs it and the outer
    // assignment happens only once the host's StartGame has returned.
    game = &host->StartGame([this](engine::Engine& starting) {
        game = &starting;
        AttachObservers();
    });
}

// Runs for the first start and for each restart, since SceneLoaded belongs to the engine of one
// run. Subscriptions that last for the whole session belong in BuildWorld, which runs once.
void Player::AttachObservers() {
    game->SceneLoaded().Subscribe(
        [this](engine::Scene& scene) { trace.Scene(SessionTime(), scene.Name()); });
    engine::Settings().OnWrite([this](const engine::SettingsWrite& write) {
        trace.Setting(SessionTime(), write.Key, SettingValue(write));
    });
    engine::Services::Get<engine::WebTransport>().OnComplete(
        [this](const engine::WebRequest& request) {
            RequestRecord record{request.Method(), request.Url(), request.ResponseCode(),
                                 request.Error()};
            // The trace entry is written first, because the next line moves the record's strings
            // away.
            trace.Request(SessionTime(), record.Method, record.Url, record.Status, record.Error);
            requests.push_back(std::move(record));
        });
}

// Keeps the count behind Villains and traces the change. The count stops at zero, so a tap or
// removal that arrives when none is counted cannot make it negative.
void Player::NoteVillain(game::HuntScene::VillainChange change,
                         const game::HuntScene::ElementToHunt& villain) {
    using Change = game::HuntScene::VillainChange;
    // A tapped villain leaves the map for the arena, as a removed one leaves it.
    if (change == Change::SPAWN)
        ++villainsOnMap;
    else if (villainsOnMap > 0)
        --villainsOnMap;
    const char* action = change == Change::SPAWN ? "spawn"
                         : change == Change::TAP ? "tap"
                                                 : "remove";
    const glm::vec2 offset = GameProbe::OffsetFromPlayer(villain);
    trace.Villain(SessionTime(), action, GameProbe::VillainId(villain), offset.x, offset.y);
}

void Player::OnLog(bool error, std::string_view text) {
    // Called under the log's lock, from any thread; lines of other threads wait for the main
    // thread, which alone reads the game's time and writes the trace.
    if (std::this_thread::get_id() != mainThread) {
        // Only the queue is touched here. TakeOffThreadLines moves its lines into the trace and
        // logLines.
        std::lock_guard lock(offThreadMutex);
        offThreadLines.emplace_back(error, std::string(text));
        return;
    }
    // No lock is needed, as logLines is filled on the main thread alone.
    logLines.emplace_back(text);
    trace.Log(SessionTime(), error, text);
}

// Names a file relative to the data folder where it can, so traces of runs in different folders
// compare equal. With the folder /tmp/run, /tmp/run/Gallery/a.png becomes Gallery/a.png.
void Player::OnPicture(std::string_view kind, const std::filesystem::path& file) {
    std::error_code error;
    // Both paths are resolved first, so that a folder reached through a symbolic link still counts
    // as the same folder.
    std::filesystem::path inside =
        std::filesystem::weakly_canonical(file, error)
            .lexically_relative(std::filesystem::weakly_canonical(setup.DataDir, error));
    // A first part of ".." means the file lies outside the folder, and then its given path is
    // kept. The empty test must come first, because an empty path has no first part to read.
    if (inside.empty() || *inside.begin() == "..") inside = file;
    trace.Picture(SessionTime(), kind, inside.lexically_normal().generic_string());
}

// Must run on the main thread. The lines get the time at which they are taken, not the time at
// which the other thread wrote them.
void Player::TakeOffThreadLines() {
    std::vector<std::pair<bool, std::string>> lines;
    {
        // The swap keeps the lock short: other threads can go on logging while the trace is
        // written.
        std::lock_guard lock(offThreadMutex);
        lines.swap(offThreadLines);
    }
    for (auto& [error, text] : lines) {
        trace.Log(SessionTime(), error, text);
        logLines.push_back(std::move(text));
    }
}

// Advances the game by one ClockStep. Requests are settled and waiting log lines written before
// the step, and the comparisons come after it, so they see its result. A state that is entered and
// left within one step is not traced: A to B to C shows as A to C.
void Player::RunFrame() {
    GameHost::SettleRequests();
    TakeOffThreadLines();
    // The camera moves by the same step as the game, and before it.
    if (camera) camera->BeforeStep(scenario.Start.ClockStep);
    game->Step(scenario.Start.ClockStep);
    ++frames;
    NoteState();
    NoteScreens();
    NoteOrientation();
}

// Traces screen changes by comparing the present record with the one kept from the last call.
void Player::NoteScreens() {
    const std::optional<ScreensRecord> now = Probe().Screens();
    // The address serves only to tell one manager from another and is not followed.
    const void* manager = now ? now->Manager : nullptr;
    if (manager != watchedScreens) {
        watchedScreens = manager;
        // The kept record may go stale here, since the next manager differs from null and replaces
        // it before it is compared.
        if (!now) return;
        // A new screen manager (a load of the main scene) shows its current screen.
        screens = *now;
        trace.Screen(SessionTime(), true, now->Current);
        return;
    }
    if (!now) return;
    // The two fields may change in different frames. When ToShow goes from A to B the trace gets B
    // as appearing, and when Current later leaves A it gets A as going.
    if (now->ToShow != screens.ToShow) trace.Screen(SessionTime(), true, now->ToShow);
    if (now->Current != screens.Current) trace.Screen(SessionTime(), false, screens.Current);
    screens = *now;
}

void Player::NoteMessage(const game::MessageManager::Appearance& shown) {
    MessageRecord m = GameProbe::Record(shown);
    trace.Message(SessionTime(), m.Panel, m.Title, m.Body, m.Seconds);
    messages.push_back(std::move(m));
}

void Player::NoteOrientation() {
    std::string now = Orientation();
    if (now == lastOrientation) return;
    trace.Orientation(SessionTime(), now);
    lastOrientation = std::move(now);
}

// The automatic setting is renamed to the AUTO that GameView promises; the others keep the
// engine's names.
std::string Player::Orientation() {
    const engine::ScreenOrientation set = engine::Screen::Current().Orientation();
    return set == engine::ScreenOrientation::AUTO_ROTATION ? "AUTO" : engine::ToString(set);
}

std::optional<bool> Player::Emitting(const std::string& name) {
    engine::GameObject* object = FindObject(name);
    const auto* system = object ? object->GetComponent<engine::ParticleSystem>() : nullptr;
    if (!system) return std::nullopt;
    return system->IsEmitting();
}

void Player::NoteState() {
    std::string now = CurrentState().value_or("LIMBO");
    if (now == lastState) return;
    trace.State(SessionTime(), lastState, now);
    lastState = now;
}

engine::Input& Player::GameInput() { return engine::Input::Of(*game); }

void Player::SetNetwork(bool reachable) { engine::NetworkService().SetReachable(reachable); }

void Player::SetWallClock(const engine::LocalDateTime& now) { engine::Clock().Set(now); }

// The cast is unchecked and relies on BuildWorld having installed a FacebookSimulator as the login
// service.
void Player::SetFacebook(const engine::FacebookProfile& profile) {
    static_cast<engine::FacebookSimulator&>(engine::Facebook()).SetProfile(profile);
}

// Ends the running game and starts a new one in the same session. Messages, requests, opened URLs
// and log lines are kept, so conditions still see what happened before the restart.
void Player::RestartGame() {
    engine::LocalDateTime now = engine::Clock().Now();
    // Has to come before the sum below changes: until game is cleared, SessionTime would count
    // this run twice.
    TakeOffThreadLines();
    timeBeforeRestarts += game->GameTime();
    // What the game does while it quits (a scene's last words) happens at the time it stopped.
    game = nullptr;
    host->QuitGame();
    // A new run starts with no villain on the map.
    villainsOnMap = 0;
    StartGame();
    // The phone's clock ran on while the game was away; the new engine's time starts at 0.
    engine::Clock().Set(now);
}

// Counts and traces the result of one check, and adds a line to the report only when it failed.
void Player::Expectation(bool ok, const ParsedCondition& condition) {
    (ok ? passed : failed)++;
    trace.Expect(SessionTime(), ok, stepIndex, condition.What);
    // What the game showed instead is read before the marks move on past it.
    std::string observed = ok ? "" : condition.Check->Observed(*this);
    // The marks move on whether the check passed or failed. With three messages seen the mark
    // becomes 3, and the next message condition starts at the fourth.
    if (condition.Check->ReadsMessages()) messageMark = messages.size();
    if (condition.Check->ReadsLog()) logMark = logLines.size();
    if (ok) return;
    std::ostream& report = setup.Report ? *setup.Report : std::cout;
    report << setup.ScenarioName << ": steps[" << stepIndex << "]: failed " << condition.What
           << (observed.empty() ? "" : " (" + observed + ")") << " at t=" << SessionTime() << '\n';
}

// Made afresh for each call, so a probe never refers to the game of an earlier run. It needs a
// running game.
GameProbe Player::Probe() const { return GameProbe(*game); }

std::optional<std::string> Player::CurrentState() { return Probe().State(); }

std::optional<std::string> Player::CurrentScreen() {
    std::optional<ScreensRecord> now = Probe().Screens();
    if (!now) return std::nullopt;
    return now->Current;
}

// The mark was a size of this list and the list only grows, so it stays a valid start; with
// nothing new the result is empty.
std::vector<std::string> Player::LogLinesSinceMark() {
    return {logLines.begin() + static_cast<long>(logMark), logLines.end()};
}

std::vector<MessageRecord> Player::ShowingMessages() { return Probe().ShowingMessages(); }

std::vector<MessageRecord> Player::MessagesSinceMark() {
    return {messages.begin() + static_cast<long>(messageMark), messages.end()};
}

std::optional<bool> Player::Captured(const std::string& id) { return Probe().Captured(id); }

bool Player::InTransition() { return Probe().InTransition(); }

// Also answers while no game is set, with an empty name.
std::string Player::ActiveScene() { return game ? Probe().Scene() : ""; }

bool Player::HasSetting(const std::string& key) { return engine::Settings().HasKey(key); }

std::string Player::SettingText(const std::string& key) {
    return engine::Settings().GetString(key);
}

int Player::SettingInt(const std::string& key) { return engine::Settings().GetInt(key); }

// Finds the first active object that answers to the name, or else the first inactive one. In the
// walks here the callback returns true to go on and false to stop.
engine::GameObject* Player::FindObject(const std::string& name) {
    engine::GameObject* found = nullptr;
    game->ForEachObject(true, [&](engine::GameObject& object) {
        if (!Named(object, name) || object.IsDestroyed()) return true;
        if (!found || object.ActiveInHierarchy()) found = &object;
        return !found->ActiveInHierarchy();
    });
    return found;
}

void Player::Screenshot(const std::string& file) {
    // Without a folder for screenshots the step does nothing and still succeeds.
    if (!setup.ScreensDir) return;
    std::error_code error;
    // The error is not looked at, because a folder that could not be made shows up as a failed
    // write below, which ends the scenario.
    std::filesystem::create_directories(*setup.ScreensDir, error);
    std::filesystem::path path = *setup.ScreensDir / file;
    const engine::Texture& picture = screen.Draw();
    if (!engine::FileSystem::WriteAllBytes(path, picture.EncodeToPNG()))
        throw StepFailure("cannot write the screenshot " + path.string());
}

// A tap that hit nothing is traced without an object name.
void Player::Tapped(glm::vec2 at, const engine::GameObject* hit) {
    trace.Tap(SessionTime(), at, hit ? &hit->Name : nullptr);
}

std::optional<std::string> Player::TextOf(const std::string& name) {
    std::optional<std::string> text;
    bool active = false;
    game->ForEachObject(true, [&](engine::GameObject& object) {
        if (!Named(object, name) || object.IsDestroyed()) return true;
        // Once some text is kept, only an active object may replace it, so the first inactive one
        // remains the fallback.
        if (text && !object.ActiveInHierarchy()) return true;
        // A label is preferred to an input field on the same object. Objects with neither are
        // passed over, even if they are active.
        if (auto* label = object.GetComponent<engine::Text>())
            text = label->GetText();
        else if (auto* field = object.GetComponent<engine::InputField>())
            text = field->GetText();
        else
            return true;
        active = object.ActiveInHierarchy();
        return !active;
    });
    return text;
}

int Player::Villains() { return villainsOnMap; }

// Objects without an image do not end the search, so an active image is found even behind an
// active object that merely shares the name.
std::optional<float> Player::FillOf(const std::string& name) {
    std::optional<float> fill;
    game->ForEachObject(true, [&](engine::GameObject& object) {
        if (!Named(object, name) || object.IsDestroyed()) return true;
        if (fill && !object.ActiveInHierarchy()) return true;
        auto* image = object.GetComponent<engine::Image>();
        if (!image) return true;
        fill = image->FillAmount();
        return !object.ActiveInHierarchy();
    });
    return fill;
}

// Sources of the same name are taken together: one silent and one playing give true, silent ones
// alone give false, and no source at all gives nothing.
std::optional<bool> Player::SoundPlaying(const std::string& name) {
    std::optional<bool> playing;
    game->ForEachObject(true, [&](engine::GameObject& object) {
        if (!Named(object, name) || object.IsDestroyed()) return true;
        for (engine::AudioSource* source : object.GetComponents<engine::AudioSource>())
            playing = playing.value_or(false) || source->IsPlaying();
        // Stops at the first object with a playing source, as further ones cannot change the
        // answer.
        return !playing.value_or(false);
    });
    return playing;
}

Presence Player::Object(const std::string& name) {
    Presence presence = Presence::NONE;
    game->ForEachObject(true, [&](engine::GameObject& object) {
        if (!Named(object, name) || object.IsDestroyed()) return true;
        presence = object.ActiveInHierarchy() ? Presence::ACTIVE : Presence::INACTIVE;
        // The walk ends at the first active object, so a later inactive one cannot overwrite
        // ACTIVE.
        return presence != Presence::ACTIVE;
    });
    return presence;
}

std::optional<PoseRecord> Player::PoseOf(const std::string& name) {
    engine::GameObject* object = FindObject(name);
    if (!object) return std::nullopt;
    const engine::Transform& transform = object->GetTransform();
    return PoseRecord{transform.Position(), transform.LocalScale(), transform.LocalRotation(),
                      transform.LocalEulerAngles()};
}

// Searches like FillOf, for an object that has an animator, and returns a record of its state and
// parameters at this moment.
std::optional<AnimatorRecord> Player::AnimatorOf(const std::string& name) {
    std::optional<AnimatorRecord> found;
    game->ForEachObject(true, [&](engine::GameObject& object) {
        if (!Named(object, name) || object.IsDestroyed()) return true;
        if (found && !object.ActiveInHierarchy()) return true;
        auto* animator = object.GetComponent<engine::Animator>();
        if (!animator) return true;
        found = AnimatorRecord{animator->CurrentStateName(), animator->Floats()};
        return !object.ActiveInHierarchy();
    });
    return found;
}

}  // namespace shell
