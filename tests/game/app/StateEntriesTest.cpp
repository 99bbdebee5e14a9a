#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "game/app/GameController.h"
#include "support/GameWorld.h"

using S = game::GameStateEnum;

namespace {

class StateEntriesTest : public testing_support::GameWorld {};

// One walk through the states that own a scene and back: each step names the fades fired (in
// order, the scene's own fade-in included), the seconds of fading the transition itself waits
// for, and which scene it loads.
TEST_F(StateEntriesTest, EntriesAndExitsFadeAndLoadTheirScenes) {
    struct Step {
        S To;
        std::vector<std::string> Fades;
        double Seconds;     // fades the exit and entry wait for
        const char* Scene;  // nullptr: no scene load
        const char* Line;   // a line the entry writes, if any
    };
    const Step walk[] = {
        {S::HUNT, {"FadeOut", "FadeIn"}, 2, "Hunt", nullptr},
        // the hunt's exit does not fade towards the capture; the capture scene fades itself in
        {S::CAPTURE, {"FadeOut", "FadeIn"}, 1, "Capture", nullptr},
        // the capture scene has faded out by itself
        {S::HUNT, {"FadeIn"}, 1, "Hunt", nullptr},
        {S::HUNT, {"FadeOut", "FadeOut", "FadeIn"}, 3, "Hunt", nullptr},
        {S::MENU, {"FadeOut", "FadeIn"}, 2, "Main", "Enter MenuState"},
        {S::TAKE_PHOTO, {"FadeOut", "FadeIn"}, 1, "TakePicture", nullptr},
        {S::MENU, {"FadeOut", "FadeIn"}, 2, "Main", "Enter MenuState"},
        {S::CAVE, {"FadeOut", "FadeIn"}, 1, "Cave", nullptr},
        {S::MENU, {"FadeOut", "FadeIn"}, 2, "Main", "Enter MenuState"},
        {S::INVENTORY, {}, 0, nullptr, "Enter InventoryState"},
        {S::MENU, {}, 0, nullptr, "Enter MenuState"},
        {S::MENU, {}, 0, nullptr, "Enter MenuState"},
        {S::CHARACTER, {}, 0, nullptr, "Enter CharacterState"},
        {S::PASSWORD, {}, 0, nullptr, nullptr},
        {S::TAKE_A_ROUTE, {}, 0, nullptr, nullptr},
        {S::BANNER, {}, 0, nullptr, nullptr},
        {S::SAFETY_WARNING, {}, 0, nullptr, nullptr},
        {S::REGISTER, {}, 0, nullptr, nullptr},
    };
    std::vector<std::string> loads;
    // The walk enters the inventory before any hero is chosen.
    Log.Expect("[Inventory] The stored hero '' is not a registered character");
    StartGame();
    StepSeconds(4);
    ASSERT_EQ(CurrentState(), static_cast<int>(S::REGISTER));
    Engine().SceneLoaded().Subscribe([&](engine::Scene& scene) { loads.push_back(scene.Name()); });

    for (const Step& step : walk) {
        SCOPED_TRACE("to " + game::ToString(step.To));
        const auto& history = Controller().Fade->TriggerHistory();
        size_t firedBefore = history.size();
        loads.clear();
        Log.Clear();
        double requested = engine::Time::GameTimeExact();

        ChangeStateAndWait(step.To);
        ASSERT_EQ(CurrentState(), static_cast<int>(step.To));
        EXPECT_EQ(std::vector<std::string>(history.begin() + firedBefore, history.end()),
                  step.Fades);
        if (!step.Scene) {
            EXPECT_TRUE(loads.empty());
        } else {
            EXPECT_EQ(loads, std::vector<std::string>{step.Scene});
            EXPECT_EQ(Log.Contains("Loaded Scene "), std::string(step.Scene) == "Main");
        }
        // Every fade takes a second; screens take a frame each way.
        double took = engine::Time::GameTimeExact() - requested;
        EXPECT_GE(took + 1e-6, step.Seconds);
        EXPECT_LT(took, step.Seconds + 0.2);
        if (step.Line) {
            EXPECT_TRUE(Log.Contains(step.Line));
        }
        if (step.To == S::MENU) {
            EXPECT_GT(Controller().LastTimeEnteredMenu, requested);
            EXPECT_LE(Controller().LastTimeEnteredMenu, engine::Time::GameTime());
        }
    }
}

}  // namespace
