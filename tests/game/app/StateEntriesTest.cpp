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

// One walk through the states that own a scene and back: each step names the fades it runs
// (in order) and which scene it loads. Scenes other than "Main" are not built yet, so their
// loads end at once with an error line, which is how the step shows it tried.
TEST_F(StateEntriesTest, EntriesAndExitsFadeAndLoadTheirScenes) {
    struct Step {
        S To;
        std::vector<std::string> Fades;
        const char* Scene;  // nullptr: no scene load
        const char* Line;   // a line the entry writes, if any
    };
    const Step walk[] = {
        {S::HUNT, {"FadeOut", "FadeIn"}, "Hunt", nullptr},
        // the hunt's exit does not fade towards the capture
        {S::CAPTURE, {"FadeOut"}, "Capture", nullptr},
        // the capture scene has faded out by itself
        {S::HUNT, {"FadeIn"}, "Hunt", nullptr},
        {S::HUNT, {"FadeOut", "FadeOut", "FadeIn"}, "Hunt", nullptr},
        {S::MENU, {"FadeOut", "FadeIn"}, "Main", "Enter MenuState"},
        {S::TAKE_PHOTO, {"FadeOut"}, "TakePicture", nullptr},
        {S::MENU, {"FadeOut", "FadeIn"}, "Main", "Enter MenuState"},
        {S::CAVE, {"FadeOut"}, "Cave", nullptr},
        {S::MENU, {"FadeOut", "FadeIn"}, "Main", "Enter MenuState"},
        {S::INVENTORY, {}, nullptr, "Enter InventoryState"},
        {S::MENU, {}, nullptr, "Enter MenuState"},
        {S::MENU, {}, nullptr, "Enter MenuState"},
        {S::CHARACTER, {}, nullptr, "Enter CharacterState"},
        {S::PASSWORD, {}, nullptr, nullptr},
        {S::TAKE_A_ROUTE, {}, nullptr, nullptr},
        {S::BANNER, {}, nullptr, nullptr},
        {S::SAFETY_WARNING, {}, nullptr, nullptr},
        {S::REGISTER, {}, nullptr, nullptr},
    };
    std::vector<std::string> loads;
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
            EXPECT_FALSE(Log.Contains("is not in the build list"));
        } else if (std::string(step.Scene) == "Main") {
            EXPECT_EQ(loads, std::vector<std::string>{"Main"});
            EXPECT_TRUE(Log.Contains("Loaded Scene "));
        } else {
            EXPECT_EQ(
                Log.Count("Scene '" + std::string(step.Scene) + "' is not in the build list."), 1u);
        }
        // Every fade takes a second; screens take a frame each way.
        double took = engine::Time::GameTimeExact() - requested;
        EXPECT_GE(took + 1e-6, static_cast<double>(step.Fades.size()));
        EXPECT_LT(took, static_cast<double>(step.Fades.size()) + 0.2);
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
