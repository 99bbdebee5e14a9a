/*
 * Checks 3D raycasts against box and sphere colliders. A table of single shapes pins down the
 * point, normal and distance of a hit, or that there is none. The tests after it cover the choice
 * among several colliders on one ray and the refusal of a ray without direction. Colliders are
 * built through the fixture's two helpers, and queries run straight after building or changing
 * them, without stepping a frame first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

class PhysicsTest : public testing_support::TestWorld {
protected:
    // The helpers create their objects through the engine, so the empty scene has to be started
    // before a test body runs.
    PhysicsTest() { StartEmptyScene(); }

    BoxCollider& Box(const std::string& name, glm::vec3 position, glm::vec3 size) {
        GameObject& object = Engine().CreateObject(name);
        object.GetTransform().SetPosition(position);
        auto& box = object.AddComponent<BoxCollider>();
        box.Size = size;
        return box;
    }
    SphereCollider& Sphere(const std::string& name, glm::vec3 position, float radius) {
        GameObject& object = Engine().CreateObject(name);
        object.GetTransform().SetPosition(position);
        auto& sphere = object.AddComponent<SphereCollider>();
        sphere.Radius = radius;
        return sphere;
    }
};

// Compares by component with a small tolerance, since rotated shapes give results that are not
// exact in floating point.
void ExpectNear(glm::vec3 a, glm::vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4);
    EXPECT_NEAR(a.y, b.y, 1e-4);
    EXPECT_NEAR(a.z, b.z, 1e-4);
}

// Each shape on its own: where a ray strikes it, with which normal, or that it misses.
TEST_F(PhysicsTest, RaysStrikeBoxesAndSpheresTurnedAndScaledWithTheirObjects) {
    struct Case {
        const char* What;
        // Builds the collider only when its case runs, so the shapes of other cases are not in the
        // ray's way.
        std::function<Collider&()> Make;
        Ray Cast;
        float MaxDistance;
        bool Strikes;
        glm::vec3 Point;
        glm::vec3 Normal;
    };
    const glm::vec3 forward{0, 0, 1};
    const Case cases[] = {
        {"box straight ahead",
         [&]() -> Collider& {
             return Box("b", {0, 0, 5}, {2, 2, 2});
         },
         {{0, 0, 0}, forward},
         Physics::INFINITE_DISTANCE,
         true,
         {0, 0, 4},
         {0, 0, -1}},
        {"box with its centre moved up",
         [&]() -> Collider& {
             auto& box = Box("b", {0, 0, 5}, {2, 2, 2});
             // The box now spans y from 2 to 4, so a ray along y = 0 passes below it.
             box.Center = {0, 3, 0};
             return box;
         },
         {{0, 0, 0}, forward},
         Physics::INFINITE_DISTANCE,
         false,
         {},
         {}},
        {"box turned 30 degrees about the vertical",
         [&]() -> Collider& {
             auto& box = Box("b", {0, 0, 5}, {2, 2, 2});
             // The ray meets the turned near face at 1 / cos(30°) = 1.155 before the centre, so at
             // z = 3.845. The face's normal (0, 0, -1) turns with the box to (-sin 30°, 0, -cos
             // 30°).
             box.GetTransform().SetRotation(
                 glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0)));
             return box;
         },
         {{0, 0, 0}, forward},
         Physics::INFINITE_DISTANCE,
         true,
         {0, 0, 5 - 1 / std::cos(glm::radians(30.0f))},
         {-0.5f, 0, -std::cos(glm::radians(30.0f))}},
        {"box scaled by its object",
         [&]() -> Collider& {
             auto& box = Box("b", {0, 0, 5}, {1, 1, 1});
             // Scaling makes the half size 2, which puts the near face at z = 3. The ray at y =
             // 1.5 would miss the unscaled box, whose half size is 0.5.
             box.GetTransform().SetLocalScale({4, 4, 4});
             return box;
         },
         {{0, 1.5f, 0}, forward},
         Physics::INFINITE_DISTANCE,
         true,
         {0, 1.5f, 3},
         {0, 0, -1}},
        {"box beyond the distance",
         [&]() -> Collider& {
             // The near face is at distance 4, just past the limit of 3.9.
             return Box("b", {0, 0, 5}, {2, 2, 2});
         },
         {{0, 0, 0}, forward},
         3.9f,
         false,
         {},
         {}},
        {"box behind the ray",
         [&]() -> Collider& {
             return Box("b", {0, 0, -5}, {2, 2, 2});
         },
         {{0, 0, 0}, forward},
         Physics::INFINITE_DISTANCE,
         false,
         {},
         {}},
        {"box around the ray's start",
         [&]() -> Collider& {
             // A ray that starts inside a box does not strike it, not even on the way out.
             return Box("b", {0, 0, 0}, {2, 2, 2});
         },
         {{0, 0, 0}, forward},
         Physics::INFINITE_DISTANCE,
         false,
         {},
         {}},
        {"sphere from the side, direction not of unit length",
         [&]() -> Collider& {
             // The direction has length 3, but the distance must still come out as 4 in world
             // units, not 4 / 3.
             return Sphere("s", {5, 0, 0}, 1);
         },
         {{0, 0, 0}, {3, 0, 0}},
         Physics::INFINITE_DISTANCE,
         true,
         {4, 0, 0},
         {-1, 0, 0}},
        {"sphere grown by its object's largest scale",
         [&]() -> Collider& {
             auto& sphere = Sphere("s", {0, 0, 5}, 0.5f);
             // The radius becomes 0.5 * 3 = 1.5 in every direction, so the ray along z strikes at
             // 5 - 1.5 = 3.5 although the z scale is 1.
             sphere.GetTransform().SetLocalScale({1, 3, 1});
             return sphere;
         },
         {{0, 0, 0}, forward},
         Physics::INFINITE_DISTANCE,
         true,
         {0, 0, 3.5f},
         {0, 0, -1}},
        {"sphere passed by",
         [&]() -> Collider& {
             // The centre is 1.01 from the ray, just more than the radius of 1.
             return Sphere("s", {0, 1.01f, 5}, 1);
         },
         {{0, 0, 0}, forward},
         Physics::INFINITE_DISTANCE,
         false,
         {},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        Collider& collider = c.Make();
        RaycastHit hit;
        // No real hit has a negative distance, so a miss that wrote to the result would show.
        hit.Distance = -1;
        ASSERT_EQ(Physics::Raycast(c.Cast, c.MaxDistance, hit), c.Strikes);
        if (c.Strikes) {
            ExpectNear(hit.Point, c.Point);
            ExpectNear(hit.Normal, c.Normal);
            EXPECT_NEAR(hit.Distance, glm::length(c.Point - c.Cast.Origin), 1e-4);
            EXPECT_EQ(hit.Collider.Get(), &collider);
        } else {
            EXPECT_EQ(hit.Distance, -1) << "a miss leaves the hit as it was";
        }
        // Destroy only marks the object; the step lets it go before the next case builds its own.
        Destroy(collider.Owner());
        StepFrames(1);
    }
}

// Among several colliders the nearest counts; switched-off colliders, inactive objects and
// objects destroyed this frame do not.
TEST_F(PhysicsTest, TheNearestLiveColliderIsStruck) {
    // Created from farthest to nearest, so taking the first collider in creation order would give
    // the wrong answer.
    BoxCollider& far = Box("far", {0, 0, 9}, {1, 1, 1});
    SphereCollider& middle = Sphere("middle", {0, 0, 6}, 0.5f);
    BoxCollider& near = Box("near", {0, 0, 3}, {1, 1, 1});
    const Ray ray{{0, 0, 0}, {0, 0, 1}};
    auto struck = [&]() -> std::string {
        RaycastHit hit;
        return Physics::Raycast(ray, Physics::INFINITE_DISTANCE, hit) ? hit.Collider->Owner().Name
                                                                      : "nothing";
    };
    EXPECT_EQ(struck(), "near");
    near.SetEnabled(false);
    EXPECT_EQ(struck(), "middle");
    middle.Owner().SetActive(false);
    EXPECT_EQ(struck(), "far");
    // No frame is stepped here, so the object still exists but is marked, and the ray must already
    // pass through it.
    Destroy(far.Owner());
    EXPECT_EQ(struck(), "nothing");
    // Switching the collider back on must make it count again, also without a frame in between.
    near.SetEnabled(true);
    EXPECT_EQ(struck(), "near");
}

TEST_F(PhysicsTest, ARayWithoutADirectionIsRefused) {
    // The box lies ahead of the ray's start, so the scene is not empty; the zero direction alone
    // makes the cast fail, and the log has to say so.
    Box("box", {0, 0, 0}, {1, 1, 1});
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({{0, 0, -5}, {0, 0, 0}}, Physics::INFINITE_DISTANCE, hit));
    EXPECT_TRUE(Log.Contains("[Physics] Raycast needs a direction"));
}

}  // namespace
