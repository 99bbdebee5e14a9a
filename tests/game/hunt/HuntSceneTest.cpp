/*
 * Plays the hunt in the whole game, from a stored registration through the menu to the map, and
 * checks when villains appear, leave and get captured and which messages announce it. Every test
 * begins with Boot, which fills the settings, clock and location before the game starts and then
 * walks it into the hunt. After that a test moves the player, the clock or the stored pace of
 * appearances, steps time, and reads the static villain list, the message queue and the settings.
 * Because the list and the VillainChanged event are static, tests act on live game data, and a
 * handler has to be unsubscribed before what it captured is gone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Services.h"
#include "engine/core/Time.h"
#include "engine/core/WallClock.h"
#include "engine/input/Input.h"
#include "engine/net/Network.h"
#include "engine/physics/Collider2D.h"
#include "engine/platform/LocationSimulator.h"
#include "engine/render/Camera.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/UiRect.h"
#include "game/app/GameController.h"
#include "game/app/states/CaptureState.h"
#include "game/capture/CharacterArmsController.h"
#include "game/common/MessageManager.h"
#include "game/geo/DestinationController.h"
#include "game/geo/LatLongConverter.h"
#include "game/hunt/ElementsToHuntController.h"
#include "game/hunt/HuntScene.h"
#include "game/hunt/HuntTutorial.h"
#include "support/GameWorld.h"

using S = game::GameStateEnum;
using game::HuntScene;

namespace {

// The catalogue's destination and the simulated player share this point, so the player starts at
// distance zero, well inside the destination's 500 m.
constexpr double EVENT_LATITUDE = -23.5;
constexpr double EVENT_LONGITUDE = -46.6;
// Degrees of latitude per metre, near enough at the event's latitude for distances that stay
// well clear of the rules' limits.
constexpr double DEGREES_PER_METRE = 1.0 / 110800.0;
// Lies between the catalogue's first and last day, 1 and 31 December 2026, so the destination is
// active.
const engine::LocalDateTime START{2026, 12, 20, 10, 0, 0, 0};
const char* VILLAIN_FOUND = "Você encontrou um vilão!";
const char* WALK_HINT = "Continue caminhando para encontrar mais vilões!";

// A registered player with Ravok, offline at a shopping centre whose catalogue was kept, about
// to open the hunt.
class HuntSceneTest : public testing_support::GameWorld {
protected:
    // What differs between the starting situations. By default nothing is stored about an earlier
    // villain, so one is due as soon as the map runs; with FirstHunt false the stored time and
    // place are those of this very moment and none is due.
    struct World {
        bool FirstHunt = true;  // else a villain appeared here just now
        bool AllCaptured = false;
        std::string CapturedTitle = "";
    };

    // Takes a game that is not running yet to the hunt map, a tenth of a second after its scene
    // became active. The settings, clock and location have to be in place before StartGame, as the
    // game finds its player, hero and catalogue in them. A test that boots twice calls RestartGame
    // in between.
    void Boot(const World& world) {
        engine::NetworkService().SetReachable(false);
        SetSetting(game::RegisterState::ALREADY_MADE_REGISTER, "Ok");
        SetSetting(game::CharacterState::CHOOSEN_CHARACTER, "ravok");
        SetSetting(game::DestinationController::DESTINY_JSON_NAME, CatalogueJson());
        if (!world.FirstHunt) {
            // Zero minutes since the last villain and zero metres from its place, which is too
            // soon by both measures of the pace.
            SetSetting(HuntScene::LAST_ELEMENT_CREATED, START.ToIso());
            SetSetting(HuntScene::LAST_LATITUDE, std::to_string(EVENT_LATITUDE));
            SetSetting(HuntScene::LAST_LONGITUDE, std::to_string(EVENT_LONGITUDE));
        }
        for (const char* id : VILLAINS)
            if (world.AllCaptured) SetSetting(std::string("CAPTURE_PREFIX") + id, "1");
        engine::Clock().Set(START);
        auto simulator = std::make_unique<engine::LocationSimulator>(
            engine::GeoPoint{EVENT_LATITUDE, EVENT_LONGITUDE});
        // The pointer is taken before the move, which leaves the unique_ptr empty. The service
        // container owns the simulator from then on; tests only borrow it to teleport the player.
        location = simulator.get();
        engine::Services::Set<engine::LocationService>(std::move(simulator));
        StartGame();
        // Subscribed before the hunt is entered so that its first load is caught. Each later load
        // overwrites the time, so seconds into a visit count from the latest one.
        Engine().SceneLoaded().Subscribe([this](engine::Scene& scene) {
            if (scene.Name() == "Hunt") huntLoadedAt = engine::Time::GameTimeExact();
        });

        StepUntilIdle();
        StepSeconds(4.5);
        ASSERT_EQ(CurrentState(), static_cast<int>(S::MENU));
        // The hunt takes the title and clears it when it opens, so it has to be set while the game
        // is still in the menu.
        if (!world.CapturedTitle.empty()) {
            Controller().CapturedMessageTitle = world.CapturedTitle;
            Controller().CaptureMessage = "Mais um vilão no asilo.";
        }
        ChangeStateAndWait(S::HUNT);
        ASSERT_EQ(Engine().ActiveScene()->Name(), "Hunt");
        // Long enough for the first physics steps, and with them a villain that is due, but short
        // enough that the scene's fade-in may still run.
        StepSeconds(0.1);
    }
    void SetUp() override {
        GameWorld::SetUp();
        // Watches from before the boot, since the first villain can appear while Boot is still
        // stepping. Only the first appearance is kept, together with whether a state change was
        // running at that moment.
        spawnWatch = HuntScene::VillainChanged().Subscribe(
            [this](HuntScene::VillainChange change, const auto&) {
                if (change != HuntScene::VillainChange::SPAWN || firstSpawnAt) return;
                firstSpawnAt = engine::Time::GameTimeExact();
                firstSpawnInTransition = Controller().IsInTransition();
            });
    }
    // The handler captures this fixture and asks the controller for its state, so it goes before
    // either of them is torn down.
    void TearDown() override {
        HuntScene::VillainChanged().Unsubscribe(spawnWatch);
        GameWorld::TearDown();
    }

    // The catalogue as the settings keep it: one destination with dates as day/month/year,
    // coordinates as bare numbers and the minimum distance as text. The network is cut, so this is
    // the copy the game has to work with.
    static std::string CatalogueJson() {
        return R"({"info":[{"id":7,"title":{"rendered":"Shopping Central"},)"
               R"("destinos_ravok_initial_date":"01/12/2026","destinos_ravok_final_date":"31/12/2026",)"
               R"("destinos_ravok_latitude":)" +
               std::to_string(EVENT_LATITUDE) + R"(,"destinos_ravok_longitude":)" +
               std::to_string(EVENT_LONGITUDE) +
               R"(,"destinos_ravok_use_passwords":"","destinos_ravok_minimum_distance":"500"}]})";
    }

    HuntScene& Hunt() { return *HuntScene::Instance; }
    // A reference to the game's own list, so clearing it or adding to it changes the map under
    // test.
    std::vector<HuntScene::ElementToHunt>& Villains() { return HuntScene::ElementsToHunt(); }
    static std::string IdOf(const HuntScene::ElementToHunt& villain) {
        return villain.elementToHuntCharacter->Character->ID;
    }
    std::vector<std::string> MessageTitles() {
        std::vector<std::string> titles;
        for (const auto& message : game::MessageManager::Instance->Messages)
            titles.push_back(message.Title);
        return titles;
    }
    bool Queued(const std::string& title) {
        // The titles are kept in a local because MessageTitles returns by value: searching the
        // temporary would leave the iterator pointing at nothing.
        std::vector<std::string> titles = MessageTitles();
        return std::ranges::find(titles, title) != titles.end();
    }
    // The player's planar point now.
    glm::vec2 Player() {
        return game::LatLongConverter::LatLonToXY(
            game::DestinationController::Instance->UserPosition);
    }
    // A villain record on the registered icon of that villain (or on the item given).
    HuntScene::ElementToHunt Villain(const std::string& id, float metresNorth, int minutesAgo,
                                     int timeToDelete, bool active) {
        HuntScene::ElementToHunt villain;
        // The map's entries are searched first and the arms entries only if none matched, which is
        // how a record for the chosen hero can be made. The id must be in one of the two lists, as
        // the entry found is used without a check below.
        for (const auto& item : game::ElementsToHuntController::Instance->ElementsToHunt)
            if (item->Character->ID == id) villain.elementToHuntCharacter = item;
        if (!villain.elementToHuntCharacter)
            for (const auto& arms : game::CharacterArmsController::Instance->CharacterArms)
                if (arms->Character->ID == id) villain.elementToHuntCharacter = arms;
        villain.Item = villain.elementToHuntCharacter->Character->ElementToHunt;
        // The icon may be missing, and a character without one still makes a usable record. Where
        // there is one it is shown, so a test can see it being hidden again.
        if (villain.Item) villain.Item->SetActive(true);
        villain.Point = Player() + glm::vec2(0, metresNorth);
        // The age is set back from the game's clock in seconds: 3 minutes ago at 10:00:00 gives
        // 09:57:00. A negative age would lie in the future.
        villain.CreatedDate = engine::LocalDateTime::FromSeconds(engine::Clock().Now().ToSeconds() -
                                                                 minutesAgo * 60.0);
        villain.TimeToDelete = timeToDelete;
        villain.IsActive = active;
        return villain;
    }
    // A finger down and up at a screen point, a frame each.
    void TapScreen(glm::vec2 at) {
        engine::Input::Of(Engine()).FeedTouchDown(0, at);
        StepFrames(1);
        engine::Input::Of(Engine()).FeedTouchUp(0, at);
        StepFrames(1);
    }
    glm::vec2 ScreenPointOf(const glm::vec3& world) {
        return glm::vec2(engine::Camera::Main()->WorldToScreenPoint(world));
    }

    static constexpr const char* VILLAINS[] = {"krazzo",      "ladysombra",  "doutorferrugem",
                                               "madamenevoa", "trovaorubro", "rainhacinza"};
    engine::LocationSimulator* location = nullptr;
    double huntLoadedAt = 0;
    // Empty until a villain appears; the optional tells no appearance from one at time zero.
    std::optional<double> firstSpawnAt;
    bool firstSpawnInTransition = false;
    int spawnWatch = 0;
};

TEST_F(HuntSceneTest, TheFirstHuntFindsAVillainAtOnceWithinReachAndTheWalkHintComesWhenItGoes) {
    Boot({});
    // On the first physics step of the loaded map, while its fade-in still runs.
    ASSERT_TRUE(firstSpawnAt);
    // A physics step is 0.02 seconds, so 0.05 leaves room for the first step after the load and
    // little more.
    EXPECT_LE(*firstSpawnAt - huntLoadedAt, 0.05);
    EXPECT_TRUE(firstSpawnInTransition);
    ASSERT_EQ(Villains().size(), 1u);
    const HuntScene::ElementToHunt& villain = Villains().front();
    EXPECT_NE(IdOf(villain), "ravok");
    EXPECT_TRUE(villain.IsActive);
    EXPECT_GE(villain.TimeToDelete, 2);
    EXPECT_LE(villain.TimeToDelete, 5);
    // Single-precision projection: the map's metres are good to about a metre.
    EXPECT_LE(glm::distance(villain.Point, Player()), HuntScene::MAX_SPAWN_RADIUS + 1);
    EXPECT_TRUE(villain.Item->ActiveSelf());
    // The map is centred on the player, so an icon stands at its villain's planar point minus the
    // player's. Both sides come from the same single-precision subtraction, so they can be
    // compared exactly.
    EXPECT_EQ(glm::vec2(villain.Item->GetTransform().Position()), villain.Point - Player());
    EXPECT_TRUE(Queued(VILLAIN_FOUND));
    EXPECT_EQ(Setting(HuntScene::LAST_LATITUDE), "-23.5");
    EXPECT_EQ(Setting(HuntScene::LAST_LONGITUDE), "-46.6");
    EXPECT_TRUE(engine::LocalDateTime::Parse(Setting(HuntScene::LAST_ELEMENT_CREATED)));

    // However long and far the player walks, one villain at a time.
    StepSeconds(7);
    // The hint is due three seconds into a visit with an empty map, and a villain on the map holds
    // it back even after seven.
    EXPECT_FALSE(game::HuntTutorial::Instance->AlreadyShowedNoVillanMessage());
    location->Teleport({EVENT_LATITUDE + 30 * DEGREES_PER_METRE, EVENT_LONGITUDE});
    // One and a half minutes keep the villain below the shortest lifetime of 2 minutes, so neither
    // its age nor this short walk removes it.
    engine::Clock().Set(engine::LocalDateTime{2026, 12, 20, 10, 1, 30, 0});
    StepSeconds(2);
    ASSERT_EQ(Villains().size(), 1u);

    // 200 m away it leaves the map, and the empty map brings the walk hint.
    engine::GameObject* icon = Villains().front().Item.Get();
    location->Teleport({EVENT_LATITUDE + 200 * DEGREES_PER_METRE, EVENT_LONGITUDE});
    StepSeconds(2);
    EXPECT_TRUE(Villains().empty());
    EXPECT_FALSE(icon->ActiveSelf());
    EXPECT_TRUE(Queued(WALK_HINT));
}

// A villain leaves when its elapsed minutes exceed TimeToDelete, when it is more than 75 m away or
// when it is the chosen hero. Being inactive spares it the first rule: ten minutes against a limit
// of 2 do no harm. The minutes are the minute part of the elapsed time, so 1 h 03 min counts as 3.
TEST_F(HuntSceneTest, VillainsLeaveWhenTheyTimeOutAreFarOrAreTheChosenHero) {
    Boot({.FirstHunt = false});
    ASSERT_TRUE(Villains().empty());
    struct Case {
        const char* Id;
        float MetresNorth;
        int MinutesAgo;
        int TimeToDelete;
        bool Active;
        bool Stays;
    };
    const Case cases[] = {
        {"krazzo", 10, 2, 2, true, true},
        {"ladysombra", 10, 3, 2, true, false},       // 3 elapsed minutes exceed 2
        {"doutorferrugem", 10, 10, 2, false, true},  // inactive: never timed out
        {"madamenevoa", 80, 0, 5, true, false},      // beyond 75 m
        {"trovaorubro", 70, 0, 5, false, true},
        {"rainhacinza", 10, 63, 2, true, true},  // 1 h 03 min reads 3, but TimeToDelete 5
        {"ravok", 10, 0, 5, true, false},        // the chosen hero never stays
    };
    Villains().clear();
    for (const Case& c : cases) {
        HuntScene::ElementToHunt villain =
            Villain(c.Id, c.MetresNorth, c.MinutesAgo, c.TimeToDelete, c.Active);
        // The table's limit of 2 would end this one, since 3 exceeds 2. With 5 it stays, although
        // over an hour has passed, which shows that the hours are not counted.
        if (std::string(c.Id) == "rainhacinza") villain.TimeToDelete = 5;
        Villains().push_back(villain);
    }
    // Called directly, with no frame stepped since the records were added, so this one pass
    // accounts for every removal checked below.
    Hunt().ClearOldElementsToHunt();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Id);
        bool listed = std::ranges::any_of(
            Villains(), [&](const HuntScene::ElementToHunt& v) { return IdOf(v) == c.Id; });
        EXPECT_EQ(listed, c.Stays);
        // Where the character has an icon, it must agree with the list: hidden if the villain
        // left, still shown if it stayed.
        if (game::Character* character = Controller().GetCharacter(c.Id);
            character && character->ElementToHunt) {
            EXPECT_EQ(character->ElementToHunt->ActiveSelf(), c.Stays);
        }
    }
}

// Two thresholds are at work: away from the last place a villain is due from 3 elapsed minutes,
// close to it only from 5. As with a villain's lifetime, only the minute part counts, so 61
// minutes read 1 and are too few while 65 read 5 and are enough. A missing or unreadable time
// makes one due at once, and a missing place counts as far away.
TEST_F(HuntSceneTest, ANewVillainIsDueByElapsedMinutesAndTheDistanceFromTheLastOne) {
    Boot({.FirstHunt = false});
    struct Case {
        const char* Name;
        std::optional<std::string> Created;  // nothing: minutes ago below
        int MinutesAgo;
        std::optional<float> MetresNorth;  // where it happened; nothing: no place stored
        bool Due;
    };
    const Case cases[] = {
        {"first of the installation", "", 0, std::nullopt, true},
        {"2 minutes, walked away", std::nullopt, 2, 40.0f, false},
        {"3 minutes, walked away", std::nullopt, 3, 40.0f, true},
        {"3 minutes, close by", std::nullopt, 3, 10.0f, false},
        {"5 minutes, close by", std::nullopt, 5, 10.0f, true},
        {"1 h 01 min reads 1", std::nullopt, 61, 40.0f, false},
        {"1 h 03 min, close by, reads 3", std::nullopt, 63, 10.0f, false},
        {"1 h 05 min, close by, reads 5", std::nullopt, 65, 10.0f, true},
        {"clock set back", std::nullopt, -10, 40.0f, false},
        {"3 minutes, no place stored", std::nullopt, 3, std::nullopt, true},
        {"a time that does not read", "23/12/2026 10:00:00", 0, 10.0f, true},
    };
    const engine::LocalDateTime now = engine::Clock().Now();
    const game::LatLon player = game::DestinationController::Instance->UserPosition;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Worked out for each case but used only where the table gives no text of its own. The
        // case of -10 minutes gives 10:10, ten minutes ahead of the clock.
        engine::LocalDateTime created =
            engine::LocalDateTime::FromSeconds(now.ToSeconds() - c.MinutesAgo * 60.0);
        SetSetting(HuntScene::LAST_ELEMENT_CREATED, c.Created.value_or(created.ToIso()));
        // An empty latitude is enough to make the stored place unreadable, though the longitude is
        // written in every case.
        SetSetting(HuntScene::LAST_LATITUDE,
                   c.MetresNorth
                       ? std::to_string(player.Latitude + *c.MetresNorth * DEGREES_PER_METRE)
                       : "");
        SetSetting(HuntScene::LAST_LONGITUDE, std::to_string(player.Longitude));
        // No frame is stepped in this loop, so a true answer does not turn into a villain that
        // would block the cases after it.
        EXPECT_EQ(Hunt().VerifyToCreateNewElementToHunt(), c.Due);
    }

    // A stored place in another regional format reads as none: far away, so due after 2.
    SetSetting(HuntScene::LAST_ELEMENT_CREATED,
               engine::LocalDateTime::FromSeconds(now.ToSeconds() - 180).ToIso());
    SetSetting(HuntScene::LAST_LATITUDE, "-23,5");
    EXPECT_TRUE(Hunt().VerifyToCreateNewElementToHunt());
    EXPECT_FALSE(HuntScene::StoredCreationPlace().IsActive);
    // The place was read twice just above, once by the check and once directly, yet its text is
    // reported a single time.
    EXPECT_EQ(Log.Count("place of the last villain, \"-23,5\""), 1u);
    EXPECT_EQ(Log.Count("\"23/12/2026 10:00:00\", does not read as a date and time"), 1u);
    // An active villain on the map: never due.
    SetSetting(HuntScene::LAST_ELEMENT_CREATED, "");
    Villains().push_back(Villain("krazzo", 10, 0, 5, true));
    EXPECT_FALSE(Hunt().VerifyToCreateNewElementToHunt());
    // Only an active villain blocks the next one; the same record, made inactive, may stay on the
    // map.
    Villains().back().IsActive = false;
    EXPECT_TRUE(Hunt().VerifyToCreateNewElementToHunt());
}

TEST_F(HuntSceneTest, OnlyATapOnAVillainIconStartsTheCapture) {
    Boot({});
    // Outlasts the fade-in, because taps are ignored while the state changes.
    StepSeconds(1);
    ASSERT_EQ(Villains().size(), 1u);
    const std::string id = IdOf(Villains().front());
    engine::GameObject* icon = Villains().front().Item.Get();
    const glm::vec3 iconAt = icon->GetTransform().Position();

    // A rock on the map with a collider but without the villains' tag, and bare ground.
    engine::GameObject& rock = Engine().ActiveScene()->CreateObject("Rock");
    // The villain's spot varies, so the rock takes its mirror image through the map's centre: a
    // villain at (10, 20) puts the rock at (-10, -20).
    rock.GetTransform().SetPosition({-iconAt.x, -iconAt.y, 0});
    rock.AddComponent<engine::CircleCollider2D>().Radius = 5;
    TapScreen(ScreenPointOf(rock.GetTransform().Position()));
    // Bare ground is derived from the villain's spot too, by a quarter turn and 40 units more on
    // each axis: (10, 20) gives (60, -50).
    TapScreen(ScreenPointOf({iconAt.y + 40, -iconAt.x - 40, 0}));
    EXPECT_EQ(Villains().size(), 1u);
    EXPECT_EQ(CurrentState(), static_cast<int>(S::HUNT));
    EXPECT_EQ(Setting(game::CaptureState::CURRENT_CHARACTER_TO_SAVE), "");

    TapScreen(ScreenPointOf(iconAt));
    // Checked before the transition is stepped through: the villain leaves the map and its id is
    // stored by the tap itself, not by the scene's end.
    EXPECT_TRUE(Villains().empty());
    EXPECT_FALSE(icon->ActiveSelf());
    EXPECT_EQ(Setting(game::CaptureState::CURRENT_CHARACTER_TO_SAVE), id);
    StepUntilIdle();
    EXPECT_EQ(CurrentState(), static_cast<int>(S::CAPTURE));
}

TEST_F(HuntSceneTest, ATapWhileTheStateChangesDoesNothing) {
    Boot({});
    ASSERT_EQ(Villains().size(), 1u);
    const glm::vec3 iconAt = Villains().front().Item->GetTransform().Position();
    // Starts the change without waiting for it, so the tap's two frames fall inside the
    // transition. The villain must still be there afterwards, until the scene goes.
    Controller().ChangeState(S::MENU);
    TapScreen(ScreenPointOf(iconAt));
    EXPECT_EQ(Villains().size(), 1u);
    EXPECT_EQ(Setting(game::CaptureState::CURRENT_CHARACTER_TO_SAVE), "");
    StepUntilIdle();
    EXPECT_EQ(CurrentState(), static_cast<int>(S::MENU));
    EXPECT_TRUE(Villains().empty());  // the scene's end empties the map
}

TEST_F(HuntSceneTest, AReleaseOnAControlIsTheControlsAloneEvenOverAVillain) {
    Boot({});
    StepSeconds(1);
    ASSERT_EQ(Villains().size(), 1u);
    // The villain stands right under "Voltar".
    engine::GameObject* back = engine::FindObject("HuntBackButton");
    ASSERT_TRUE(back);
    const glm::vec2 button = engine::ScreenRectOf(*back).Center();
    // The button's centre taken back into the map gives an offset from the player, who stands at
    // the origin. Adding the player's planar point makes it a villain's point, and the position
    // update then moves the icon there before the tap.
    const glm::vec3 world = engine::Camera::Main()->ScreenToWorldPoint({button, 0.0f});
    Villains().front().Point = Player() + glm::vec2(world);
    Hunt().UpdateElementsToHuntPositions();

    TapScreen(button);
    EXPECT_EQ(Setting(game::CaptureState::CURRENT_CHARACTER_TO_SAVE), "");
    StepUntilIdle();
    EXPECT_EQ(CurrentState(), static_cast<int>(S::MENU));
}

TEST_F(HuntSceneTest, AReleaseInAFrameWithoutAPhysicsStepIsTakenByTheNextOne) {
    Boot({});
    StepSeconds(1);
    ASSERT_EQ(Villains().size(), 1u);
    const std::string id = IdOf(Villains().front());
    const glm::vec2 at = ScreenPointOf(Villains().front().Item->GetTransform().Position());
    // Half a physics step banked, the press in a frame of a whole step, the release in a frame
    // too short for one.
    Engine().Step(0.01);
    engine::Input::Of(Engine()).FeedTouchDown(0, at);
    Engine().Step(0.02);
    engine::Input::Of(Engine()).FeedTouchUp(0, at);
    // Counting from an empty bank with steps of 0.02: the press frame leaves 0.01, this frame
    // raises it to 0.011, too little for a step, and the next reaches 0.031 and runs one. The
    // release has to survive until that step or the tap is lost.
    Engine().Step(0.001);
    Engine().Step(0.02);
    EXPECT_EQ(Setting(game::CaptureState::CURRENT_CHARACTER_TO_SAVE), id);
    EXPECT_TRUE(Villains().empty());
    StepUntilIdle();
    EXPECT_EQ(CurrentState(), static_cast<int>(S::CAPTURE));
}

TEST_F(HuntSceneTest, NoVillainComesWhileTheStateChanges) {
    Boot({.FirstHunt = false});
    ASSERT_TRUE(Villains().empty());
    int spawned = 0;
    // The handler writes to a local counter, so it has to be removed before the test returns. A
    // fatal assertion between here and the unsubscribing would leave it behind.
    const int watch =
        HuntScene::VillainChanged().Subscribe([&](HuntScene::VillainChange change, const auto&) {
            if (change == HuntScene::VillainChange::SPAWN) ++spawned;
        });
    // "Voltar", and in the same frame a villain falls due: the fade runs in the hunt's state.
    Hunt().Back();
    SetSetting(HuntScene::LAST_ELEMENT_CREATED, "");
    StepUntilIdle();
    EXPECT_EQ(CurrentState(), static_cast<int>(S::MENU));
    HuntScene::VillainChanged().Unsubscribe(watch);
    EXPECT_EQ(spawned, 0);
    // An appearance would have written its time here, so the empty text shows that none was even
    // begun.
    EXPECT_EQ(Setting(HuntScene::LAST_ELEMENT_CREATED), "") << "the pace is left as it was";
    EXPECT_FALSE(Queued(VILLAIN_FOUND));
}

TEST_F(HuntSceneTest, ThePaceIsReadFromMemoryOnEachStepNotFromTheStore) {
    Boot({.FirstHunt = false});  // the last villain came just now: none is due
    ASSERT_TRUE(Villains().empty());
    // A second connection to the store file clears the stored time behind the game's back: the
    // store now answers "" (a villain would be due at once), but the steps keep to the memory.
    engine::SettingsStore other(engine::Settings().File());
    other.SetString(HuntScene::LAST_ELEMENT_CREATED, "");
    ASSERT_EQ(Setting(HuntScene::LAST_ELEMENT_CREATED), "");
    StepSeconds(1);
    EXPECT_TRUE(Villains().empty());
    // A write through the game's own store reaches the memory at once.
    SetSetting(HuntScene::LAST_ELEMENT_CREATED, "");
    StepSeconds(0.1);
    EXPECT_EQ(Villains().size(), 1u);
}

TEST_F(HuntSceneTest, AfterARestartTheLastAppearanceIsReadBackFromTheStoreFile) {
    Boot({});
    ASSERT_EQ(Villains().size(), 1u);
    // Kept from the first run, because both the engine and the store are replaced below.
    const std::string created = Setting(HuntScene::LAST_ELEMENT_CREATED);
    const game::LatLon place = HuntScene::StoredCreationPlace();
    ASSERT_TRUE(place.IsActive);

    // The phone starts the game again: a new engine and a new store on the same file.
    RestartGame();
    // A fresh store has nothing but the file to read from, so a value that was only in memory
    // would be lost here.
    engine::Services::Set(
        std::make_unique<engine::SettingsStore>(DataFolder() / engine::SettingsStore::FILE_NAME));
    // Boots as a first hunt on purpose of the check: that way Boot writes no time or place of its
    // own, and what is read back can only come from the first run. The clock returns to START, so
    // no minutes have passed and no villain is due.
    Boot({});
    ASSERT_TRUE(HuntScene::StoredCreationTime());
    EXPECT_EQ(HuntScene::StoredCreationTime()->ToIso(), created);
    EXPECT_EQ(HuntScene::StoredCreationPlace().Latitude, place.Latitude);
    EXPECT_EQ(HuntScene::StoredCreationPlace().Longitude, place.Longitude);
    EXPECT_TRUE(Villains().empty()) << "the villain of a moment ago sets the pace";
}

TEST_F(HuntSceneTest, ANewVillainIsAnnouncedEvenWhileTheWalkHintIsUp) {
    Boot({.FirstHunt = false});
    // Goes past the three seconds after which an empty map brings the hint.
    StepSeconds(3.5);
    ASSERT_TRUE(Queued(WALK_HINT));
    SetSetting(HuntScene::LAST_ELEMENT_CREATED, "");
    StepSeconds(0.1);
    ASSERT_EQ(Villains().size(), 1u);
    // The exact order matters: the announcement waits behind the hint, neither dropped nor put in
    // its place.
    EXPECT_EQ(MessageTitles(), (std::vector<std::string>{WALK_HINT, VILLAIN_FOUND}));
}

TEST_F(HuntSceneTest, AfterAWonMatchTheHuntAnnouncesTheCaptureOrThatAllAreCaptured) {
    // The two outcomes exclude each other: with villains left the capture message is queued and
    // the banner stays still; with all captured the banner and its sound play and no capture
    // message is queued. The second round needs a restarted game because Boot starts one.
    for (bool allCaptured : {false, true}) {
        SCOPED_TRACE(allCaptured ? "all captured" : "villains left");
        if (allCaptured) RestartGame();
        Boot({.FirstHunt = false, .AllCaptured = allCaptured, .CapturedTitle = "Você prendeu!"});
        EXPECT_EQ(Controller().CapturedMessageTitle, "");
        engine::Animator& banner = *Hunt().AllHeroesMessage;
        const auto& queue = game::MessageManager::Instance->Messages;
        bool heroMessage = std::ranges::any_of(queue, [](const auto& m) {
            return m.Title == "Você prendeu!" &&
                   m.TotalTime == HuntScene::CAPTURE_MESSAGE_SECONDS &&
                   m.MessageItem == game::MessageManager::Instance->CaptureHeroMessage;
        });
        EXPECT_EQ(heroMessage, !allCaptured);
        EXPECT_EQ(banner.TriggerHistory(),
                  (allCaptured ? std::vector<std::string>{"Show"} : std::vector<std::string>{}));
        EXPECT_EQ(Hunt().SuccessSound->IsPlaying(), allCaptured);
        // Boot has already run a little of the scene, so a wait of the full display time ends just
        // after the banner was told to hide.
        StepSeconds(HuntScene::ALL_HEROES_MESSAGE_SECONDS);
        EXPECT_EQ(banner.TriggerHistory(), (allCaptured ? std::vector<std::string>{"Show", "Hide"}
                                                        : std::vector<std::string>{}));
    }
}

TEST_F(HuntSceneTest, TheWalkHintShowsOnceAVisitThreeSecondsIn) {
    Boot({.FirstHunt = false});
    // How often the hint comes to the front of the pop-ups until that many seconds of the visit.
    bool front = false;
    // Counts the moments at which the hint reaches the front, not the frames it stays there. The
    // flag lives outside the function, so a hint still in front when one window ends is not
    // counted again in the next.
    auto appearancesUntil = [&](double secondsIntoVisit) {
        int count = 0;
        while (engine::Time::GameTimeExact() - huntLoadedAt < secondsIntoVisit) {
            StepFrames(1);
            const auto& queue = game::MessageManager::Instance->Messages;
            bool now = !queue.empty() && queue.front().Title == WALK_HINT;
            if (now && !front) ++count;
            front = now;
        }
        return count;
    };
    // The windows follow one another: up to 2.9 seconds, from there to 3.1, then to 25. One
    // appearance in the middle and none around it place the hint at three seconds and rule out a
    // repeat.
    EXPECT_EQ(appearancesUntil(2.9), 0);
    EXPECT_EQ(appearancesUntil(3.1), 1);
    EXPECT_EQ(appearancesUntil(25), 0);
    EXPECT_TRUE(Villains().empty());

    ChangeStateAndWait(S::MENU);
    // Loading the hunt again resets huntLoadedAt, so the same seconds now measure the second
    // visit, which gets a hint of its own.
    ChangeStateAndWait(S::HUNT);
    EXPECT_EQ(appearancesUntil(2.9), 0);
    EXPECT_EQ(appearancesUntil(3.1), 1);
}

}  // namespace
