// Decoding pictures that come from outside the game (a server, the picture cache): only PNG
// and JPEG, and only after the size written in the file's header has been checked, so that a
// small file claiming a huge picture is refused before any pixel is allocated.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "engine/render/Texture.h"

namespace engine {

enum class PictureFormat { PNG, JPEG };

// What a picture file's header says: its format and size in pixels.
struct PictureHeader {
    PictureFormat Format = PictureFormat::PNG;
    std::int64_t Width = 0;
    std::int64_t Height = 0;
};

// The largest picture accepted.
struct PictureLimits {
    // Largest picture decoded from the network or the picture cache (16 megapixels); its sides
    // are also bounded by the device's largest texture.
    static constexpr std::int64_t OUTSIDE_MAX_PIXELS = 16 * 1024 * 1024;

    std::int64_t MaxSide = 0;    // pixels, either side
    std::int64_t MaxPixels = 0;  // width times height
};

// The limits for pictures from outside: the device's largest texture a side and 16 megapixels.
// Reads the installed device information, so call it on the main thread.
PictureLimits DevicePictureLimits();

// Reads the format and size from a PNG's IHDR chunk or a JPEG's frame header; nothing when
// the bytes are neither or the header is cut short.
std::optional<PictureHeader> ReadPictureHeader(std::span<const std::uint8_t> bytes);

// The picture, or nullptr and why in refusal: not PNG or JPEG, larger than the limits (told
// from the header, before decoding), broken, or more than memory allows. Never throws; safe
// to call from any thread.
std::shared_ptr<Texture> DecodeOutsidePicture(std::span<const std::uint8_t> bytes, std::string name,
                                              const PictureLimits& limits, std::string& refusal);

}  // namespace engine
