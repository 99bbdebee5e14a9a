// What the browser says about the phone, as the game's device information: the platform from
// the user agent, the screen in device pixels (portrait), the density, the GPU's name from
// WebGL, memory, gyroscope, language, whether it is on-line, and a device identifier made
// once and kept in the browser's storage (the operator puts it on the allow-list).
#pragma once

#include "engine/core/DeviceInfo.h"

namespace shell {

// Reads the browser's answers; the screen is the canvas's size in device pixels, the picture
// set the one the page downloaded.
engine::DeviceInfo BrowserDevice();

// Pixels the screen is drawn with per CSS pixel of the page, as the page sets it: the phone's
// own density, at most two. A denser phone's browser scales the picture up, which costs its GPU
// far less for little difference.
double DrawnDensity();

}  // namespace shell
