// JPEG decoding with libjpeg itself, for what a general picture loader does not ask of it: a
// picture decoded at a reduced scale (from an eighth to the whole, out of the file's own DCT, so
// a camera's photo costs only the pixels it is shown at), a bound on the scans of a progressive
// file (each scan passes over the whole picture, so a file of repeated scans would keep the
// decoder busy for a minute), and a bound on the decoder's own memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/render/Texture.h"

namespace engine {

struct JpegDecoding {
    // More scans than any encoder writes (a progressive file has about ten).
    static constexpr int MAX_SCANS = 100;
    // The decoder's own buffers: a progressive file keeps every coefficient of the whole
    // picture, about 3 bytes a pixel (a 24-megapixel photo needs 72 MB).
    static constexpr std::size_t MAX_DECODER_BYTES = 128u * 1024u * 1024u;

    // Eighths of the file's size the picture is decoded at, 1 to 8.
    int ScaleEighths = 8;
    // Largest decoded picture: pixels a side and in all.
    std::int64_t MaxSide = 0;
    std::int64_t MaxPixels = 0;
};

// The picture as RGBA at the scale asked for, or nullptr and why in error: not a JPEG libjpeg
// reads, larger once scaled than the limits, more scans than MAX_SCANS, more decoder memory
// than MAX_DECODER_BYTES, or cut short. Never throws; safe to call from any thread.
std::shared_ptr<Texture> DecodeJpeg(std::span<const std::uint8_t> bytes, std::string name,
                                    const JpegDecoding& decoding, std::string& error);

}  // namespace engine
