/*
 * Runs the booted game against a one-shop catalogue and checks the route screen: its texts and
 * picture, the distance it follows, the move to the hunt on arrival, and its two buttons. A test
 * places the simulated player, lets the destination controller choose the near destination, enters
 * the route state and steps frames until the screen has caught up. The fixture holds the shop
 * shared with the catalogue, so a change made to it in a test is seen by the game. The escaping of
 * map links is checked apart, without a world.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/platform/UrlOpener.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "game/app/GameController.h"
#include "game/geo/DestinationController.h"
#include "game/geo/TakeARouteScreenController.h"
#include "tests/game/geo/DestinationWorld.h"

using game::GameStateEnum;
using game::TakeARouteScreenController;

namespace {

// The game booted to its first state with the main scene's route screen, a catalogue of one
// destination in Sao Paulo and a running location service.
class RouteScreen : public geo_test::DestinationWorld {
protected:
    // The order matters: the location service is set before the game starts, and the destination
    // controller gets a frame of its own before the catalogue is replaced with the test's shop.
    void SetUp() override {
        DestinationWorld::SetUp();
        // Without a start delay the location runs within the few frames stepped below, so the
        // tests need not wait for it.
        Location->SetStartDelay(0);
        Location->Teleport({-23.5505, -46.6333});
        StartGame();
        StepFrames(2);
        ASSERT_TRUE(game::GameController::Instance);
        Engine().CreateObject("DestinationController").AddComponent<game::DestinationController>();
        StepFrames(1);

        // The shop stands where the player starts, and its last argument is the minimum distance
        // in metres: 499 m counts as arrived, 800 m does not.
        shop = Make("Shopping Leste", -23.5505, -46.6333, 500);
        shop->ExternalLink = "https://maps.example/leste";
        shop->Thumbnail = std::make_shared<engine::Texture>("leste", 4, 4);
        Destinations().Destinations = {shop};

        // The screen belongs to the main scene, so it can be looked up only after the game has
        // started.
        screen = engine::FindObject("TakeARouteScreen");
        ASSERT_TRUE(screen);
        route = screen->GetComponent<TakeARouteScreenController>();
        ASSERT_TRUE(route);
    }

    // Taps the named button of the screen.
    void Tap(const std::string& name) {
        engine::GameObject* object = screen->FindDescendant(name);
        ASSERT_TRUE(object) << name;
        ASSERT_TRUE(object->GetComponent<engine::Button>()->Click()) << name;
    }

    // Puts the player that many metres east of the shop.
    void StandAt(float metres) {
        // Latitude stays the shop's own and the longitude alone moves, so the distance depends on
        // one coordinate.
        Location->Teleport({-23.5505, geo_test::LongitudeAtDistance(shop->LatLon(), metres)});
    }

    // Shared with the catalogue, not a copy: renaming it or changing its link in a test reaches
    // the controllers.
    std::shared_ptr<game::Destination> shop;
    engine::GameObject* screen = nullptr;
    TakeARouteScreenController* route = nullptr;
};

TEST_F(RouteScreen, ContentNamesItsElementsAsTheControlsListSays) {
    for (const char* name : {"NameText", "DistanceText", "ThumbImage"})
        EXPECT_TRUE(screen->FindDescendant(name)) << name;
    // The controller's references must point at the very components found by name, not merely at
    // components of the same type.
    EXPECT_EQ(route->NameText.Get(),
              screen->FindDescendant("NameText")->GetComponent<engine::Text>());
    EXPECT_EQ(route->DistanceText.Get(),
              screen->FindDescendant("DistanceText")->GetComponent<engine::Text>());
    EXPECT_EQ(route->ThumbImage.Get(),
              screen->FindDescendant("ThumbImage")->GetComponent<engine::RawImage>());
}

TEST_F(RouteScreen, FillsNameAndPictureOnceThenFollowsTheDistanceInTheDevicesFormat) {
    // 12345.6 m is 12.3456 km, which two decimals round to 12.35, so the test sees rounding and
    // not truncation.
    StandAt(12345.6f);
    // Chooses the near destination from the catalogue. It does so even when the player is far
    // outside the minimum distance, as here.
    Destinations().VerifyIfHasANearDistance();
    ChangeStateAndWait(GameStateEnum::TAKE_A_ROUTE);
    ASSERT_EQ(CurrentState(), static_cast<int>(GameStateEnum::TAKE_A_ROUTE));
    StepFrames(2);
    EXPECT_EQ(route->NameText->GetText(), "Shopping Leste");
    EXPECT_EQ(route->ThumbImage->GetTexture(), shop->Thumbnail);
    EXPECT_EQ(route->DistanceText->GetText(), "12,35 Km") << "pt-BR writes a decimal comma";

    // An unchanged distance leaves the text alone; a new one rewrites it.
    route->DistanceText->SetText("unchanged");
    // The marker text survives these frames only if the controller skips writing while the
    // distance stays the same.
    StepFrames(3);
    EXPECT_EQ(route->DistanceText->GetText(), "unchanged");
    // The locale changes together with the distance, because a new distance is what makes the
    // screen write again; 12000 m then reads with a decimal point.
    Device().Locale = "en-US";
    StandAt(12000.0f);
    StepFrames(2);
    EXPECT_EQ(route->DistanceText->GetText(), "12.00 Km");

    // The name and picture are not filled again, even when the choice changes.
    route->NameText->SetText("kept");
    shop->Name = "Renamed";
    StepFrames(2);
    EXPECT_EQ(route->NameText->GetText(), "kept");
}

TEST_F(RouteScreen, KeepsTheContentsTextsUntilTheLocationServiceRuns) {
    // The service is told never to run before it is stopped, so that a restart by the game cannot
    // bring tracking back during the test.
    Location->SetStartOutcome(engine::LocationSimulator::StartOutcome::NEVER_RUNS);
    Location->Stop();
    StepFrames(2);
    ASSERT_FALSE(Destinations().IsTracking());
    // Set by hand, so that a near destination is there and the missing location service is the one
    // thing holding the texts back.
    Destinations().NearDestiny = shop;
    ChangeStateAndWait(GameStateEnum::TAKE_A_ROUTE);
    StepFrames(5);
    EXPECT_EQ(route->NameText->GetText(), "");
    EXPECT_EQ(route->DistanceText->GetText(), "Calculando a distância...");
    EXPECT_FALSE(route->ThumbImage->GetTexture());
}

TEST_F(RouteScreen, ArrivingWithinTheMinimumDistanceRequestsTheHuntOnce) {
    // 800 m lies outside the shop's 500 m, so the screen must stay through the first five frames.
    StandAt(800);
    EXPECT_FALSE(Destinations().VerifyIfHasANearDistance());
    ChangeStateAndWait(GameStateEnum::TAKE_A_ROUTE);
    StepFrames(5);
    EXPECT_EQ(Log.Count("[FSM] Changing 'TAKE_A_ROUTE' => 'HUNT'"), 0u);

    // One metre inside the limit, and a single frame to notice it.
    StandAt(499);
    StepFrames(1);
    EXPECT_EQ(Log.Count("[FSM] Changing 'TAKE_A_ROUTE' => 'HUNT'"), 1u)
        << "on the frame of arrival";
    StepFrames(10);
    EXPECT_EQ(Log.Count("[FSM] Changing 'TAKE_A_ROUTE' => 'HUNT'"), 1u);
    // The player stays within reach while the state is being left, so a repeated request would
    // show up as a scheduled change in the log.
    EXPECT_EQ(Log.Count("[FSM] Scheduling 'HUNT'"), 0u) << "no second request during the exit";
    EXPECT_EQ(CurrentState(), static_cast<int>(GameStateEnum::HUNT));
}

TEST_F(RouteScreen, MapButtonOpensTheEscapedLinkAndCloseGoesBackToTheMenu) {
    auto opener = std::make_unique<engine::RecordingUrlOpener>();
    // The service registry takes over the opener on the next line, so the test keeps a reference
    // to read what was opened.
    engine::RecordingUrlOpener& opened = *opener;
    engine::Services::Set<engine::UrlOpener>(std::move(opener));

    ChangeStateAndWait(GameStateEnum::TAKE_A_ROUTE);
    // Entering the state may already have chosen the shop, so the choice is dropped after the
    // change and not before it.
    Destinations().NearDestiny.reset();
    Tap("OpenMapButton");
    EXPECT_TRUE(opened.Opened().empty()) << "no near destination";

    Destinations().VerifyIfHasANearDistance();
    // The link is changed after the choice was made; the button must read it from the shop at the
    // moment of the tap.
    shop->ExternalLink = "https://maps.example/?q=Shopping Leste&z=15";
    Tap("OpenMapButton");
    ASSERT_EQ(opened.Opened().size(), 1u);
    // The scheme's colon and the slashes survive, the space turns into a plus, and ?, = and &
    // become %3f, %3d and %26.
    EXPECT_EQ(opened.Opened()[0], "https://maps.example/%3fq%3dShopping+Leste%26z%3d15");

    Tap("RouteCloseButton");
    StepUntilIdle();
    EXPECT_EQ(CurrentState(), static_cast<int>(GameStateEnum::MENU));
}

TEST(EscapeLinkTest, EscapesAsAUrlComponentAndRestoresSlashesAndColons) {
    struct Case {
        const char* Link;
        const char* Expected;
    };
    // Hex digits are lower case. A percent sign already in the link is escaped again, so a%20b
    // becomes a%2520b, and a character outside ASCII goes byte by byte: the two bytes c3 a7 give
    // %c3%a7. Letters, digits and ~ * ( ) - _ . pass through, and an empty link stays empty.
    const Case cases[] = {
        {"https://goo.gl/maps/AbC123.x", "https://goo.gl/maps/AbC123.x"},
        {"https://maps.example/?q=a&b=c", "https://maps.example/%3fq%3da%26b%3dc"},
        {"https://maps.example/Shopping Leste", "https://maps.example/Shopping+Leste"},
        {"https://maps.example/a%20b", "https://maps.example/a%2520b"},
        {"https://maps.example/Pra\xc3\xa7"
         "a",
         "https://maps.example/Pra%c3%a7a"},
        {"https://maps.example/@-23.5,-46.6,15z", "https://maps.example/%40-23.5%2c-46.6%2c15z"},
        {"https://maps.example/#x!$'\"\\{}|^[]`<>;+",
         "https://maps.example/%23x%21%24%27%22%5c%7b%7d%7c%5e%5b%5d%60%3c%3e%3b%2b"},
        {"https://maps.example/\t~*()-_", "https://maps.example/%09~*()-_"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TakeARouteScreenController::EscapeLink(c.Link), c.Expected) << c.Link;
}

}  // namespace
