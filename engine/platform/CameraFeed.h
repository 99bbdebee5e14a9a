// A camera for the desktop and the headless player: frames from a recording (a Y4M video or a
// folder of pictures, played at its rate and looping) or from a webcam. While an AR view runs
// (the kit has a camera device) each new frame is the device's picture, which the AR views
// show (in grey, as the frames come), and, while the kit's tracker wants frames, its frame; the
// feed starts again from the beginning every time a camera starts. A source that cannot be
// read leaves the camera missing (ArCameraDevice::Access::MISSING) until the player asks to
// try again.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/render/Texture.h"
#include "engine/vision/GreyImage.h"

namespace engine {

class CameraFeed {
public:
    // Where the frames come from.
    class Source {
    public:
        virtual ~Source() = default;
        // Opens the source from its beginning; false and why in error when it cannot be read.
        virtual bool Open(std::string& error) = 0;
        // The frame due after dt more seconds of the feed, or nothing when no new one is due;
        // a source that fails on the way answers nothing and says why in error.
        virtual std::optional<vision::GreyImage> Next(double dt, std::string& error) = 0;
        virtual void Close() = 0;
    };

    explicit CameraFeed(std::unique_ptr<Source> source);

    // A recording: a Y4M video, a folder of PNG or JPEG pictures (in name order) or one
    // picture, at the video's rate (30 frames a second for pictures), looping.
    static std::unique_ptr<Source> Recording(std::filesystem::path file);
    // Whether a recording can be played: empty when it can, else why not.
    static std::string CheckRecording(const std::filesystem::path& file);

    // Before each game step of dt seconds: starts and stops with the kit's camera device and
    // hands a new frame over; true when one was (the screen changes).
    bool BeforeStep(double dt);

private:
    bool Start();

    std::unique_ptr<Source> source;
    std::shared_ptr<Texture> picture;
    bool running = false;
    bool failed = false;
};

}  // namespace engine
