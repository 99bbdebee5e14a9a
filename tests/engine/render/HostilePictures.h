// Small picture files whose headers claim enormous sizes, as a hostile server would serve
// them: a decoder that believes the header asks for gigabytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

// A PNG signature and IHDR chunk claiming width x height (8-bit RGBA), then IEND: 57 bytes.
inline std::vector<uint8_t> ClaimedPng(uint32_t width, uint32_t height) {
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n',
                                0,    0,   0,   13,  'I',  'H',  'D',  'R'};
    for (uint32_t side : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            png.push_back(static_cast<uint8_t>(side >> shift));
    png.insert(png.end(),
               {8, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82});
    return png;
}

// A JPEG start, a frame header (baseline, three components) claiming width x height, and the
// end: no pixel data at all.
inline std::vector<uint8_t> ClaimedJpeg(uint16_t width, uint16_t height) {
    std::vector<uint8_t> jpeg = {0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F',  'I',  'F', 0,  1, 1,
                                 0,    0,    1,    0,    1, 0,  0,   0xFF, 0xC0, 0,   17, 8};
    jpeg.insert(jpeg.end(), {static_cast<uint8_t>(height >> 8), static_cast<uint8_t>(height),
                             static_cast<uint8_t>(width >> 8), static_cast<uint8_t>(width), 3});
    for (uint8_t component = 1; component <= 3; ++component)
        jpeg.insert(jpeg.end(), {component, 0x11, 0});
    jpeg.insert(jpeg.end(), {0xFF, 0xD9});
    return jpeg;
}

// A GIF header claiming 65535 x 65535 (44 bytes), and an XCF header claiming a huge canvas.
inline std::vector<uint8_t> ClaimedGif() {
    std::string gif = "GIF89a";
    std::vector<uint8_t> bytes(gif.begin(), gif.end());
    bytes.insert(bytes.end(), {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0x2C, 0,    0, 0,   0,
                               0xFF, 0xFF, 0xFF, 0xFF, 0, 2, 2, 0x44, 0x01, 0, 0x3B});
    bytes.resize(44, 0);
    return bytes;
}

// A JPEG start and a frame header claiming 257 x 257, then an SVG picture of that size, with
// no zero byte before it: a decoder that guesses the format from the content (the JPEG's
// segments do not add up) takes it for an SVG and renders it.
inline std::vector<uint8_t> SvgBehindJpeg() {
    std::vector<uint8_t> bytes = {0xFF, 0xD8, 0xFF, 0x01, 0xFF, 0xC0, 0x01, 0x11, 8, 1,    1, 1,
                                  1,    3,    1,    0x11, 1,    2,    0x11, 1,    3, 0x11, 1};
    const std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="257" height="257">)"
                            R"(<rect width="257" height="257" fill="red"/></svg>)";
    bytes.insert(bytes.end(), svg.begin(), svg.end());
    return bytes;
}

inline std::vector<uint8_t> ClaimedXcf() {
    std::string xcf = "gimp xcf file";
    std::vector<uint8_t> bytes(xcf.begin(), xcf.end());
    bytes.push_back(0);
    bytes.insert(bytes.end(), {0, 0, 0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0, 0, 0, 0});
    bytes.resize(51, 0);
    return bytes;
}

}  // namespace testing_support
