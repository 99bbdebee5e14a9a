/*
 * Turns the gyroscope by the mouse's step since the last call, so Press must set the starting
 * point before Move counts.
 */
#include "shell/desktop/MouseTurn.h"

namespace shell {

void MouseTurn::Press(int x, int y) {
    turning = true;
    lastX = x;
    lastY = y;
}

void MouseTurn::Move(int x, int y) {
    if (!turning) return;
    float yaw = static_cast<float>(x - lastX) * DEGREES_PER_PIXEL;
    float pitch = static_cast<float>(lastY - y) * DEGREES_PER_PIXEL;
    lastX = x;
    lastY = y;
    if (yaw != 0 || pitch != 0) gyroscope.Turn(yaw, pitch, 0);
}

}  // namespace shell
