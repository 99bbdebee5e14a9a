#include "engine/platform/Gyroscope.h"

#include <memory>

#include "engine/core/Services.h"

namespace engine {

void Gyroscope::SetAttitude(const glm::quat& reading) { attitude = glm::normalize(reading); }

void Gyroscope::Turn(float yawDegrees, float pitchDegrees, float rollDegrees) {
    // A yaw turns the phone about the world's vertical, so that a turn right and back left
    // ends where it began whatever the pitch in between; pitch and roll turn it about its own
    // axes. The angle signs follow the axes: +x pitches down, +z rolls counter-clockwise.
    const glm::quat yaw = glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0, 1, 0));
    const glm::quat pitch = glm::angleAxis(glm::radians(-pitchDegrees), glm::vec3(1, 0, 0));
    const glm::quat roll = glm::angleAxis(glm::radians(-rollDegrees), glm::vec3(0, 0, 1));
    attitude = glm::normalize(yaw * attitude * pitch * roll);
}

Gyroscope& Gyro() {
    if (Gyroscope* installed = Services::Find<Gyroscope>()) return *installed;
    return Services::Set(std::make_unique<Gyroscope>());
}

}  // namespace engine
