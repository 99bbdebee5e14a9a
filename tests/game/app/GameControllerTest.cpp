#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/app/GameController.h"
#include "support/GameWorld.h"

using game::GameController;
using game::GameStateEnum;

namespace {

class GameControllerTest : public testing_support::GameWorld {
protected:
    // Boots the game and steps until the controller has set the first state.
    void Boot() {
        StartGame();
        StepFrames(2);
        ASSERT_EQ(CurrentState(), static_cast<int>(GameStateEnum::INTRODUCTION));
    }
};

TEST_F(GameControllerTest, StartSequenceBuildsTheStatesAndTheMachineOnASurvivingObject) {
    engine::Debug::SetOutputEnabled(true);
    Boot();
    EXPECT_FALSE(engine::Debug::OutputEnabled()) << "the game switches the console log off";

    GameController& controller = Controller();
    engine::GameObject& object = controller.Owner();
    EXPECT_EQ(object.GetScene(), &Engine().PersistentScene());

    std::vector<GameStateEnum> order;
    for (game::GameState* state : object.GetComponents<game::GameState>())
        order.push_back(state->State);
    using S = GameStateEnum;
    EXPECT_EQ(order, (std::vector<S>{S::LIMBO, S::INTRODUCTION, S::MENU, S::REGISTER, S::INVENTORY,
                                     S::PASSWORD, S::TAKE_A_ROUTE, S::HUNT, S::CAPTURE, S::BANNER,
                                     S::TAKE_PHOTO, S::CHARACTER, S::CAVE, S::SAFETY_WARNING}));
    EXPECT_EQ(object.Components().back().get(), controller.StateMachine.Get());
    EXPECT_TRUE(Log.Contains("ConfigureState Machine"));
    EXPECT_FALSE(controller.StateMachine->IsInTransition()) << "the first state is no transition";
    ASSERT_TRUE(controller.LoadingImage);
    EXPECT_FALSE(controller.LoadingImage->ActiveSelf());
}

// The introduction waits three seconds, then routes by what the settings store remembers.
TEST_F(GameControllerTest, IntroductionRoutesByRegistrationAndHero) {
    struct Case {
        const char* Registered;
        const char* Hero;
        GameStateEnum Expected;
    };
    const Case cases[] = {
        {"", "", GameStateEnum::REGISTER},      {"", "ravok", GameStateEnum::REGISTER},
        {"Wait", "", GameStateEnum::CHARACTER}, {"Ok", "", GameStateEnum::CHARACTER},
        {"Ok", "kesso", GameStateEnum::MENU},   {"Wait", "ravok", GameStateEnum::MENU},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Registered) + " / " + c.Hero);
        RestartGame();
        Log.Clear();
        SetSetting(game::RegisterState::ALREADY_MADE_REGISTER, c.Registered);
        SetSetting(game::CharacterState::CHOOSEN_CHARACTER, c.Hero);
        Boot();
        StepSeconds(2.9);
        EXPECT_FALSE(Log.Contains("[FSM] Changing"));
        StepSeconds(0.2);
        EXPECT_TRUE(
            Log.Contains("[FSM] Changing 'INTRODUCTION' => '" + game::ToString(c.Expected) + "'"));
        StepUntilIdle();
        EXPECT_EQ(CurrentState(), static_cast<int>(c.Expected));
    }
}

TEST_F(GameControllerTest, LimboAndNumbersOutsideTheStatesAreIgnored) {
    Boot();
    StepUntilIdle();
    StepSeconds(4);
    ASSERT_EQ(CurrentState(), static_cast<int>(GameStateEnum::REGISTER));
    Log.Clear();
    for (int number : {0, -1, 14, 99}) {
        Controller().ChangeState(static_cast<GameStateEnum>(number));
        EXPECT_FALSE(Controller().StateMachine->IsInTransition()) << number;
    }
    StepFrames(2);
    EXPECT_EQ(Log.Count("[FSM]"), 0u);
    EXPECT_EQ(Log.Count("New State Menu"), 0u);
    EXPECT_EQ(CurrentState(), static_cast<int>(GameStateEnum::REGISTER));

    Log.Clear();
    Controller().ChangeState(GameStateEnum::MENU);
    EXPECT_EQ(Log.All().at(0), "New State Menu");
    EXPECT_EQ(Log.All().at(1), "[FSM] Changing 'REGISTER' => 'MENU'");
}

// What the modes ask of the controller: the current state, whether it is settled, a request.
TEST_F(GameControllerTest, TheFlowTellsTheCurrentStateAndWhetherItIsSettled) {
    using game::GameFlow;
    using S = GameStateEnum;
    // No controller lives yet: no state is current and a request goes nowhere.
    EXPECT_EQ(GameFlow::Live(), nullptr);
    GameFlow::Request(S::MENU);
    EXPECT_FALSE(GameFlow::IsIn(S::LIMBO));
    EXPECT_FALSE(GameFlow::InTransition());

    Boot();
    StepUntilIdle();
    StepSeconds(4);
    ASSERT_TRUE(GameFlow::IsSettledIn(S::REGISTER));
    GameFlow::Request(S::MENU);
    // The old state stays current while it exits; it is no longer settled.
    EXPECT_TRUE(GameFlow::InTransition());
    EXPECT_TRUE(GameFlow::IsIn(S::REGISTER));
    EXPECT_FALSE(GameFlow::IsSettledIn(S::REGISTER));
    EXPECT_FALSE(GameFlow::IsIn(S::MENU));
    StepUntilIdle();
    EXPECT_TRUE(GameFlow::IsSettledIn(S::MENU));
    EXPECT_FALSE(GameFlow::IsIn(S::REGISTER));

    // A restart frees the controller: the modes find none rather than the old one.
    RestartGame();
    EXPECT_EQ(GameFlow::Live(), nullptr);
    EXPECT_FALSE(GameFlow::IsIn(S::MENU));
}

// Coming back to the menu from the hunt reloads the main scene, which brings a second game
// controller: it removes itself before its first frame and the first one goes on.
TEST_F(GameControllerTest, ASecondControllerFromAReloadedMainSceneRemovesItself) {
    // The walk enters the inventory before any hero is chosen.
    Log.Expect("[Inventory] The stored hero '' is not a registered character");
    Boot();
    StepSeconds(4);
    GameController* first = &Controller();
    int mainLoads = 0;
    Engine().SceneLoaded().Subscribe([&](engine::Scene& scene) {
        if (scene.Name() == "Main") ++mainLoads;
    });

    ChangeStateAndWait(GameStateEnum::HUNT);
    ChangeStateAndWait(GameStateEnum::MENU);
    EXPECT_EQ(mainLoads, 1);
    StepFrames(1);

    EXPECT_EQ(GameController::Instance.Get(), first);
    EXPECT_EQ(game::GameFlow::Live(), first) << "the modes still reach the first controller";
    EXPECT_EQ(engine::FindObjectsOfType<GameController>(true).size(), 1u);
    EXPECT_EQ(Log.Count("ConfigureState Machine"), 1u);
    EXPECT_EQ(CurrentState(), static_cast<int>(GameStateEnum::MENU));
    ChangeStateAndWait(GameStateEnum::INVENTORY);
    EXPECT_EQ(CurrentState(), static_cast<int>(GameStateEnum::INVENTORY));
}

TEST_F(GameControllerTest, FadesFireTheirTriggersShowTheLoadingPictureAndSilenceSoundsAfterwards) {
    Boot();
    GameController& controller = Controller();
    engine::GameObject& loading = *controller.LoadingImage;
    engine::GameObject& music = *engine::FindObject("MenuMusic");
    engine::GameObject& click = *engine::FindObject("ButtonClick");

    controller.StartTask(controller.FadeOut());
    EXPECT_EQ(controller.Fade->TriggerHistory(), std::vector<std::string>{"FadeOut"});
    EXPECT_TRUE(music.ActiveSelf());
    StepSeconds(0.96);
    EXPECT_FALSE(loading.ActiveSelf());
    StepSeconds(0.06);
    EXPECT_TRUE(loading.ActiveSelf()) << "the loading picture comes once the screen is dark";

    controller.StartTask(controller.FadeIn());
    EXPECT_FALSE(loading.ActiveSelf());
    EXPECT_EQ(controller.Fade->TriggerHistory(), (std::vector<std::string>{"FadeOut", "FadeIn"}));
    StepSeconds(0.96);
    EXPECT_TRUE(music.ActiveSelf());
    StepSeconds(0.06);
    EXPECT_FALSE(music.ActiveSelf());
    EXPECT_FALSE(click.ActiveSelf());
}

// The markers a fade-out keeps may belong to a scene that is gone by the fade-in; the new
// scene's own sound objects stay on.
TEST_F(GameControllerTest, FadeInSkipsSoundObjectsOfAnUnloadedScene) {
    Boot();
    StepSeconds(4);
    ChangeStateAndWait(GameStateEnum::HUNT);
    ChangeStateAndWait(GameStateEnum::MENU);
    engine::GameObject* music = engine::FindObject("MenuMusic");
    ASSERT_NE(music, nullptr) << "the reloaded main scene's sound object is on";
    EXPECT_EQ(music->GetScene(), Engine().ActiveScene());
}

}  // namespace
