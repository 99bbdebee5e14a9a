#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/app/GameController.h"
#include "game/app/InventoryScreenController.h"
#include "game/app/states/CharacterState.h"
#include "game/app/states/RegisterState.h"
#include "game/common/MessageManager.h"
#include "game/hunt/HuntTutorial.h"
#include "support/GameWorld.h"
#include "support/LayoutChecks.h"

using game::GameStateEnum;
using testing_support::Grow;
using testing_support::Inside;
using testing_support::InsideFrameOf;
using testing_support::LinesOf;
using testing_support::Overlap;

namespace {

class ScreenLayoutTest : public testing_support::GameWorld {};

// Each pop-up the game raises with a long title: the title's lines and the body's keep clear
// of the panel's frame, and a blank line of the body's size parts the title from the body, so
// that they read as two things.
TEST_F(ScreenLayoutTest, PopUpTitlesAndBodiesStayInsideTheFrameApart) {
    BootToMenu();
    auto& tutorial = engine::FindObject("GameController")->AddComponent<game::HuntTutorial>();
    // Raised by hand here, not by its own clock.
    tutorial.SetEnabled(false);
    const struct {
        const char* Shows;
        std::function<void()> Raise;
    } popUps[] = {
        {"the walk hint", [&] { tutorial.ShowMessageNoVillanFound(); }},
        {"a villain found", [&] { tutorial.ShowMessageVillanFound(nullptr); }},
        {"a locked slot", [] { game::InventoryScreenController::Instance->ShowMessageBlocked(); }},
    };
    game::MessageItem& panel = *game::MessageManager::Instance->SuccessMessage;
    for (const auto& popUp : popUps) {
        SCOPED_TRACE(popUp.Shows);
        popUp.Raise();
        StepSeconds(1);
        ASSERT_TRUE(panel.Owner().ActiveInHierarchy());
        const engine::UiBox inside = Grow(InsideFrameOf(panel.Owner()), -16);
        const engine::UiBox title = LinesOf(panel.TitleText->Owner());
        const engine::UiBox body = LinesOf(panel.MessageText->Owner());
        EXPECT_TRUE(Inside(title, inside))
            << testing::PrintToString(title) << " in " << testing::PrintToString(inside);
        EXPECT_TRUE(Inside(body, inside))
            << testing::PrintToString(body) << " in " << testing::PrintToString(inside);
        const float blankLine = static_cast<float>(panel.MessageText->FontSize());
        EXPECT_FALSE(Overlap(Grow(title, blankLine), body))
            << testing::PrintToString(title) << " over " << testing::PrintToString(body);
        // The next one waits for this one to go.
        StepSeconds(12);
    }
}

// Whatever hero is chosen (its slot is left out), the inventory opens with its first cards
// whole in the scroll view and ends on whole cards; no card's name leaves its card.
TEST_F(ScreenLayoutTest, InventoryCardsAreWholeAtBothEndsOfTheScroll) {
    for (const char* hero : {"ravok", "kesso"}) {
        SCOPED_TRACE(hero);
        RestartGame();
        BootToMenu(hero);
        ChangeStateAndWait(GameStateEnum::INVENTORY);
        StepSeconds(1);
        auto& inventory = *game::InventoryScreenController::Instance;
        engine::ScrollRect& scroll = *inventory.ScrollRect;
        const engine::UiBox viewport = engine::ScreenRectOf(scroll.Owner());
        for (float at : {0.0f, 1.0f}) {
            SCOPED_TRACE(testing::Message() << "scrolled to " << at);
            scroll.SetNormalizedPosition({at, 0});
            StepFrames(1);
            int whole = 0;
            for (const auto& item : inventory.Character) {
                engine::GameObject& card = item->Owner();
                if (!card.ActiveInHierarchy()) continue;
                SCOPED_TRACE(card.Name);
                const engine::UiBox box = engine::ScreenRectOf(card);
                EXPECT_TRUE(Inside(box, viewport) || !Overlap(box, viewport))
                    << testing::PrintToString(box) << " in " << testing::PrintToString(viewport);
                if (Inside(box, viewport)) ++whole;
                const engine::GameObject* name = card.FindDescendant("Name");
                ASSERT_NE(name, nullptr);
                EXPECT_TRUE(Inside(LinesOf(*name), InsideFrameOf(card)))
                    << testing::PrintToString(LinesOf(*name)) << " in "
                    << testing::PrintToString(InsideFrameOf(card));
            }
            EXPECT_GE(whole, 3);
        }
    }
}

}  // namespace
