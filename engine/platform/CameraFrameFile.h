// Camera frames from a file instead of a camera, for the desktop's --camera, the headless
// player and the tools: a Y4M video (what Chromium's fake camera plays), a folder of pictures
// (PNG or JPEG, in name order) or one picture. Frames come out grey, as the tracker takes them,
// and on request in colour beside, for showing the recording as it is.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/vision/GreyImage.h"
#include "engine/vision/Y4mStream.h"

namespace engine {

// A frame in grey and in colour.
struct CameraFrame {
    vision::GreyImage Grey;
    std::vector<std::uint8_t> Rgba;  // Grey.Width * Grey.Height * 4 bytes, rows from the top
};

class CameraFrameFile {
public:
    // Opens path; when it cannot be read, Ok() is false and Error() says why.
    explicit CameraFrameFile(const std::filesystem::path& path);

    bool Ok() const { return error.empty(); }
    const std::string& Error() const { return error; }
    // Frames a second: the video's rate, 30 for pictures.
    double Rate() const;

    // The next frame, or nothing at the end; a frame that cannot be read also ends the file and
    // sets Error().
    std::optional<vision::GreyImage> Next();
    // The next frame as Next gives it, with its colour.
    std::optional<CameraFrame> NextInColour();

private:
    std::string error;
    std::ifstream video;
    std::unique_ptr<vision::Y4mStream> y4m;
    std::vector<std::filesystem::path> pictures;
    std::size_t nextPicture = 0;
};

}  // namespace engine
