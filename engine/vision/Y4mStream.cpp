/*
 * Decodes a YUV4MPEG2 stream from front to back without seeking. The constructor parses the header
 * line and fixes the picture, rate and chroma plane sizes; both Next overloads then go through
 * Read, which takes a marker line, the luma plane and the chroma planes on each call. The stream's
 * position is the only record of which frame comes next. A non-empty error is the shared failure
 * state: once it is set, Read gives nothing more.
 */
#include "engine/vision/Y4mStream.h"

#include <algorithm>
#include <charconv>
#include <sstream>
#include <vector>

namespace engine::vision {
namespace {

constexpr int MAX_SIDE = 4096;
constexpr std::size_t MAX_LINE = 1024;

// One header line (without its '\n'), or nothing when none ends within MAX_LINE bytes.
std::optional<std::string> ReadLine(std::istream& in) {
    std::string line;
    char c;
    while (in.get(c)) {
        if (c == '\n') return line;
        // Checked after the newline test, so a line of exactly 1024 characters still passes; this
        // bounds the memory spent on input that has no line breaks.
        if (line.size() >= MAX_LINE) return std::nullopt;
        line.push_back(c);
    }
    return std::nullopt;
}

// The whole text must be one number that fits an int: "640x", "+5" and an empty text give nothing.
// "-5" parses, so callers check the sign.
std::optional<int> Number(std::string_view text) {
    int value = 0;
    auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (failure != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Clamping comes before the cast, which would otherwise wrap 340 to 84.
std::uint8_t ToByte(int value) { return static_cast<std::uint8_t>(std::clamp(value, 0, 255)); }

}  // namespace

Y4mStream::Y4mStream(std::istream& in) : in(in) {
    const std::optional<std::string> header = ReadLine(in);
    if (!header || header->rfind("YUV4MPEG2", 0) != 0) {
        error = "not a YUV4MPEG2 file";
        return;
    }
    std::string colour = "420";
    std::istringstream fields(header->substr(9));
    std::string field;
    while (fields >> field) {
        // Extraction with >> never yields an empty field, so substr(1) and field[0] are valid; a
        // lone letter leaves value empty.
        const std::string_view value = std::string_view(field).substr(1);
        switch (field[0]) {
            case 'W':
                // A malformed number becomes 0, which the size check below rejects.
                width = Number(value).value_or(0);
                break;
            case 'H':
                height = Number(value).value_or(0);
                break;
            case 'C':
                colour = std::string(value);
                break;
            case 'F': {
                const std::size_t colon = value.find(':');
                const std::optional<int> num = Number(value.substr(0, colon));
                // "F30000:1001" gives about 29.97 and "F25" counts as 25:1; "F0:0" leaves the
                // default rate in place.
                const std::optional<int> den = colon == std::string_view::npos
                                                   ? std::optional<int>(1)
                                                   : Number(value.substr(colon + 1));
                if (num && den && *num > 0 && *den > 0) rate = static_cast<double>(*num) / *den;
                break;
            }
            default:
                break;
        }
    }
    if (width <= 0 || height <= 0 || width > MAX_SIDE || height > MAX_SIDE) {
        error = "the header gives no usable picture size";
        return;
    }
    if (colour == "420" || colour == "420jpeg" || colour == "420paldv" || colour == "420mpeg2") {
        // Rounded up so that an odd last column has a sample: width 5 gives 3.
        chromaWidth = (width + 1) / 2;
        chromaHeight = (height + 1) / 2;
    } else if (colour == "422") {
        chromaWidth = (width + 1) / 2;
        chromaHeight = height;
    } else if (colour == "444") {
        chromaWidth = width;
        chromaHeight = height;
    } else if (colour != "mono") {
        error = "colour layout C" + colour + " is not read (8-bit 420, 422, 444 or mono only)";
    }
}

std::optional<GreyImage> Y4mStream::Next() { return Read(nullptr); }

std::optional<GreyImage> Y4mStream::Next(std::vector<std::uint8_t>& rgba) { return Read(&rgba); }

std::optional<GreyImage> Y4mStream::Read(std::vector<std::uint8_t>* rgba) {
    if (!Ok()) return std::nullopt;
    // Ending between frames is normal and sets no error, so Ok() tells it apart from a cut-short
    // frame.
    if (in.peek() == std::char_traits<char>::eof()) return std::nullopt;
    const std::optional<std::string> marker = ReadLine(in);
    if (!marker || marker->rfind("FRAME", 0) != 0) {
        error = "a frame does not start with FRAME";
        return std::nullopt;
    }
    GreyImage frame(width, height);
    in.read(reinterpret_cast<char*>(frame.Pixels.data()),
            static_cast<std::streamsize>(frame.Pixels.size()));
    bool whole = in.gcount() == static_cast<std::streamsize>(frame.Pixels.size());
    // Zero for mono, which skips the chroma read.
    const std::size_t chromaBytes = 2 * static_cast<std::size_t>(chromaWidth) * chromaHeight;
    std::vector<std::uint8_t> chroma;
    if (whole && chromaBytes > 0) {
        if (rgba) {
            chroma.resize(chromaBytes);
            in.read(reinterpret_cast<char*>(chroma.data()),
                    static_cast<std::streamsize>(chromaBytes));
        } else {
            in.ignore(static_cast<std::streamsize>(chromaBytes));
        }
        // gcount covers only the latest read or ignore, so luma is checked separately above.
        whole = in.gcount() == static_cast<std::streamsize>(chromaBytes);
    }
    if (!whole) {
        error = "the last frame is cut short";
        return std::nullopt;
    }
    // The caller's buffer is touched only once the whole frame has arrived.
    if (rgba) Colour(frame, chroma, *rgba);
    return frame;
}

void Y4mStream::Colour(const GreyImage& luma, const std::vector<std::uint8_t>& chroma,
                       std::vector<std::uint8_t>& rgba) const {
    rgba.resize(luma.Pixels.size() * 4);
    // Chroma planes are as wide as the frame or half as wide (rounded up), and as tall or half.
    const int shiftX = chromaWidth < width ? 1 : 0;
    const int shiftY = chromaHeight < height ? 1 : 0;
    const std::size_t plane = static_cast<std::size_t>(chromaWidth) * chromaHeight;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* in = luma.Row(y);
        std::uint8_t* out = rgba.data() + static_cast<std::size_t>(y) * width * 4;
        const std::size_t chromaRow = static_cast<std::size_t>(y >> shiftY) * chromaWidth;
        for (int x = 0; x < width; ++x, out += 4) {
            const int l = in[x];
            // Without chroma planes the vector is empty and must not be indexed.
            if (plane == 0) {
                out[0] = out[1] = out[2] = static_cast<std::uint8_t>(l);
            } else {
                const std::size_t at = chromaRow + static_cast<std::size_t>(x >> shiftX);
                // 128 is neutral chroma; the second plane follows the first directly.
                const int u = chroma[at] - 128, v = chroma[plane + at] - 128;
                // 1.402, 0.344136, 0.714136 and 1.772 in 16-bit fixed point, rounded.
                out[0] = ToByte(l + ((91881 * v + 32768) >> 16));
                // Adding 32768, half of 65536, makes the shift round to nearest: v = 100 adds 140
                // to red above.
                out[1] = ToByte(l + ((-22554 * u - 46802 * v + 32768) >> 16));
                out[2] = ToByte(l + ((116130 * u + 32768) >> 16));
            }
            out[3] = 255;
        }
    }
}

}  // namespace engine::vision
