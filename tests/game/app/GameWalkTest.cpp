#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Services.h"
#include "engine/core/Time.h"
#include "engine/core/WallClock.h"
#include "engine/input/Input.h"
#include "engine/net/Network.h"
#include "engine/platform/LocationSimulator.h"
#include "engine/platform/Screen.h"
#include "engine/render/Texture.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "game/app/GameController.h"
#include "game/app/MenuScreenController.h"
#include "game/app/ScreenManager.h"
#include "game/common/MessageManager.h"
#include "game/common/PlayerTexts.h"
#include "game/geo/DestinationController.h"
#include "game/server/ServerConfig.h"
#include "support/FakeEventServer.h"
#include "support/GameWorld.h"
#include "support/PlayerTextChecks.h"

using S = game::GameStateEnum;

namespace {

constexpr double EVENT_LATITUDE = -23.5505;
constexpr double EVENT_LONGITUDE = -46.6333;
constexpr const char* EVENT_CODE = "HEROI2026";

// The whole game walked by a player on a phone: only taps, typing, the back key, the GPS (and
// the phone's clock and network, as a player meets them), against a local event server with
// one shopping centre that asks for an event code, its code, and this device on the allow-list.
class GameWalkTest : public testing_support::GameWorld {
protected:
    GameWalkTest()
        : server([this](httplib::Server& routes) {
              routes.Get(
                  "/pics/banner.png", [this](const httplib::Request&, httplib::Response& res) {
                      ++bannerRequests;
                      std::vector<uint8_t> png = engine::Texture("banner", 8, 4).EncodeToPNG();
                      res.set_content(std::string(png.begin(), png.end()), "image/png");
                  });
          }) {}

    void SetUp() override {
        server.SetBody("destinos", Destinations());
        server.SetList("passwords", {testing_support::Code(31, EVENT_CODE, "", "7")});
        // The identifiers are compared in any letter case.
        server.SetList("devices", {testing_support::AllowedDevice(1, "desktop-0000")});
        server.SetBody("clientes", R"({"id":5})");
        server.SetBody("put", R"({"id":31})");
        game::ServerConfig config;
        config.BaseUrl = server.BaseUrl();
        config.User = "operador";
        config.AppPassword = "senha de aplicativo";
        game::ServerConfig::Install(config);

        engine::NetworkService().SetReachable(false);
        engine::Clock().Set(DURING_EVENT);
        // Four hundred metres south of the shopping centre, location access off.
        location =
            &static_cast<engine::LocationSimulator&>(engine::Services::Set<engine::LocationService>(
                std::make_unique<engine::LocationSimulator>(
                    engine::GeoPoint{EVENT_LATITUDE - 0.0036, EVENT_LONGITUDE})));
        location->SetEnabledByUser(false);
    }

    size_t Registrations() { return server.Seen("POST", "/clientesravok").size(); }
    size_t CodesMarked() { return server.Seen("PUT").size(); }

    std::string Destinations() const {
        return R"([{"id":7,"title":{"rendered":"Shopping Central"},)"
               R"("destinos_ravok_initial_date":"01/12/2026","destinos_ravok_final_date":"31/12/2026",)"
               R"("destinos_ravok_latitude":)" +
               std::to_string(EVENT_LATITUDE) + R"(,"destinos_ravok_longitude":)" +
               std::to_string(EVENT_LONGITUDE) + R"(,"destinos_ravok_banner":")" +
               server.Url("/pics/banner.png") +
               R"(","destinos_ravok_use_passwords":"1","destinos_ravok_minimum_distance":"200"}])";
    }

    bool In(S state) { return CurrentState() == static_cast<int>(state); }
    // Steps until the game has settled in that state (real time too: requests run on workers).
    bool Reaches(S state, double wallSeconds = 20) {
        return StepUntil([&] { return In(state) && !Controller().StateMachine->IsInTransition(); },
                         wallSeconds);
    }
    // A screen of the main scene is up and the one before it gone; it shows only texts of the
    // table of player texts.
    void LetTheScreenSettle() {
        StepSeconds(2 * game::ScreenManager::TRANSITION_LOCK_SECONDS + 0.1);
        ExpectOnlyTableTexts();
    }
    // What is on show comes from the table of player texts (or the event server: the shopping
    // centre's name).
    void ExpectOnlyTableTexts() {
        EXPECT_EQ(testing_support::TextsOutsideTheTable(Engine(), true, {"Shopping Central"}),
                  std::vector<std::string>{});
    }
    void Type(const std::string& field, const std::string& text) {
        ASSERT_TRUE(Tap(field)) << field;
        engine::Input::Of(Engine()).FeedText(text);
        StepFrames(1);
    }
    // The fades fired while the action ran, in order.
    std::vector<std::string> Fades(const std::function<void()>& action) {
        const auto& history = Controller().Fade->TriggerHistory();
        size_t before = history.size();
        action();
        // The scenes that fade themselves in do so on their first frame.
        StepFrames(2);
        return {history.begin() + static_cast<long>(before), history.end()};
    }
    // Taps a menu button and expects the error pop-up with that title, and nothing else.
    void ExpectRefusal(const std::string& button, const std::string& title) {
        SCOPED_TRACE(button + ": " + title);
        ASSERT_TRUE(StepUntil([] { return game::MessageManager::Instance->Messages.empty(); }));
        ASSERT_TRUE(Tap(button));
        StepFrames(2);
        EXPECT_TRUE(In(S::MENU));
        const auto& messages = game::MessageManager::Instance->Messages;
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages.front().Title, title);
        EXPECT_EQ(messages.front().MessageItem, game::MessageManager::Instance->ErrorMessage);
        StepSeconds(1);
        ExpectOnlyTableTexts();
    }

    static constexpr engine::LocalDateTime DURING_EVENT{2026, 12, 20, 15, 0, 0, 0};
    static constexpr engine::LocalDateTime AFTER_EVENT{2027, 1, 3, 15, 0, 0, 0};

    std::atomic<int> bannerRequests{0};
    testing_support::FakeEventServer server;
    engine::LocationSimulator* location = nullptr;
};

TEST_F(GameWalkTest, AFirstRunFromTheIntroductionThroughEveryModeAndBack) {
    // First run: the introduction, then the registration.
    StartGame();
    StepSeconds(2.9);
    EXPECT_TRUE(In(S::INTRODUCTION));
    ASSERT_TRUE(Reaches(S::REGISTER));
    LetTheScreenSettle();
    Type("NameInputField", "Ana Souza");
    Type("EmailInputField", "ana.souza@example.com");
    ASSERT_TRUE(Tap("RegisterButton"));

    // No hero yet: the hero choice; the second hero is chosen.
    ASSERT_TRUE(Reaches(S::CHARACTER));
    EXPECT_EQ(Setting(game::RegisterState::ALREADY_MADE_REGISTER), "Wait");
    LetTheScreenSettle();
    ASSERT_TRUE(Tap("NextCharacterButton"));
    ASSERT_TRUE(Tap("SelectCharacterButton"));
    ASSERT_TRUE(Reaches(S::MENU));
    const std::string hero = Setting(game::CharacterState::CHOOSEN_CHARACTER);
    EXPECT_NE(hero, "ravok");
    LetTheScreenSettle();
    EXPECT_EQ(Engine().Find("ChosenCharacterName")->GetComponent<engine::Text>()->GetText(),
              Controller().GetCharacter(hero)->Name);

    // Offline on the first run, without location access: only the connection is reported.
    Log.Expect("Error downloading: network not reachable");
    ExpectRefusal("HuntButton", game::PlayerTexts::NO_INTERNET.Title);
    // The network comes: the catalogue loads; the GPS is still off.
    engine::NetworkService().SetReachable(true);
    ASSERT_TRUE(StepUntil([] { return game::DestinationController::Instance->AllowedHunting; }));
    ExpectRefusal("HuntButton", game::PlayerTexts::GPS_PROBLEM.Title);
    // Location on, but the phone's date is past the event: no event near.
    engine::Clock().Set(AFTER_EVENT);
    location->SetEnabledByUser(true);
    StepSeconds(2);
    ExpectRefusal("HuntButton", game::PlayerTexts::NO_EVENT.Title);

    // The asylum, with its locked slots.
    ASSERT_TRUE(Tap("InventoryButton"));
    ASSERT_TRUE(Reaches(S::INVENTORY));
    LetTheScreenSettle();
    ASSERT_TRUE(Tap("InventoryBackButton"));
    ASSERT_TRUE(Reaches(S::MENU));
    LetTheScreenSettle();

    // During the event the shopping centre is near. The player has stayed in the menu long
    // enough for its banner, which comes as soon as it has loaded; closed, the menu is back.
    engine::Clock().Set(DURING_EVENT);
    ASSERT_TRUE(Reaches(S::BANNER));
    LetTheScreenSettle();
    // The pop-up over its close button goes first.
    ASSERT_TRUE(StepUntil([] { return game::MessageManager::Instance->Messages.empty(); }));
    ASSERT_TRUE(Tap("BannerCloseButton"));
    ASSERT_TRUE(Reaches(S::MENU));
    LetTheScreenSettle();
    // It asks for its code.
    ASSERT_TRUE(Tap("HuntButton"));
    ASSERT_TRUE(Reaches(S::PASSWORD));
    LetTheScreenSettle();
    Type("PasswordInputField", EVENT_CODE);
    ASSERT_TRUE(Tap("SendPasswordButton"));

    // Accepted; still 400 m away, so the route screen; walking in starts the hunt.
    ASSERT_TRUE(Reaches(S::TAKE_A_ROUTE));
    LetTheScreenSettle();
    // The used mark is sent as the route screen opens; the server hears it a little later.
    EXPECT_TRUE(StepUntil([&] { return CodesMarked() >= 1; }));
    std::vector<std::string> fades = Fades([&] {
        location->WalkTo({EVENT_LATITUDE, EVENT_LONGITUDE}, 2.0);
        ASSERT_TRUE(Reaches(S::HUNT, 60));
    });
    EXPECT_EQ(fades, (std::vector<std::string>{"FadeOut", "FadeIn"}));
    EXPECT_EQ(Engine().ActiveScene()->Name(), "Hunt");

    // Each mode and back to the menu; the fade-out of one side pairs with the fade-in of the
    // other.
    struct Mode {
        const char* Button;
        S State;
        const char* Scene;
        const char* Back;
    };
    const Mode modes[] = {{nullptr, S::HUNT, "Hunt", "HuntBackButton"},
                          {"TakePictureButton", S::TAKE_PHOTO, "TakePicture", "PhotoBackButton"},
                          {"CaveButton", S::CAVE, "Cave", "CaveBackButton"}};
    for (const Mode& mode : modes) {
        SCOPED_TRACE(mode.Scene);
        if (mode.State == S::CAVE) {
            // The menu came back with a new event-code check, so only the allow-list opens
            // the cave without the code: it has answered by now.
            ASSERT_TRUE(
                StepUntil([] { return game::MenuScreenController::Instance->AllowedDevice(); }));
        }
        if (mode.Button) {
            fades = Fades([&] {
                ASSERT_TRUE(Tap(mode.Button));
                ASSERT_TRUE(Reaches(mode.State));
            });
            EXPECT_EQ(fades, (std::vector<std::string>{"FadeOut", "FadeIn"}));
            EXPECT_EQ(Engine().ActiveScene()->Name(), mode.Scene);
        }
        StepSeconds(1.1);  // the screen has lightened
        ExpectOnlyTableTexts();
        if (mode.State == S::CAVE) {
            EXPECT_EQ(engine::Screen::Current().Orientation(),
                      engine::ScreenOrientation::LANDSCAPE_LEFT);
        }
        fades = Fades([&] {
            ASSERT_TRUE(Tap(mode.Back));
            ASSERT_TRUE(Reaches(S::MENU));
        });
        EXPECT_EQ(fades, (std::vector<std::string>{"FadeOut", "FadeIn"}));
        EXPECT_EQ(Engine().ActiveScene()->Name(), "Main");
        EXPECT_EQ(engine::Screen::Current().Orientation(),
                  engine::ScreenOrientation::AUTO_ROTATION);
        LetTheScreenSettle();
    }

    // Staying in the menu: the shopping centre's banner after a little more than 5 seconds,
    // and after closing it, after a little more than 60.
    for (double wait : {5.0, 60.0}) {
        SCOPED_TRACE(wait);
        ASSERT_TRUE(StepUntil([&] { return In(S::BANNER); }, 30));
        double inMenu = engine::Time::GameTimeExact() - Controller().LastTimeEnteredMenu;
        EXPECT_GT(inMenu, wait);
        EXPECT_LT(inMenu, wait + 0.1);
        ASSERT_TRUE(Reaches(S::BANNER));
        LetTheScreenSettle();
        auto* picture = Engine().Find("BannerImage")->GetComponent<engine::RawImage>();
        ASSERT_TRUE(picture->Enabled());
        ASSERT_TRUE(picture->GetTexture());
        EXPECT_EQ(picture->GetTexture()->Width(), 8);
        ASSERT_TRUE(Tap(wait == 5.0 ? "BannerCloseButton" : "BannerBackButton"));
        ASSERT_TRUE(Reaches(S::MENU));
        LetTheScreenSettle();
    }

    // On the allow-list the cave opens from anywhere: far away, offline, location off.
    location->Teleport({EVENT_LATITUDE + 1.0, EVENT_LONGITUDE + 1.0});
    StepSeconds(1.5);
    location->SetEnabledByUser(false);
    engine::NetworkService().SetReachable(false);
    ASSERT_TRUE(Tap("CaveButton"));
    ASSERT_TRUE(Reaches(S::CAVE));
    StepSeconds(1.1);
    PressBack();
    ASSERT_TRUE(Reaches(S::MENU));
    EXPECT_GE(bannerRequests.load(), 1);
    // The registration kept on the device reached the server on the way.
    EXPECT_EQ(Registrations(), 1u);
    EXPECT_EQ(Setting(game::RegisterState::ALREADY_MADE_REGISTER), "Ok");
}

}  // namespace
