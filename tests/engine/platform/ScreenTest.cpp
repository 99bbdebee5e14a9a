/*
 * Checks which orientation the screen shows, given the one that was asked for, the way the device
 * is held and the orientations automatic rotation may use. Most tests use a Screen of their own
 * and read its state or its OrientationChanged event. The last one installs the screen as a
 * service, where a turn also swaps the DeviceInfo's width and height and the canvas follows.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/DeviceInfo.h"
#include "engine/core/Services.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "support/LogCapture.h"

using engine::Screen;
using O = engine::ScreenOrientation;

namespace {

TEST(ScreenTest, AFixedOrientationShowsAtOnceWhateverTheDevice) {
    Screen screen;
    std::vector<O> shown;
    screen.OrientationChanged().Subscribe([&](O o) { shown.push_back(o); });
    screen.HoldDevice(O::LANDSCAPE_RIGHT);
    EXPECT_EQ(screen.ShownOrientation(), O::PORTRAIT);
    screen.SetOrientation(O::LANDSCAPE_LEFT);
    // Asking for the same orientation again must not raise the event a second time; the list below
    // holds a single entry.
    screen.SetOrientation(O::LANDSCAPE_LEFT);
    EXPECT_EQ(screen.Orientation(), O::LANDSCAPE_LEFT);
    EXPECT_EQ(screen.ShownOrientation(), O::LANDSCAPE_LEFT);
    EXPECT_EQ(shown, std::vector<O>{O::LANDSCAPE_LEFT});
}

TEST(ScreenTest, AutomaticRotationFollowsTheDeviceOnlyIntoAllowedOrientations) {
    Screen screen;
    screen.AutorotateToLandscapeLeft = false;
    screen.AutorotateToLandscapeRight = false;
    screen.SetOrientation(O::AUTO_ROTATION);
    EXPECT_EQ(screen.Orientation(), O::AUTO_ROTATION);
    EXPECT_EQ(screen.ShownOrientation(), O::PORTRAIT);

    screen.HoldDevice(O::PORTRAIT_UPSIDE_DOWN);
    EXPECT_EQ(screen.ShownOrientation(), O::PORTRAIT_UPSIDE_DOWN);
    // Sideways is forbidden: the picture stays as it was.
    screen.HoldDevice(O::LANDSCAPE_LEFT);
    EXPECT_EQ(screen.ShownOrientation(), O::PORTRAIT_UPSIDE_DOWN);

    // Shown in a forbidden orientation, the screen takes the first allowed one.
    Screen sideways;
    sideways.SetOrientation(O::LANDSCAPE_LEFT);
    sideways.HoldDevice(O::LANDSCAPE_RIGHT);
    sideways.AutorotateToPortrait = false;
    sideways.AutorotateToLandscapeLeft = false;
    sideways.AutorotateToLandscapeRight = false;
    // The Autorotate flags take effect here, when automatic rotation is chosen. Three of the four
    // orientations are forbidden by then, so upside down is the one left, although the device is
    // held sideways.
    sideways.SetOrientation(O::AUTO_ROTATION);
    EXPECT_EQ(sideways.ShownOrientation(), O::PORTRAIT_UPSIDE_DOWN);
}

TEST(ScreenTest, ADeviceIsNeverHeldInAutomaticRotation) {
    testing_support::LogCapture log;
    Screen screen;
    screen.HoldDevice(O::AUTO_ROTATION);
    // The refused value leaves the device as it was, in portrait, and a message is logged.
    EXPECT_EQ(screen.DeviceOrientation(), O::PORTRAIT);
    EXPECT_TRUE(log.Contains("[Screen]"));
}

}  // namespace

TEST(ScreenTest, TheInstalledScreenTurnsTheDevicesScreenAndTheCanvasWithIt) {
    auto& device = engine::Services::Set(std::make_unique<engine::DeviceInfo>());
    device.ScreenWidth = 720;
    device.ScreenHeight = 1280;
    Screen& screen = engine::Services::Set(std::make_unique<Screen>());
    screen.SetOrientation(O::LANDSCAPE_RIGHT);
    // Going from portrait to landscape swaps the sides, 720 by 1280 becoming 1280 by 720. The
    // canvas turns its reference size too, so the scale is 1280 / 1920, about 0.67.
    EXPECT_EQ(device.ScreenWidth, 1280);
    EXPECT_EQ(device.ScreenHeight, 720);
    EXPECT_EQ(engine::Canvas::ReferenceSize(), glm::vec2(1920, 1080));
    EXPECT_FLOAT_EQ(engine::Canvas::ScaleFactor(), 1280.0f / 1920.0f);
    screen.SetOrientation(O::LANDSCAPE_LEFT);  // still landscape: no second turn
    EXPECT_EQ(device.ScreenWidth, 1280);
    screen.SetOrientation(O::PORTRAIT);
    EXPECT_EQ(device.ScreenWidth, 720);
    EXPECT_EQ(engine::Canvas::ReferenceSize(), glm::vec2(1080, 1920));
    // A screen that is not installed leaves the device alone.
    Screen loose;
    loose.SetOrientation(O::LANDSCAPE_LEFT);
    EXPECT_EQ(device.ScreenWidth, 720);
    // This test has no fixture to tidy up after it, so it empties the services itself. It comes
    // last because device and screen refer to objects the services own.
    engine::Services::Clear();
}
