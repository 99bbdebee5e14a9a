#include "shell/web/BrowserMotion.h"

#include <emscripten/emscripten.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/platform/Gyroscope.h"

namespace {

shell::BrowserMotion* current = nullptr;

// clang-format off
EM_JS(void, ravok_listen_motion, (), {
    const screenAngle = () => (screen.orientation ? screen.orientation.angle : window.orientation) || 0;
    const reading = (e) => {
        if (e.alpha === null && e.beta === null && e.gamma === null) return;
        Module._ravok_device_orientation(e.alpha || 0, e.beta || 0, e.gamma || 0, screenAngle());
    };
    window.addEventListener('deviceorientation', reading);
    // iOS: the readings come only after the player allowed them, asked from a tap.
    if (typeof DeviceOrientationEvent !== 'undefined' &&
        typeof DeviceOrientationEvent.requestPermission === 'function') {
        const ask = () => {
            DeviceOrientationEvent.requestPermission()
                .then((answer) => console.log('[Motion] ' + answer))
                .catch((e) => console.log('[Motion] ' + e));
        };
        window.addEventListener('touchend', ask, { once: true });
    }
});
// clang-format on

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void ravok_device_orientation(double alpha, double beta,
                                                              double gamma, double screen) {
    if (current) current->OnReading(alpha, beta, gamma, screen);
}

namespace shell {

BrowserMotion::BrowserMotion() {
    current = this;
    ravok_listen_motion();
}

BrowserMotion::~BrowserMotion() {
    if (current == this) current = nullptr;
}

bool BrowserMotion::TakeMoved() {
    const bool was = moved;
    moved = false;
    return was;
}

glm::quat BrowserMotion::Attitude(double alpha, double beta, double gamma, double screenDegrees) {
    auto rad = [](double degrees) { return static_cast<float>(degrees * M_PI / 180.0); };
    const glm::mat4 one(1.0f);
    // The device's axes in east-north-up: R = Rz(alpha) Rx(beta) Ry(gamma).
    const glm::mat3 device =
        glm::mat3(glm::rotate(one, rad(alpha), {0, 0, 1}) * glm::rotate(one, rad(beta), {1, 0, 0}) *
                  glm::rotate(one, rad(gamma), {0, 1, 0}));
    // East-north-up to the gyroscope's world (east, up, north), and the device's z (out of the
    // screen) to the back camera's view (into it): both flip handedness, so the product is a
    // rotation again.
    glm::mat3 toWorld(0.0f);
    toWorld[0][0] = 1.0f;  // columns: east -> x, north -> z, up -> y
    toWorld[1][2] = 1.0f;
    toWorld[2][1] = 1.0f;
    const glm::mat3 backCamera(glm::vec3(1, 0, 0), glm::vec3(0, 1, 0), glm::vec3(0, 0, -1));
    // A screen turned by the angle (counter-clockwise, as the phone was turned) has its right
    // along the device's -y and its up along its x at 90 degrees.
    const glm::mat3 turned = glm::mat3(glm::rotate(one, rad(-screenDegrees), {0, 0, 1}));
    return glm::normalize(glm::quat_cast(toWorld * device * backCamera * turned));
}

void BrowserMotion::OnReading(double alpha, double beta, double gamma, double screenDegrees) {
    engine::Gyro().SetAttitude(Attitude(alpha, beta, gamma, screenDegrees));
    moved = true;
}

}  // namespace shell
