#include "engine/render/PictureDecoder.h"

#include <algorithm>
#include <cstring>

#include "engine/core/DeviceInfo.h"
#include "engine/render/JpegDecoder.h"

namespace engine {

namespace {

constexpr std::uint8_t PNG_SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

std::uint32_t BigEndian32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
           static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

std::uint32_t BigEndian16(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) << 8 | p[1];
}

// A PNG starts with its signature and then the IHDR chunk, whose first eight bytes are the
// width and the height.
std::optional<PictureHeader> ReadPngHeader(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 24 || std::memcmp(bytes.data(), PNG_SIGNATURE, 8) != 0 ||
        std::memcmp(bytes.data() + 12, "IHDR", 4) != 0)
        return std::nullopt;
    return PictureHeader{PictureFormat::PNG, BigEndian32(bytes.data() + 16),
                         BigEndian32(bytes.data() + 20)};
}

// Markers of a JPEG's frame header (SOF0 to SOF15 without DHT, JPG and DAC), which carries the
// picture's height and width; the decoder sizes its buffers from the first one.
bool IsFrameMarker(std::uint8_t marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Walks the segments from the start of image up to the first frame header.
std::optional<PictureHeader> ReadJpegHeader(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8) return std::nullopt;
    std::size_t at = 2;
    while (at + 1 < bytes.size()) {
        if (bytes[at] != 0xFF) return std::nullopt;
        std::uint8_t marker = bytes[at + 1];
        if (marker == 0xFF) {  // fill byte before a marker
            ++at;
            continue;
        }
        at += 2;
        // Markers without a length.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;
        if (marker == 0xD9 || marker == 0xDA) return std::nullopt;  // no frame before the data
        if (at + 2 > bytes.size()) return std::nullopt;
        std::size_t length = BigEndian16(bytes.data() + at);
        if (length < 2) return std::nullopt;
        if (IsFrameMarker(marker)) {
            if (at + 7 > bytes.size() || length < 7) return std::nullopt;
            return PictureHeader{PictureFormat::JPEG, BigEndian16(bytes.data() + at + 5),
                                 BigEndian16(bytes.data() + at + 3)};
        }
        at += length;
    }
    return std::nullopt;
}

// The eighths of its size a JPEG is decoded at: the fewest that still cover the size it is
// shown at on both sides, the whole when it is shown at its own size or larger.
int JpegEighths(const PictureHeader& header, const PictureFit& fit) {
    if (fit.Width <= 0 || fit.Height <= 0) return 8;
    for (int eighths = 1; eighths < 8; ++eighths)
        if ((header.Width * eighths + 7) / 8 >= fit.Width &&
            (header.Height * eighths + 7) / 8 >= fit.Height)
            return eighths;
    return 8;
}

const char* FormatName(PictureFormat format) {
    return format == PictureFormat::PNG ? "PNG" : "JPEG";
}

}  // namespace

PictureLimits DevicePictureLimits() {
    return {std::max(1, Device().MaxTextureSize), PictureLimits::OUTSIDE_MAX_PIXELS};
}

std::optional<PictureHeader> ReadPictureHeader(std::span<const std::uint8_t> bytes) {
    if (std::optional<PictureHeader> png = ReadPngHeader(bytes)) return png;
    return ReadJpegHeader(bytes);
}

std::shared_ptr<Texture> DecodeOutsidePicture(std::span<const std::uint8_t> bytes, std::string name,
                                              const PictureLimits& limits, std::string& refusal) {
    return DecodeOutsidePicture(bytes, std::move(name), limits, PictureFit{}, refusal);
}

std::shared_ptr<Texture> DecodeOutsidePicture(std::span<const std::uint8_t> bytes, std::string name,
                                              const PictureLimits& limits, const PictureFit& fit,
                                              std::string& refusal) {
    std::optional<PictureHeader> header = ReadPictureHeader(bytes);
    if (!header) {
        refusal = "[Texture] The picture \"" + name + "\" is not a PNG or JPEG file";
        return nullptr;
    }
    const std::string size = std::to_string(header->Width) + "x" + std::to_string(header->Height);
    if (header->Width < 1 || header->Height < 1) {
        refusal = "[Texture] The picture \"" + name + "\" has no pixels (" + size + ")";
        return nullptr;
    }
    const bool png = header->Format == PictureFormat::PNG;
    if (png && fit.PngMaxWidth > 0 &&
        (header->Width > fit.PngMaxWidth || header->Height > fit.PngMaxHeight)) {
        refusal = "[Texture] The PNG picture \"" + name +
                  "\" is larger than where it is shown: " + size + " (a PNG at most " +
                  std::to_string(fit.PngMaxWidth) + "x" + std::to_string(fit.PngMaxHeight) + ")";
        return nullptr;
    }
    const int eighths = png ? 8 : JpegEighths(*header, fit);
    const std::int64_t width = (header->Width * eighths + 7) / 8;
    const std::int64_t height = (header->Height * eighths + 7) / 8;
    if (width > limits.MaxSide || height > limits.MaxSide || width * height > limits.MaxPixels) {
        refusal = "[Texture] The picture \"" + name + "\" is too large: " + size + " (at most " +
                  std::to_string(limits.MaxSide) + " a side and " +
                  std::to_string(limits.MaxPixels) + " pixels)";
        return nullptr;
    }
    std::string error;
    std::shared_ptr<Texture> texture =
        png ? Texture::TryDecode(bytes, name, error)
            : DecodeJpeg(bytes, name, {eighths, limits.MaxSide, limits.MaxPixels}, error);
    if (!texture) {
        refusal = "[Texture] The " + std::string(FormatName(header->Format)) + " picture \"" +
                  name + "\" does not decode: " + error;
        return nullptr;
    }
    // The decoder read the same header; a picture of another size was not what was checked.
    if (texture->Width() != width || texture->Height() != height) {
        refusal =
            "[Texture] The picture \"" + name + "\" decodes to another size than its header says";
        return nullptr;
    }
    const int fitWidth = static_cast<int>(fit.Width > 0 ? fit.Width : width);
    const int fitHeight = static_cast<int>(fit.Height > 0 ? fit.Height : height);
    if (texture->Width() > fitWidth || texture->Height() > fitHeight)
        texture = texture->Scaled(std::min(texture->Width(), fitWidth),
                                  std::min(texture->Height(), fitHeight));
    return texture;
}

}  // namespace engine
