/*
 * Checks the 2D point query: which collider, if any, covers a given point in world coordinates.
 * The tests build a small scene, step one frame, then compare the owner of the collider found with
 * the object expected. One test covers pose, scale, offset and switching off, the other which
 * collider wins where several overlap.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "support/TestWorld.h"

namespace {

using engine::Physics2D;

class Physics2DTest : public testing_support::TestWorld {};

TEST_F(Physics2DTest, PointTestsFollowTheObjectsPoseAndSkipWhatIsSwitchedOff) {
    engine::Scene& scene = StartEmptyScene();
    // A 4 x 2 box turned a quarter turn and doubled: it covers 4 wide and 8 tall around (10, 0).
    engine::GameObject& box = scene.CreateObject("Box");
    box.GetTransform().SetPosition({10, 0, 3});
    box.GetTransform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
    box.GetTransform().SetLocalScale({2, 2, 1});
    box.AddComponent<engine::BoxCollider2D>().Size = {4, 2};
    // A circle of radius 1 on a parent scaled by 3, its centre moved by its offset.
    engine::GameObject& parent = scene.CreateObject("Parent");
    // The scale is uneven, and its largest axis sets the circle's radius: 1 * 3 = 3. The centre
    // lands at x = -10 * 3 = -30 and y = 1, so (-27.2, 1) is 2.8 away and inside, while (-30, 4.1)
    // is 3.1 away and outside.
    parent.GetTransform().SetLocalScale({3, 1, 1});
    engine::GameObject& circle = parent.AddChild("Circle");
    circle.GetTransform().SetLocalPosition({-10, 0, 0});
    auto& round = circle.AddComponent<engine::CircleCollider2D>();
    round.Radius = 1;
    round.Offset = {0, 1};
    StepFrames(1);

    struct Case {
        glm::vec2 Point;
        const engine::GameObject* Expected;
    };
    const Case cases[] = {
        {{10, 0}, &box},     {{11.9f, 3.9f}, &box},  {{12.5f, 0}, nullptr},  {{10, 4.5f}, nullptr},
        {{-30, 1}, &circle}, {{-27.2f, 1}, &circle}, {{-30, 4.1f}, nullptr}, {{0, 0}, nullptr},
    };
    for (const Case& c : cases) {
        engine::Collider2D* hit = Physics2D::OverlapPoint(c.Point);
        EXPECT_EQ(hit ? &hit->Owner() : nullptr, c.Expected) << c.Point.x << ", " << c.Point.y;
    }

    // No frame runs before the queries, so both switches must count at once. The circle is off
    // only through its parent.
    box.GetComponent<engine::BoxCollider2D>()->SetEnabled(false);
    parent.SetActive(false);
    EXPECT_EQ(Physics2D::OverlapPoint({10, 0}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({-30, 1}), nullptr);
}

TEST_F(Physics2DTest, OverlappingCollidersGiveTheFirstInTreeOrderAndSurvivingObjectsCount) {
    engine::Scene& scene = StartEmptyScene();
    engine::GameObject& kept = scene.CreateObject("Kept");
    kept.AddComponent<engine::CircleCollider2D>().Radius = 5;
    Engine().DontDestroyOnLoad(kept);
    engine::GameObject& first = scene.CreateObject("First");
    first.AddComponent<engine::CircleCollider2D>().Radius = 2;
    scene.CreateObject("Second").AddComponent<engine::CircleCollider2D>().Radius = 2;
    StepFrames(1);

    // Kept is older and also covers the origin, yet First must win: surviving objects come after
    // the scene's own. Only Kept's radius of 5 reaches (4, 0).
    EXPECT_EQ(&Physics2D::OverlapPoint({0, 0})->Owner(), &first);
    EXPECT_EQ(&Physics2D::OverlapPoint({4, 0})->Owner(), &kept);
}

}  // namespace
