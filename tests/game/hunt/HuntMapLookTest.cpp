#include <gtest/gtest.h>

#include "content/HuntScene.h"
#include "engine/core/Engine.h"
#include "game/hunt/HuntScene.h"
#include "support/LayoutChecks.h"
#include "support/TestWorld.h"

namespace {

class HuntMapLookTest : public testing_support::TestWorld {};

// The accuracy circle is drawn around the player's portrait: at the accuracies a phone reports
// outdoors its rim stands clear of the portrait's edge.
TEST_F(HuntMapLookTest, TheAccuracyCircleShowsAroundThePlayersPortrait) {
    engine::Scene& scene = StartEmptyScene("Hunt");
    game::BuildHuntScene(scene);
    engine::GameObject* circle = Engine().Find("RadarCircle");
    engine::GameObject* user = Engine().Find("UserIcon");
    ASSERT_NE(circle, nullptr);
    ASSERT_NE(user, nullptr);
    const float portraitRadius = user->GetTransform().LocalScale().x / 2;
    for (glm::vec2 accuracy : {glm::vec2(5, 8), glm::vec2(3, 3), glm::vec2(6, 6)}) {
        SCOPED_TRACE(testing::Message() << accuracy.x << " x " << accuracy.y << " m");
        const float circleRadius =
            game::HuntScene::RadarScale(accuracy) * circle->GetTransform().LocalScale().x / 2;
        EXPECT_GE(circleRadius, 1.25f * portraitRadius);
    }
}

// The banner that every villain is captured keeps its words inside its gold frame.
TEST_F(HuntMapLookTest, TheAllCapturedBannersTextStaysInsideItsFrame) {
    engine::Scene& scene = StartEmptyScene("Hunt");
    game::BuildHuntScene(scene);
    engine::GameObject* slot = Engine().Find("AllHeroesMessage");
    ASSERT_NE(slot, nullptr);
    engine::GameObject* banner = slot->FindDescendant("Banner");
    ASSERT_NE(banner, nullptr);
    banner->SetActive(true);
    const engine::GameObject* title = banner->FindDescendant("TitleText");
    ASSERT_NE(title, nullptr);
    const engine::UiBox lines = testing_support::LinesOf(*title);
    const engine::UiBox inside = testing_support::InsideFrameOf(*banner);
    EXPECT_TRUE(testing_support::Inside(lines, testing_support::Grow(inside, -10)))
        << testing::PrintToString(lines) << " in " << testing::PrintToString(inside);
}

}  // namespace
