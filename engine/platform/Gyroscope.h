// The phone's attitude sensor: which way the phone points, as the platform reports it. The
// attitude is a rotation in the frame the camera conventions use (x right, y up, z ahead of the
// phone's back camera); identity is the phone upright, looking ahead. AR cameras follow its
// change since the kit started (ArKit::CameraPose). The desktop turns it with the mouse, the
// headless player with its turn steps; a platform with a real sensor sets it from its readings.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class Gyroscope {
public:
    // The phone's attitude now.
    const glm::quat& Attitude() const { return attitude; }
    // A reading of the sensor: the phone's attitude in any fixed frame with y up.
    void SetAttitude(const glm::quat& reading);
    // The phone turns by these degrees: yaw to the right about the vertical, then pitch up and
    // roll clockwise (as its user sees the screen) about its own axes.
    void Turn(float yawDegrees, float pitchDegrees, float rollDegrees);

private:
    glm::quat attitude{1.0f, 0.0f, 0.0f, 0.0f};
};

// The installed gyroscope; when none is installed, a new one (the phone at rest, upright and
// looking ahead) is installed and returned.
Gyroscope& Gyro();

}  // namespace engine
