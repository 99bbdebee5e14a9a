#include "game/server/WhiteSpace.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace game {
namespace {

// The code points of Unicode's White_Space property.
constexpr std::array<char32_t, 25> WHITE_SPACE = {
    0x09,   0x0A,   0x0B,   0x0C,   0x0D,   0x20,   0x85,   0xA0,   0x1680,
    0x2000, 0x2001, 0x2002, 0x2003, 0x2004, 0x2005, 0x2006, 0x2007, 0x2008,
    0x2009, 0x200A, 0x2028, 0x2029, 0x202F, 0x205F, 0x3000};

bool IsWhiteSpace(char32_t c) {
    return std::find(WHITE_SPACE.begin(), WHITE_SPACE.end(), c) != WHITE_SPACE.end();
}

// The code point that starts at the text's front and its length in bytes; nothing (length 0)
// when the bytes there are no well-formed sequence.
struct Decoded {
    char32_t Code = 0;
    std::size_t Length = 0;
};

Decoded First(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    if (text.empty()) return {};
    const std::uint8_t lead = byte(0);
    std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : 0;
    if (length == 0 || length > text.size()) return {};
    char32_t code = length == 1 ? lead : length == 2 ? lead & 0x1F : lead & 0x0F;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return {};
        code = (code << 6) | (byte(i) & 0x3F);
    }
    return {code, length};
}

// The start of the UTF-8 sequence that ends the text.
std::size_t LastStart(std::string_view text) {
    std::size_t at = text.size() - 1;
    while (at > 0 && (static_cast<std::uint8_t>(text[at]) & 0xC0) == 0x80 && text.size() - at < 4)
        --at;
    return at;
}

}  // namespace

std::string_view TrimWhiteSpace(std::string_view text) {
    // Every white-space code point takes one to three bytes of UTF-8.
    for (Decoded c = First(text); c.Length && IsWhiteSpace(c.Code); c = First(text))
        text.remove_prefix(c.Length);
    while (!text.empty()) {
        const std::size_t start = LastStart(text);
        const Decoded c = First(text.substr(start));
        if (!c.Length || start + c.Length != text.size() || !IsWhiteSpace(c.Code)) break;
        text.remove_suffix(c.Length);
    }
    return text;
}

}  // namespace game
