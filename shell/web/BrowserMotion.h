// The phone's motion sensors through the browser: each device orientation reading becomes the
// gyroscope's attitude (engine::Gyro), turned with the screen when the page is shown in
// landscape, so the AR views are aimed by turning the phone. iOS gives a page the readings
// only once the player allowed it, and asks only from a tap: the first tap on the page asks.
#pragma once

#include <glm/gtc/quaternion.hpp>

namespace shell {

class BrowserMotion {
public:
    BrowserMotion();
    ~BrowserMotion();
    BrowserMotion(const BrowserMotion&) = delete;
    BrowserMotion& operator=(const BrowserMotion&) = delete;

    // True when a reading came since the last call.
    bool TakeMoved();

    // The attitude of a reading: the browser's alpha, beta and gamma (degrees, the device's
    // frame turned z-x'-y'' from the earth's east-north-up) and the angle the screen is turned
    // by (screen.orientation.angle), in the gyroscope's frame (x right, y up, z out of the
    // back camera; x east, y up, z north for the world).
    static glm::quat Attitude(double alpha, double beta, double gamma, double screenDegrees);

    // From the page: a reading.
    void OnReading(double alpha, double beta, double gamma, double screenDegrees);

private:
    bool moved = false;
};

}  // namespace shell
