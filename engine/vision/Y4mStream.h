// Reading a YUV4MPEG2 video (what Chromium's fake camera plays) as grey frames: the header's
// size and rate, then each frame's luma plane. Only the 8-bit 4:2:0, 4:2:2, 4:4:4 and mono
// layouts are read; the chroma planes are skipped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <optional>
#include <string>

#include "engine/vision/GreyImage.h"

namespace engine::vision {

class Y4mStream {
public:
    // Reads the header from in, which must stay alive while frames are read; on a malformed
    // or unsupported header Ok() is false and Error() says why.
    explicit Y4mStream(std::istream& in);

    bool Ok() const { return error.empty(); }
    const std::string& Error() const { return error; }
    int Width() const { return width; }
    int Height() const { return height; }
    // Frames a second (the header's F; 30 when it gives none).
    double Rate() const { return rate; }

    // The next frame's luma, or nothing at the end of the file; a cut-short or malformed frame
    // also gives nothing and sets Error().
    std::optional<GreyImage> Next();

private:
    std::istream& in;
    std::string error;
    int width = 0;
    int height = 0;
    double rate = 30;
    std::size_t chromaBytes = 0;
};

}  // namespace engine::vision
