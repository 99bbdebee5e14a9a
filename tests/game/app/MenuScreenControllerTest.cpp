/*
 * Drives the main menu by taps and by letting game time pass, and checks which state each button
 * leads to, which pop-ups are queued and when the banner appears. A test describes its starting
 * conditions in a World; Boot turns them into stored settings, a clock and a simulated location,
 * starts the game and waits for the menu. The network stays unreachable, so the destinations come
 * from the catalogue kept in the settings. Tests with several cases restart the game between them,
 * so each case begins from its own Boot.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Services.h"
#include "engine/core/Time.h"
#include "engine/core/WallClock.h"
#include "engine/net/Network.h"
#include "engine/platform/LocationSimulator.h"
#include "engine/render/Texture.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/app/GameController.h"
#include "game/app/MenuScreenController.h"
#include "game/app/ScreenManager.h"
#include "game/common/MessageManager.h"
#include "game/device/ChangeQuality.h"
#include "game/geo/DestinationController.h"
#include "game/server/AllowedDevicesController.h"
#include "game/server/PasswordsController.h"
#include "support/GameWorld.h"

using S = game::GameStateEnum;

namespace {

constexpr double EVENT_LATITUDE = -23.5;
constexpr double EVENT_LONGITUDE = -46.6;

// A registered player with a hero, offline, with the catalogue kept from an earlier run: one
// destination with a 200 m hunting circle whose event runs through December 2026.
class MenuScreenControllerTest : public testing_support::GameWorld {
protected:
    // The defaults give a stored catalogue, working GPS, a running event without codes and a
    // player far from it, so a case names only what differs. Designated initialisers must follow
    // the declaration order, which matters when a field is added or moved.
    struct World {
        bool Catalogue = true;
        bool Gps = true;
        bool EventOver = false;
        bool NeedsCode = false;
        bool Near = false;
        bool AllowListed = false;
        // No picture finishes loading from this default, so cases that leave it alone can stay in
        // the menu for any time without the banner taking over.
        std::string Banner = "no-banner";
    };

    // Everything the game looks at while starting is put in place before StartGame: settings,
    // clock and location service. The 4.5 seconds afterwards also cover the first position fix,
    // without which a GPS-dependent button could be tapped too early.
    void Boot(const World& world) {
        engine::NetworkService().SetReachable(false);
        SetSetting(game::RegisterState::ALREADY_MADE_REGISTER, "Ok");
        SetSetting(game::CharacterState::CHOOSEN_CHARACTER, "kesso");
        if (world.Catalogue)
            SetSetting(game::DestinationController::DESTINY_JSON_NAME,
                       CatalogueJson(world.NeedsCode, world.Banner));
        // Written as 0 or 1 in either case, so the result does not depend on what an earlier boot
        // stored.
        engine::Settings().SetInt(game::AllowedDevicesController::ALLOWED_DEVICES,
                                  world.AllowListed ? 1 : 0);
        // The event runs from 1 to 31 December 2026: 2 January 2027 falls after it and 20 December
        // inside it.
        engine::Clock().Set(world.EventOver ? engine::LocalDateTime{2027, 1, 2, 10, 0, 0, 0}
                                            : engine::LocalDateTime{2026, 12, 20, 10, 0, 0, 0});
        // A tenth of a degree of latitude is about 11 km, far outside the 200 m hunting circle.
        auto location = std::make_unique<engine::LocationSimulator>(
            world.Near ? engine::GeoPoint{EVENT_LATITUDE, EVENT_LONGITUDE}
                       : engine::GeoPoint{EVENT_LATITUDE - 0.1, EVENT_LONGITUDE});
        // The GPS switch is set before the simulator is moved into the services, because this
        // pointer is empty afterwards.
        location->SetEnabledByUser(world.Gps);
        engine::Services::Set<engine::LocationService>(std::move(location));
        StartGame();
        StepUntilIdle();
        // The introduction, the menu's appearance and the first fix.
        StepSeconds(4.5);
        ASSERT_EQ(CurrentState(), static_cast<int>(S::MENU));
    }

    // Builds the stored form of the catalogue, with the destinations inside an "info" array. The
    // banner text goes into the JSON unescaped, so it must contain no quotes or backslashes.
    static std::string CatalogueJson(bool needsCode, const std::string& banner) {
        return R"({"info":[{"id":7,"title":{"rendered":"Shopping Central"},)"
               R"("destinos_ravok_initial_date":"01/12/2026","destinos_ravok_final_date":"31/12/2026",)"
               R"("destinos_ravok_latitude":)" +
               std::to_string(EVENT_LATITUDE) + R"(,"destinos_ravok_longitude":)" +
               std::to_string(EVENT_LONGITUDE) + R"(,"destinos_ravok_banner":")" + banner +
               R"(","destinos_ravok_use_passwords":")" + (needsCode ? "1" : "") +
               R"(","destinos_ravok_minimum_distance":"200"}]})";
    }

    game::MenuScreenController& Menu() { return *game::MenuScreenController::Instance; }
    // Titles of the queued pop-up messages, front first.
    std::vector<std::string> Messages() {
        // Returning the whole queue lets a comparison catch an extra message as well as a missing
        // one.
        std::vector<std::string> titles;
        for (const auto& message : game::MessageManager::Instance->Messages)
            titles.push_back(message.Title);
        return titles;
    }
    // Taps a menu button and steps until the request it made, if any, has been served.
    void TapAndSettle(const std::string& button) {
        ASSERT_TRUE(Tap(button)) << button;
        StepUntilIdle();
    }
};

// Each row is a fresh start with its own conditions, one tap, and then a check of the resulting
// state, the message queue and the log. Together the rows show which obstacle is reported or
// handled first: with neither catalogue nor GPS, for example, only the connection message is
// expected.
TEST_F(MenuScreenControllerTest, HuntAndCaveLeadWhereTheCatalogueGpsCodeAndDistanceAllow) {
    struct Case {
        const char* Name;
        World Setup;
        bool CodeAccepted;
        const char* Button;
        S Expected;
        // No value means that the queue must be empty, not that messages are ignored.
        std::optional<std::string> Message;
    };
    const std::string offline = "Você precisa se conectar à internet";
    const std::string gps = "Problemas com o GPS";
    const std::string noEvent = "Nenhum evento encontrado";
    const Case cases[] = {
        // Without a catalogue only the connection is reported, whatever the GPS says.
        {"no catalogue, GPS off",
         {.Catalogue = false, .Gps = false},
         false,
         "HuntButton",
         S::MENU,
         offline},
        {"GPS off", {.Gps = false}, false, "HuntButton", S::MENU, gps},
        {"event over", {.EventOver = true}, false, "HuntButton", S::MENU, noEvent},
        {"code needed",
         {.NeedsCode = true, .Near = true},
         false,
         "HuntButton",
         S::PASSWORD,
         std::nullopt},
        // A code accepted earlier in the run skips the event-code screen.
        {"code accepted, far",
         {.NeedsCode = true},
         true,
         "HuntButton",
         S::TAKE_A_ROUTE,
         std::nullopt},
        // The first hunt of an installation finds a villain at once.
        {"near", {.Near = true}, false, "HuntButton", S::HUNT, "Você encontrou um vilão!"},
        {"cave near", {.Near = true}, false, "CaveButton", S::CAVE, std::nullopt},
        {"cave far", {}, false, "CaveButton", S::TAKE_A_ROUTE, std::nullopt},
        {"cave, code needed",
         {.NeedsCode = true, .Near = true},
         false,
         "CaveButton",
         S::PASSWORD,
         std::nullopt},
        {"cave, GPS off", {.Gps = false}, false, "CaveButton", S::MENU, gps},
        // An allow-listed device opens the cave from anywhere, offline and without GPS.
        {"cave allow-listed",
         {.Catalogue = false, .Gps = false, .AllowListed = true},
         false,
         "CaveButton",
         S::CAVE,
         std::nullopt},
    };
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The first case has no earlier game to end; the later ones must end theirs before Boot
        // prepares the next start.
        if (!first) RestartGame();
        first = false;
        Boot(c.Setup);
        // Sets the accepted state directly instead of typing a code. It has to happen after Boot
        // has the game running and before the tap that depends on it.
        if (c.CodeAccepted)
            game::PasswordsController::Instance->State =
                game::PasswordsController::PasswordState::SUCCESS;
        // Removes start-up output, so the log checks below can only be met by lines written from
        // the tap onwards.
        Log.Clear();
        TapAndSettle(c.Button);
        StepSeconds(0.1);  // a hunt's first villain comes once the fade-in is over
        EXPECT_EQ(CurrentState(), static_cast<int>(c.Expected));
        EXPECT_EQ(Messages(),
                  c.Message ? std::vector<std::string>{*c.Message} : std::vector<std::string>{});
        // An empty optional equals no string, so the line is required in the "event over" case and
        // forbidden in all the others.
        EXPECT_EQ(Log.Contains("Ah, que pena! Nenhum evento está disponível atualmente!"),
                  c.Message == noEvent);
        // Expected for every row, the allow-listed cave included, so no path through either button
        // may skip this line.
        EXPECT_TRUE(Log.Contains("DestinationController.Instance.AllowedHunting = "));
    }
}

// Shows that the need for a code follows the player's present position, not the destination found
// at the start. In the first case the player opens the game at latitude -23.5, where no code is
// used, moves to -23.6 and must land on the event-code screen. The second case goes the other way
// and must reach the hunt directly.
TEST_F(MenuScreenControllerTest, TheHuntAsksForTheCodeOfTheDestinationThePlayerIsAtNow) {
    // The event without codes where the game opened, and one with codes 11 km south, where
    // the player starts when not near.
    const std::string catalogue =
        R"({"info":[{"id":7,"title":{"rendered":"Shopping Central"},)"
        R"("destinos_ravok_initial_date":"01/12/2026","destinos_ravok_final_date":"31/12/2026",)"
        R"("destinos_ravok_latitude":)" +
        std::to_string(EVENT_LATITUDE) + R"(,"destinos_ravok_longitude":)" +
        std::to_string(EVENT_LONGITUDE) +
        R"(,"destinos_ravok_use_passwords":"","destinos_ravok_minimum_distance":"200"},)"
        R"({"id":8,"title":{"rendered":"Shopping Sul"},)"
        R"("destinos_ravok_initial_date":"01/12/2026","destinos_ravok_final_date":"31/12/2026",)"
        R"("destinos_ravok_latitude":)" +
        std::to_string(EVENT_LATITUDE - 0.1) + R"(,"destinos_ravok_longitude":)" +
        std::to_string(EVENT_LONGITUDE) +
        R"(,"destinos_ravok_use_passwords":"1","destinos_ravok_minimum_distance":"200"}]})";
    struct Case {
        const char* Name;
        bool StartsNearTheEventWithoutCodes;
        engine::GeoPoint WalksTo;
        S Expected;
    };
    const Case cases[] = {
        {"walked to codes", true, {EVENT_LATITUDE - 0.1, EVENT_LONGITUDE}, S::PASSWORD},
        {"walked away from codes", false, {EVENT_LATITUDE, EVENT_LONGITUDE}, S::HUNT},
    };
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        if (!first) RestartGame();
        first = false;
        SetSetting(game::DestinationController::DESTINY_JSON_NAME, catalogue);
        // Catalogue is false so that Boot leaves the two-destination catalogue stored just above
        // untouched instead of replacing it with its own single one.
        Boot({.Catalogue = false, .Near = c.StartsNearTheEventWithoutCodes});
        ASSERT_TRUE(game::DestinationController::Instance->NearDestiny);
        // Confirms that the game really began at the other destination; otherwise the expected
        // state could be reached without any change of destination.
        ASSERT_EQ(game::DestinationController::Instance->NearDestiny->UsePassword,
                  !c.StartsNearTheEventWithoutCodes);
        static_cast<engine::LocationSimulator&>(engine::Location()).Teleport(c.WalksTo);
        // Gives the new position time to reach the destination controller before the tap; an
        // immediate tap could still be judged by the old destination.
        StepSeconds(2);
        TapAndSettle("HuntButton");
        EXPECT_EQ(CurrentState(), static_cast<int>(c.Expected));
    }
}

TEST_F(MenuScreenControllerTest, TheMenuShowsTheChosenHeroAndItsOtherButtonsOpenTheirModes) {
    Boot({});
    const game::Character* kesso = Controller().GetCharacter("kesso");
    ASSERT_TRUE(kesso);
    // The expected sprite goes through ChangeQuality as well, because the menu shows the hero's
    // portrait in the quality chosen for the device, not necessarily the one the character refers
    // to.
    EXPECT_EQ(Menu().ChosenCharacter->GetSprite(),
              game::ChangeQuality::GetSprite(kesso->SpriteRounded));
    EXPECT_EQ(Engine().Find("ChosenCharacterName")->GetComponent<engine::Text>()->GetText(),
              kesso->Name);

    const std::pair<const char*, S> buttons[] = {{"InventoryButton", S::INVENTORY},
                                                 {"ExchangeHeroButton", S::CHARACTER},
                                                 {"TakePictureButton", S::TAKE_PHOTO}};
    for (const auto& [button, state] : buttons) {
        SCOPED_TRACE(button);
        // A screen that comes within the screen lock of the one before it does not appear.
        StepSeconds(game::ScreenManager::TRANSITION_LOCK_SECONDS + 0.1);
        // The first pass is still in the menu from Boot; later passes start on the screen opened
        // by the previous button and have to return first.
        if (CurrentState() != static_cast<int>(S::MENU)) {
            ChangeStateAndWait(S::MENU);
            // The screen left goes once the menu is up, and lies on top until it has gone.
            StepSeconds(2 * game::ScreenManager::TRANSITION_LOCK_SECONDS + 0.1);
        }
        TapAndSettle(button);
        EXPECT_EQ(CurrentState(), static_cast<int>(state));
    }
}

// The banner comes once the menu has been current for more than 5 seconds, and for more than
// 60 seconds after the first one; it never comes while its picture has not finished loading.
TEST_F(MenuScreenControllerTest, TheBannerComesAfterFiveSecondsAndThenEverySixty) {
    std::filesystem::create_directories(DataFolder());
    // A real PNG is written before Boot, so the picture is there whenever the game starts loading
    // it; without a finished picture the banner would never come.
    engine::FileSystem::WriteAllBytes(DataFolder() / "banner.png",
                                      engine::Texture("banner", 4, 2).EncodeToPNG());
    Boot({.Near = true, .Banner = (DataFolder() / "banner.png").string()});
    // The second 60 shows that the longer wait repeats and does not fall back to 5 after a banner
    // has been closed.
    for (float wait : {5.0f, 60.0f, 60.0f}) {
        SCOPED_TRACE(wait);
        // The limit of 20 is in real seconds, not game time, so it can also cover a wait of 60
        // game seconds.
        ASSERT_TRUE(StepUntil([&] { return CurrentState() == static_cast<int>(S::BANNER); }, 20));
        // Measured before the banner is closed, because returning to the menu sets
        // LastTimeEnteredMenu anew. With a menu entry at 100, the second banner must come after
        // 160 and before 160.1.
        double inMenu = engine::Time::GameTimeExact() - Controller().LastTimeEnteredMenu;
        EXPECT_GT(inMenu, wait);
        EXPECT_LT(inMenu, wait + 0.1);
        StepUntilIdle();
        // The banner must have finished appearing before its close button can be tapped.
        StepSeconds(game::ScreenManager::TRANSITION_LOCK_SECONDS + 0.1);
        ASSERT_TRUE(Tap("BannerCloseButton"));
        StepUntilIdle();
        ASSERT_EQ(CurrentState(), static_cast<int>(S::MENU));
    }
}

TEST_F(MenuScreenControllerTest, WithoutAFinishedBannerTheMenuStays) {
    Boot({.Near = true});
    // Seventy seconds is longer than both the 5 and the 60 second waits, so a banner due under
    // either one would have shown by then.
    StepSeconds(70);
    EXPECT_EQ(CurrentState(), static_cast<int>(S::MENU));
}

}  // namespace
