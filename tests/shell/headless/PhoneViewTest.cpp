#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "shell/headless/PhoneView.h"
#include "tests/game/geo/DestinationWorld.h"

namespace {

class PhoneViewTest : public geo_test::DestinationWorld {
protected:
    // Reads the controller through its global instance, so StartController has to run before the
    // first call.
    std::string View(double latitude, double longitude) {
        std::ostringstream out;
        shell::DescribePhoneView(game::DestinationController::Instance.Get(), {latitude, longitude},
                                 out);
        return out.str();
    }
};

TEST_F(PhoneViewTest, NamesTheNearestActiveDestinationItsDistanceCodeAndBanner) {
    StartController();
    // Stands exactly where the phone does but is not active, so it would win on distance alone and
    // must be passed over.
    auto ended = Make("Encerrado", -23.5505, -46.6333, 1000, false);
    auto far = Make("Longe", -22.9, -43.2);
    auto near = Make("Perto", -23.56, -46.64, 2000);
    near->ID = "101";
    near->UsePassword = true;
    near->Banner = "http://127.0.0.1/banner.jpg";
    // The expected one is last in the list, so taking the first active entry would fail.
    Destinations().Destinations = {ended, far, near};

    // Worked out with the game's own float conversion rather than written as a number, so the
    // report's one decimal matches the same rounding.
    const float distance =
        glm::distance(game::LatLongConverter::LatLonToXY(game::LatLon(-23.5505f, -46.6333f)),
                      game::LatLongConverter::LatLonToXY(near->LatLon()));
    // Guards the "yes" below: it only makes sense if the place really lies within the 2000 m given
    // to this destination.
    ASSERT_LT(distance, 2000);
    const std::string view = View(-23.5505, -46.6333);
    EXPECT_NE(view.find("at -23.5505,-46.6333 the phone sees:"), std::string::npos) << view;
    EXPECT_NE(view.find("nearest destination  Perto (id 101)"), std::string::npos) << view;
    EXPECT_NE(view.find("distance             " +
                        engine::FormatNumber(distance, 1, engine::Locale::Invariant()) +
                        " m; hunting within 2000.0 m: yes"),
              std::string::npos)
        << view;
    EXPECT_NE(view.find("event code           asked"), std::string::npos) << view;
    EXPECT_NE(view.find("banner               http://127.0.0.1/banner.jpg"), std::string::npos)
        << view;

    // From Rio the other one is nearer: no code, no banner, and out of hunting reach.
    const std::string fromRio = View(-22.95, -43.2);
    // From latitude -22.95 to -22.9 is 0.05 degrees, roughly 5.5 km, well past the 1000 m reach.
    EXPECT_NE(fromRio.find("nearest destination  Longe"), std::string::npos) << fromRio;
    EXPECT_NE(fromRio.find("hunting within 1000.0 m: no, the route screen"), std::string::npos)
        << fromRio;
    EXPECT_NE(fromRio.find("event code           not asked"), std::string::npos) << fromRio;
    EXPECT_NE(fromRio.find("banner               none"), std::string::npos) << fromRio;
}

TEST_F(PhoneViewTest, SaysWhenThereIsNothingToSee) {
    // Loaded decides whether the list gets an entry at all; Active matters only when it does.
    struct Case {
        bool Loaded;
        bool Active;
        const char* Says;
    };
    const Case cases[] = {
        {false, true, "no destination: the catalogue did not load"},
        {true, false, "no destination: every event of the catalogue has ended"},
        // A destination at 0,0 is near from anywhere: it has no distance.
        {true, true, "distance             none: it stands at 0,0 and is near from anywhere"},
    };
    StartController();
    for (const Case& c : cases) {
        // The controller is started once and shared by the cases, so the entry of the case before
        // must go first.
        Destinations().Destinations.clear();
        if (c.Loaded) Destinations().Destinations = {Make("Zero", 0, 0, 1000, c.Active)};
        const std::string view = View(-23.5, -46.6);
        EXPECT_NE(view.find(c.Says), std::string::npos) << view;
    }
}

// On the day the phone's clock reads, each centre is open, still to start (the game lets
// players in already) or over, by its days.
TEST_F(PhoneViewTest, SaysWhetherEachCentreIsOpenOnTheClocksDay) {
    StartController();
    auto open = Make("Aberto", -23.56, -46.64);
    auto later = Make("Depois", -22.9, -43.2);
    later->EventInitDate = {2027, 1, 10, 0, 0, 0, 0};
    later->EventFinalDate = {2027, 1, 20, 0, 0, 0, 0};
    auto over = Make("Encerrado", -25.4, -49.3, 1000, false);
    auto undated = Make("Sem data", -3.7, -38.5);
    undated->EventFinalDate = game::Destination::MinDateTime();
    Destinations().Destinations = {open, later, over, undated};
    std::ostringstream out;
    shell::DescribeCentres(game::DestinationController::Instance.Get(), out);
    const std::string text = out.str();
    for (const char* line : {"on 20/12/2026 the centres are:\n",
                             "  Aberto (id Aberto), 01/12/2026 to 31/12/2026: open\n",
                             "  Depois (id Depois), 10/01/2027 to 20/01/2027: not started (its "
                             "first day is still to come; "
                             "the game lets players in already)\n",
                             "  Encerrado (id Encerrado), 01/12/2026 to 19/12/2026: ended\n",
                             "  Sem data (id Sem data), 01/12/2026 to ?: never open: its last day "
                             "does not read as a date\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\nin\n" << text;

    engine::Clock().Set({2027, 1, 21, 9, 0, 0, 0});
    std::ostringstream after;
    shell::DescribeCentres(game::DestinationController::Instance.Get(), after);
    EXPECT_NE(after.str().find("Depois (id Depois), 10/01/2027 to 20/01/2027: ended"),
              std::string::npos)
        << after.str();
}

}  // namespace
