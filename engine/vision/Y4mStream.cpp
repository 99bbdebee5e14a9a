#include "engine/vision/Y4mStream.h"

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
        if (line.size() >= MAX_LINE) return std::nullopt;
        line.push_back(c);
    }
    return std::nullopt;
}

std::optional<int> Number(std::string_view text) {
    int value = 0;
    auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (failure != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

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
        const std::string_view value = std::string_view(field).substr(1);
        switch (field[0]) {
            case 'W':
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
    const std::size_t w = static_cast<std::size_t>(width), h = static_cast<std::size_t>(height);
    if (colour == "420" || colour == "420jpeg" || colour == "420paldv" || colour == "420mpeg2") {
        chromaBytes = 2 * ((w + 1) / 2) * ((h + 1) / 2);
    } else if (colour == "422") {
        chromaBytes = 2 * ((w + 1) / 2) * h;
    } else if (colour == "444") {
        chromaBytes = 2 * w * h;
    } else if (colour == "mono") {
        chromaBytes = 0;
    } else {
        error = "colour layout C" + colour + " is not read (8-bit 420, 422, 444 or mono only)";
    }
}

std::optional<GreyImage> Y4mStream::Next() {
    if (!Ok()) return std::nullopt;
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
    if (whole && chromaBytes > 0) {
        in.ignore(static_cast<std::streamsize>(chromaBytes));
        whole = in.gcount() == static_cast<std::streamsize>(chromaBytes);
    }
    if (!whole) {
        error = "the last frame is cut short";
        return std::nullopt;
    }
    return frame;
}

}  // namespace engine::vision
