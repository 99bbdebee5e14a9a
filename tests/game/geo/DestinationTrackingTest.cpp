/*
 * Checks how the catalogue follows the player: which destination counts as nearest, when hunting
 * is allowed, and how tracking copes with a location service that is slow, failed, forbidden or
 * wrong. No event server is involved. Each test sets up the simulated location service, starts the
 * controller, puts destinations straight into its list and steps frames. Fixes reach the
 * controller as frames run, so a teleport must be followed by a frame before the position is read.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/LocationSimulator.h"
#include "game/geo/DestinationController.h"
#include "game/geo/LatLongConverter.h"
#include "tests/game/geo/DestinationWorld.h"

using game::Destination;
using game::LatLon;
using Status = engine::LocationServiceStatus;

namespace {

class DestinationTracking : public geo_test::DestinationWorld {
protected:
    void SetUp() override {
        DestinationWorld::SetUp();
        // With no start-up delay the service can be running within the first frame. Tests about
        // slow starts change the start outcome instead, before the controller starts.
        Location->SetStartDelay(0);
        Location->Teleport({-23.5505, -46.6333});
    }
};

// The rules, in order of strength: inactive destinations are left out, an active 0/0 one wins from
// anywhere, then the smallest distance decides, and equal distances go to the earlier entry. In
// the third case the player stands exactly on "near" and "later", at distance zero, and 0/0 still
// wins.
TEST_F(DestinationTracking, NearestIsTheClosestActiveDestinationInCatalogueOrder) {
    StartController();
    const LatLon player(-23.5505f, -46.6333f);
    struct Case {
        const char* What;
        std::vector<std::shared_ptr<Destination>> Catalogue;
        const char* Expected;  // nullptr: none
    };
    const Case cases[] = {
        {"the closer of two", {Make("far", -23.60, -46.63), Make("near", -23.56, -46.63)}, "near"},
        {"a tie goes to the earlier one",
         {Make("first", -23.56, -46.63), Make("second", -23.56, -46.63)},
         "first"},
        {"0/0 is near from anywhere, even after a nearer one",
         {Make("near", -23.5505, -46.6333), Make("anywhere", 0, 0),
          Make("later", -23.5505, -46.6333)},
         "anywhere"},
        {"an inactive 0/0 is skipped",
         {Make("anywhere", 0, 0, 1000, false), Make("far", -23.9, -46.6)},
         "far"},
        {"an ended event is never chosen, however close",
         {Make("ended", -23.5505, -46.6333, 1000, false), Make("far", -24.5, -46.6)},
         "far"},
        {"no active destination", {Make("ended", -23.5505, -46.6333, 1000, false)}, nullptr},

        {"empty catalogue", {}, nullptr},
    };
    for (const Case& c : cases) {
        // The list is replaced for each case, so no case depends on the one before it.
        Destinations().Destinations = c.Catalogue;
        std::shared_ptr<Destination> nearest = Destinations().GetNearest(player);
        if (c.Expected)
            EXPECT_EQ(nearest ? nearest->Name : "<none>", c.Expected) << c.What;
        else
            EXPECT_FALSE(nearest) << c.What;
    }

    // Near the west edge of Sao Paulo's zone, in Curitiba's: Sao Paulo is 150 km away on the
    // ground and Curitiba 210 km; measured between the two zones' planes Sao Paulo would
    // seem 460 km away.
    Destinations().Destinations = {Make("Curitiba", -25.4284, -49.2733),
                                   Make("Sao Paulo", -23.5505, -46.6333)};
    // Curitiba comes first in the list, so being the earlier entry cannot be what makes Sao Paulo
    // win.
    std::shared_ptr<Destination> nearest = Destinations().GetNearest(LatLon(-23.9f, -48.05f));
    EXPECT_EQ(nearest ? nearest->Name : "<none>", "Sao Paulo");
}

TEST_F(DestinationTracking, EachNewCandidateIsLogged) {
    StartController();
    Log.Clear();
    Destinations().Destinations = {Make("Leste", -23.56, -46.6333),
                                   Make("Oeste", -23.60, -46.6333)};
    Destinations().GetNearest(LatLon(-23.5505f, -46.6333f));
    // The two latitudes differ by 0.0095 degrees, at about 111 km a degree some 1.05 km. It is
    // written with a decimal comma, as are the coordinates in the same line.
    ASSERT_EQ(Log.Count("New Destination 'Leste' found at 1,05"), 1u);
    EXPECT_TRUE(
        Log.Contains(" km over (-23,56,-46,6333)[True] with final date 31/12/2026 00:00:00"));
    // Oeste is about 5.5 km away and comes second in the list. A line is written only when an
    // entry beats the best so far, so the order of the list affects the log.
    EXPECT_EQ(Log.Count("New Destination 'Oeste'"), 0u) << "a farther one is no candidate";
}

TEST_F(DestinationTracking, HuntingNeedsToBeStrictlyWithinTheMinimumDistance) {
    StartController();
    auto shop = Make("Shop", -23.5505, -46.6333, 1000);
    Destinations().Destinations = {shop};

    // The player keeps the shop's latitude and moves along it to the longitude that gives the
    // wanted distance.
    Location->Teleport({-23.5505, geo_test::LongitudeAtDistance(shop->LatLon(), 999.9f)});
    StepFrames(1);
    const float distance = Destinations().GetDistance(shop->LatLon());
    // Single-precision coordinates cannot hit 999.9 m exactly. These checks make sure the rounded
    // position is still inside the limit before anything is concluded from it.
    ASSERT_GE(distance, 999.9f);
    ASSERT_LT(distance, 1000.0f);
    EXPECT_TRUE(Destinations().VerifyIfHasANearDistance()) << distance << " m";
    EXPECT_EQ(Destinations().NearDestiny, shop);
    EXPECT_FLOAT_EQ(Destinations().NearDistance(), distance);

    // Uses the measured distance itself as the limit, so both sides are the same number and only a
    // strict comparison says no.
    shop->MinimumDistance = distance;  // exactly at the edge
    EXPECT_FALSE(Destinations().VerifyIfHasANearDistance());
    shop->MinimumDistance = 1000;
    Location->Teleport({-23.5505, geo_test::LongitudeAtDistance(shop->LatLon(), 1000.0f)});
    StepFrames(1);
    EXPECT_GE(Destinations().NearDistance(), 1000.0f);
    EXPECT_FALSE(Destinations().VerifyIfHasANearDistance());

    // The player is within about a kilometre of this one, so only its ended state can refuse it.
    Destinations().Destinations = {Make("Ended", -23.5505, -46.6333, 1000, false)};
    EXPECT_FALSE(Destinations().VerifyIfHasANearDistance());
    EXPECT_FALSE(Destinations().NearDestiny) << "the earlier choice is dropped";

    // The limit is one metre and the real distance to 0/0 is thousands of kilometres, so the
    // permission cannot come from measuring.
    Destinations().Destinations = {Make("Anywhere", 0, 0, 1)};
    EXPECT_TRUE(Destinations().VerifyIfHasANearDistance()) << "0/0 allows hunting from anywhere";
}

TEST_F(DestinationTracking, FixesFlowIntoPositionAndAccuracyAndTheNearDestinationIsChosenOnce) {
    // Two different values, so that a swap of the two accuracies on their way into the vector
    // would show.
    Location->SetAccuracy(4, 6);
    auto first = Make("First", -23.56, -46.6333);
    StartController();
    // Filled in after the start but before the next frame, which is the one that brings the first
    // fix and makes the choice.
    Destinations().Destinations = {first};
    EXPECT_EQ(Location->DesiredAccuracy(), 2.5f);
    EXPECT_EQ(Location->UpdateDistance(), 2.0f);
    StepFrames(1);
    EXPECT_TRUE(Destinations().IsTracking());
    EXPECT_FLOAT_EQ(Destinations().UserPosition.Latitude, -23.5505f);
    EXPECT_FLOAT_EQ(Destinations().UserPosition.Longitude, -46.6333f);
    EXPECT_TRUE(Destinations().UserPosition.IsActive);
    EXPECT_EQ(Destinations().Accuracy, glm::vec2(4, 6));
    EXPECT_EQ(Destinations().NearDestiny, first);

    // A nearer destination arriving later does not replace the choice; only asking again does.
    auto nearer = Make("Nearer", -23.5505, -46.6333);
    Destinations().Destinations = {first, nearer};
    StepFrames(3);
    EXPECT_EQ(Destinations().NearDestiny, first);
    // Called for its effect: it looks for the nearest destination again and stores it. The player
    // stands on the newer one, so the choice must change.
    Destinations().VerifyIfHasANearDistance();
    EXPECT_EQ(Destinations().NearDestiny, nearer);
}

TEST_F(DestinationTracking, ServiceThatNeverStartsTimesOutAndIsAskedAgainEveryOtherFrame) {
    Location->SetStartOutcome(engine::LocationSimulator::StartOutcome::NEVER_RUNS);
    StartController();
    EXPECT_TRUE(Log.Contains("Start tracking User."));
    // Stops 0.1 s short of the limit. The next step ends at 20.1 s, so the pair pins the time-out
    // between the two.
    StepSeconds(19.9);
    EXPECT_EQ(Log.Count("Timed out"), 0u) << "the service has 20 seconds to start";
    StepSeconds(0.2);
    ASSERT_GE(Log.Count("Timed out"), 1u);

    Log.Clear();
    // After the limit one frame gives up and the next one asks again, so twenty frames give ten
    // time-outs.
    StepFrames(20);
    EXPECT_EQ(Log.Count("Timed out"), 10u) << "stop and restart alternate frame by frame";
    EXPECT_FALSE(Destinations().IsTracking());

    // Once the service runs, fixes flow again and the alternation ends.
    Location->SetStartOutcome(engine::LocationSimulator::StartOutcome::RUNS);
    // Two frames, because the first may fall on the half of the alternation that only stops the
    // service.
    StepFrames(2);
    EXPECT_TRUE(Destinations().IsTracking());
    Log.Clear();
    StepFrames(10);
    EXPECT_EQ(Log.Count("Timed out"), 0u);
    EXPECT_FLOAT_EQ(Destinations().UserPosition.Latitude, -23.5505f);
}

TEST_F(DestinationTracking, FailedServiceIsRequestedAgainOnTheNextFrame) {
    StartController();
    StepFrames(1);
    ASSERT_TRUE(Destinations().IsTracking());
    Location->Fail();
    // The frame that notices the failure only reports it and leaves the service failed. The new
    // start belongs to the frame after, so the two states are checked one frame apart.
    StepFrames(1);
    EXPECT_EQ(Log.Count("Unable to determine device location"), 1u);
    EXPECT_EQ(Location->Status(), Status::FAILED);
    StepFrames(1);
    EXPECT_EQ(Location->Status(), Status::RUNNING) << "started again with no start-up delay";
    EXPECT_TRUE(Destinations().KeepTracking());
}

TEST_F(DestinationTracking, AccessGrantedLaterStartsTrackingWithAFreshBudget) {
    Location->SetEnabledByUser(false);
    Location->SetStartOutcome(engine::LocationSimulator::StartOutcome::NEVER_RUNS);
    StartController();
    EXPECT_TRUE(Log.Contains("Location input is not enabled by User."));
    // Longer than the 20 seconds a start is allowed. If that time were counted while access is
    // forbidden, it would be used up before the grant.
    StepSeconds(30);
    EXPECT_EQ(Location->Status(), Status::STOPPED) << "nothing is asked of a forbidden service";
    EXPECT_FLOAT_EQ(Destinations().UserPosition.Latitude, 0.0f);

    Location->SetEnabledByUser(true);
    StepFrames(1);
    EXPECT_EQ(Location->Status(), Status::INITIALIZING);
    EXPECT_TRUE(Destinations().KeepTracking());
    // With the frame already stepped this stays just under 20 seconds from the grant, and the 0.3
    // s that follow go past it.
    StepSeconds(19.8);
    EXPECT_EQ(Log.Count("Timed out"), 0u) << "20 seconds from the grant, not from the start";
    StepSeconds(0.3);
    EXPECT_GE(Log.Count("Timed out"), 1u);
}

TEST_F(DestinationTracking, AFixOffTheMapProjectionIsIgnoredWithOneLine) {
    StartController();
    StepFrames(1);
    // At the pole the projection gives no number.
    const game::LatLon pole{90, 0};
    const glm::vec2 projected = game::LatLongConverter::LatLonToXY(pole);
    // Makes sure the pole really gives no usable number. If it did, the rest of the test would
    // prove nothing.
    ASSERT_FALSE(std::isfinite(projected.x) && std::isfinite(projected.y));
    Location->Teleport({90, 0});
    StepFrames(5);
    EXPECT_FLOAT_EQ(Destinations().UserPosition.Latitude, -23.5505f);
    EXPECT_FLOAT_EQ(Destinations().UserPosition.Longitude, -46.6333f);
    // A position that is not a number would spread into every distance measured from it, so a
    // finite result shows the bad fix was not stored.
    EXPECT_TRUE(std::isfinite(Destinations().GetDistance(glm::vec2(0, 0))));
    // Five frames saw the same bad fix and only one line was written.
    EXPECT_EQ(Log.Count("cannot be placed on the map"), 1u);

    // A good fix afterwards is taken within one frame, so ignoring the bad one did not stop the
    // tracking.
    Location->Teleport({-23.6, -46.7});
    StepFrames(1);
    EXPECT_FLOAT_EQ(Destinations().UserPosition.Latitude, -23.6f);
}

TEST_F(DestinationTracking, AccessWithdrawnLeavesTheLastPosition) {
    StartController();
    StepFrames(1);
    Location->Teleport({-23.6, -46.7});
    StepFrames(1);
    // Access goes before the second move, so no frame can see the new place while access is still
    // given. The position must then be the last one allowed, neither the new place nor 0/0.
    Location->SetEnabledByUser(false);
    Location->Teleport({-23.7, -46.8});
    StepFrames(5);
    EXPECT_FLOAT_EQ(Destinations().UserPosition.Latitude, -23.6f);
    EXPECT_FLOAT_EQ(Destinations().UserPosition.Longitude, -46.7f);
}

}  // namespace
