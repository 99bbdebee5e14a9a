#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "game/app/GameController.h"
#include "support/GameWorld.h"

using game::GameStateEnum;
using S = game::GameStateEnum;

namespace {

class BackKeyTest : public testing_support::GameWorld {
protected:
    void SetHero(bool stored) {
        SetSetting(game::CharacterState::CHOOSEN_CHARACTER, stored ? "ravok" : "");
    }

    // Releases the back key and returns the request it caused in that frame, if any.
    std::optional<std::string> PressBack() {
        Log.Clear();
        engine::Input::Of(Engine()).FeedKeyDown(engine::KeyCode::ESCAPE);
        StepFrames(1);
        engine::Input::Of(Engine()).FeedKeyUp(engine::KeyCode::ESCAPE);
        StepFrames(1);
        for (auto& text : Log.All())
            if (text.starts_with("[FSM] Changing") || text.starts_with("[FSM] Scheduling"))
                return text;
        return std::nullopt;
    }
};

std::string Change(S from, S to) {
    return "[FSM] Changing '" + game::ToString(from) + "' => '" + game::ToString(to) + "'";
}

TEST_F(BackKeyTest, LeadsBackToTheMenuExceptWhereTheTableSaysOtherwise) {
    struct Case {
        S State;
        std::optional<S> WithoutHero;
        std::optional<S> WithHero;
    };
    const std::optional<S> none;
    const Case cases[] = {
        {S::INTRODUCTION, none, none},
        {S::MENU, none, none},
        {S::INVENTORY, S::MENU, S::MENU},
        {S::PASSWORD, S::MENU, S::MENU},
        {S::TAKE_A_ROUTE, S::MENU, S::MENU},
        {S::HUNT, S::MENU, S::MENU},
        {S::CAPTURE, none, none},
        {S::REGISTER, S::CHARACTER, S::MENU},
        {S::BANNER, S::MENU, S::MENU},
        // The state's rule leaves the photo mode alone; the photo mode's own back goes to the menu.
        {S::TAKE_PHOTO, S::MENU, S::MENU},
        {S::CHARACTER, none, none},
        {S::CAVE, S::MENU, S::MENU},
        {S::SAFETY_WARNING, S::MENU, S::MENU},
    };
    // The walk enters the inventory before any hero is chosen.
    Log.Expect("[Inventory] The stored hero '' is not a registered character");
    StartGame();
    StepFrames(2);
    for (const Case& c : cases) {
        for (bool hero : {false, true}) {
            SCOPED_TRACE(game::ToString(c.State) + (hero ? " with a hero" : " without a hero"));
            // The introduction is current only as the first state, during its three seconds.
            if (c.State == S::INTRODUCTION)
                ASSERT_EQ(CurrentState(), static_cast<int>(S::INTRODUCTION));
            else if (CurrentState() != static_cast<int>(c.State))
                ChangeStateAndWait(c.State);
            ASSERT_EQ(CurrentState(), static_cast<int>(c.State));
            ASSERT_FALSE(Controller().StateMachine->IsInTransition());
            SetHero(hero);

            std::optional<S> expected = hero ? c.WithHero : c.WithoutHero;
            std::optional<std::string> request = PressBack();
            if (expected) {
                EXPECT_EQ(request, Change(c.State, *expected));
                EXPECT_EQ(Log.Contains("BACK TO MENU"),
                          *expected == S::MENU && c.State != S::TAKE_PHOTO);
            } else {
                EXPECT_EQ(request, std::nullopt);
            }
            StepUntilIdle();
            // The arena's own back action fades out and then leads to the hunt.
            if (c.State == S::CAPTURE) {
                StepSeconds(1.2);
                StepUntilIdle();
                EXPECT_EQ(CurrentState(), static_cast<int>(S::HUNT));
            }
        }
        // The introduction's own entry goes on after the machine left it and routes at 3 s.
        if (c.State == S::INTRODUCTION) {
            StepSeconds(3.2);
            StepUntilIdle();
        }
    }
}

TEST_F(BackKeyTest, DoesNothingDuringATransition) {
    StartGame();
    StepUntilIdle();
    StepSeconds(4);
    ASSERT_EQ(CurrentState(), static_cast<int>(S::REGISTER));
    Controller().ChangeState(S::HUNT);
    StepFrames(5);
    ASSERT_TRUE(Controller().StateMachine->IsInTransition());
    EXPECT_EQ(PressBack(), std::nullopt);
    StepUntilIdle();
    EXPECT_EQ(CurrentState(), static_cast<int>(S::HUNT));
    EXPECT_TRUE(Controller().StateMachine->Scheduler.empty());
}

}  // namespace
