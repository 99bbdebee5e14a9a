#include <gtest/gtest.h>

#include "content/HuntScene.h"
#include "engine/core/Engine.h"
#include "game/hunt/HuntScene.h"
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

}  // namespace
