// Reading a YUV4MPEG2 video (what Chromium's fake camera plays) as grey frames: the header's
// size and rate, then each frame's luma plane, and its colour on request. Only the 8-bit 4:2:0,
// 4:2:2, 4:4:4 and mono layouts are read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <vector>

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
    // also gives nothing and sets Error(). The chroma planes are skipped.
    std::optional<GreyImage> Next();
    // The same, with the frame in colour in rgba (Width() * Height() * 4 bytes, opaque): full
    // range BT.601, the luma read as grey as Next reads it, each chroma sample spread over the
    // pixels it covers; a mono video gives grey.
    std::optional<GreyImage> Next(std::vector<std::uint8_t>& rgba);

private:
    std::optional<GreyImage> Read(std::vector<std::uint8_t>* rgba);
    // The frame's colour from its luma and its chroma planes (Cb, then Cr).
    void Colour(const GreyImage& luma, const std::vector<std::uint8_t>& chroma,
                std::vector<std::uint8_t>& rgba) const;

    std::istream& in;
    std::string error;
    int width = 0;
    int height = 0;
    double rate = 30;
    // The size of each chroma plane (none in a mono video).
    int chromaWidth = 0;
    int chromaHeight = 0;
};

}  // namespace engine::vision
