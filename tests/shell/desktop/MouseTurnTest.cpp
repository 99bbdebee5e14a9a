/*
 * Checks that dragging with the button held turns a simulated gyroscope, and that mouse moves
 * without a press, or after the release, leave it alone. The tests read the turn back as the
 * direction the phone looks in.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "shell/desktop/MouseTurn.h"

namespace shell {
namespace {

// Where the phone's back camera looks after the turns.
glm::vec3 Ahead(const engine::Gyroscope& gyroscope) {
    return gyroscope.Attitude() * glm::vec3(0, 0, 1);
}

TEST(MouseTurnTest, ARightDragTurnsThePhoneAsTheMouseGoesAndOnlyWhileHeld) {
    engine::Gyroscope gyroscope;
    MouseTurn turn(gyroscope);
    turn.Move(300, 300);  // no button: nothing turns
    EXPECT_EQ(Ahead(gyroscope), glm::vec3(0, 0, 1));

    turn.Press(100, 500);
    // The drag is derived from the constant, so the expected 40 degrees hold if the sensitivity
    // changes.
    const float pixels = 40.0f / MouseTurn::DEGREES_PER_PIXEL;
    turn.Move(100 + static_cast<int>(pixels), 500);  // right by 40 degrees' worth
    glm::vec3 ahead = Ahead(gyroscope);
    // Heading from straight ahead (+z), positive towards +x, the right.
    EXPECT_NEAR(glm::degrees(std::atan2(ahead.x, ahead.z)), 40.0f, 0.01f);
    EXPECT_NEAR(ahead.y, 0.0f, 1e-5f);

    // Window y grows downwards, so moving up subtracts.
    turn.Move(100 + static_cast<int>(pixels), 500 - static_cast<int>(pixels / 2));  // up by 20
    ahead = Ahead(gyroscope);
    EXPECT_NEAR(glm::degrees(std::asin(ahead.y)), 20.0f, 0.01f);
    EXPECT_NEAR(glm::degrees(std::atan2(ahead.x, ahead.z)), 40.0f, 0.01f);

    turn.Release();
    turn.Move(0, 0);
    EXPECT_NEAR(glm::distance(Ahead(gyroscope), ahead), 0.0f, 1e-6f);
}

}  // namespace
}  // namespace shell
