/*
 * Checks the hunt's pure calculations with plain values and no scene: the minutes since the last
 * villain, the size of the accuracy circle, and the places of the grass. They are static
 * functions, so a table of inputs and results is enough. The tests with a running game rest on the
 * same rules.
 */
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/WallClock.h"
#include "game/hunt/GrassController.h"
#include "game/hunt/HuntScene.h"

namespace {

using engine::LocalDateTime;
using game::HuntScene;

// Seconds are cut off and not rounded: 2 min 59 s reads 2. The cut goes towards zero on the
// negative side too, so a time 30 seconds ahead of the clock reads 0 and not -1.
TEST(HuntRulesTest, ElapsedMinutesAreTheMinutesComponentOfTheSpan) {
    const LocalDateTime created{2026, 12, 23, 10, 0, 0, 0};
    struct Case {
        LocalDateTime Now;
        int Expected;
    };
    const Case cases[] = {
        {{2026, 12, 23, 10, 2, 59, 0}, 2},
        {{2026, 12, 23, 10, 3, 0, 0}, 3},
        {{2026, 12, 23, 10, 59, 59, 0}, 59},
        // Whole hours and days drop out: 1 h 01 min reads 1, a day and 5 minutes reads 5.
        {{2026, 12, 23, 11, 1, 0, 0}, 1},
        {{2026, 12, 24, 10, 5, 30, 0}, 5},
        // A stored time ahead of the clock (the clock was set back) reads negative.
        {{2026, 12, 23, 9, 50, 0, 0}, -10},
        {{2026, 12, 23, 9, 59, 30, 0}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HuntScene::ElapsedMinutes(created, c.Now), c.Expected) << c.Now.ToIso();
}

// The two accuracies are averaged, held between 6 and 30 and divided by 24. {10, 14} averages 12
// and gives 0.5; 3 is raised to 6 and gives 0.25; 40 is lowered to 30 and gives 1.25.
TEST(HuntRulesTest, RadarScaleIsTheMeanAccuracyHeldToSixToThirtyMetresOver24) {
    struct Case {
        glm::vec2 Accuracy;
        float Expected;
    };
    const Case cases[] = {
        {{3, 3}, 0.25f}, {{40, 40}, 1.25f}, {{24, 24}, 1.0f}, {{10, 14}, 0.5f}, {{0, 0}, 0.25f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(HuntScene::RadarScale(c.Accuracy), c.Expected) << c.Accuracy.x;
}

// The camera's coordinates are rounded to whole numbers, halves to the even one, and then cut
// towards zero to a multiple of the spacing: 127 at a spacing of 10 gives 120, and -12 gives -10,
// not -20.
TEST(HuntRulesTest, GrassGridStartsAtTheSpacingsMultipleBetweenCameraAndZero) {
    using game::GrassController;
    struct Case {
        glm::vec2 Camera;
        float Spacing;
        glm::vec2 Origin;
        size_t Tufts;
    };
    const Case cases[] = {
        {{0, 0}, 50, {0, 0}, 9},
        {{-12.5f, 0}, 10, {-10, 0}, 9},    // -12.5 rounds to the even -12
        {{13.5f, 127}, 10, {10, 120}, 9},  // 13.5 rounds to 14
        {{7, 7}, 0.5f, {7, 7}, 1},
        {{0, 0}, 2.5f, {0, 0}, 1},
    };
    for (const Case& c : cases) {
        glm::vec2 origin = GrassController::GridOrigin(c.Camera, c.Spacing);
        EXPECT_EQ(origin, c.Origin) << c.Camera.x << ", " << c.Camera.y << " / " << c.Spacing;
        std::vector<glm::vec3> points = GrassController::GridPoints(origin, c.Spacing);
        EXPECT_EQ(points.size(), c.Tufts) << c.Spacing;
        for (const glm::vec3& p : points) EXPECT_EQ(p.z, 1.0f);
    }
    // Pins the order as well as the places: x in the outer loop, y in the inner one, from low to
    // high. The grass test of the map pairs tufts with places by this order.
    EXPECT_EQ(GrassController::GridPoints({0, 0}, 50), (std::vector<glm::vec3>{{-50, -50, 1},
                                                                               {-50, 0, 1},
                                                                               {-50, 50, 1},
                                                                               {0, -50, 1},
                                                                               {0, 0, 1},
                                                                               {0, 50, 1},
                                                                               {50, -50, 1},
                                                                               {50, 0, 1},
                                                                               {50, 50, 1}}));
    // A spacing of zero has no grid and must come back empty.
    EXPECT_TRUE(GrassController::GridPoints({0, 0}, 0).empty());
}

}  // namespace
