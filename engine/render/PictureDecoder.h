// Decoding pictures that come from outside the game (a server, the picture cache): only PNG
// and JPEG, and only after the size written in the file's header has been checked, so that a
// small file claiming a huge picture is refused before any pixel is allocated. A picture
// shown smaller than its file is decoded no larger than it is shown.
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

// Where a picture is shown, for its decoding.
struct PictureFit {
    // The size it is shown at, pixels (0: its own). A larger picture is brought down to it,
    // each side on its own, as the picture is stretched over its place anyway; a JPEG is
    // decoded at the reduced scale just above it, so its file's size costs nothing.
    std::int64_t Width = 0;
    std::int64_t Height = 0;
    // The largest PNG file taken (0: any within the limits). A PNG has no reduced-scale
    // decoding, so one far larger than it is shown would cost its whole size.
    std::int64_t PngMaxWidth = 0;
    std::int64_t PngMaxHeight = 0;
};

// The largest picture accepted.
struct PictureLimits {
    // Largest picture decoded from the network or the picture cache (16 megapixels); its sides
    // are also bounded by the device's largest texture.
    static constexpr std::int64_t OUTSIDE_MAX_PIXELS = 16 * 1024 * 1024;

    std::int64_t MaxSide = 0;    // pixels, either side, of the decoded picture
    std::int64_t MaxPixels = 0;  // width times height
};

// The limits for pictures from outside: the device's largest texture a side and 16 megapixels.
// Reads the installed device information, so call it on the main thread.
PictureLimits DevicePictureLimits();

// Reads the format and size from a PNG's IHDR chunk or a JPEG's frame header; nothing when
// the bytes are neither or the header is cut short.
std::optional<PictureHeader> ReadPictureHeader(std::span<const std::uint8_t> bytes);

// The picture, at most the size it is shown at, or nullptr and why in refusal: not PNG or
// JPEG, larger than the limits (told from the header, before decoding), broken or cut short,
// a JPEG of too many scans, or more than memory allows. Never throws; safe to call from any
// thread.
std::shared_ptr<Texture> DecodeOutsidePicture(std::span<const std::uint8_t> bytes, std::string name,
                                              const PictureLimits& limits, const PictureFit& fit,
                                              std::string& refusal);
// The same for a picture shown at its own size.
std::shared_ptr<Texture> DecodeOutsidePicture(std::span<const std::uint8_t> bytes, std::string name,
                                              const PictureLimits& limits, std::string& refusal);

}  // namespace engine
