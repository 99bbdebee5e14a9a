#include "game/server/TextCase.h"

namespace game {
namespace {

// U+00C0 to U+00DE are the capitals of U+00E0 to U+00FE, 0x20 apart, written C3 80..9E and
// C3 A0..BE in UTF-8; U+00D7 and U+00F7 (the multiplication and division signs) are no letters.
constexpr unsigned char LATIN1_LEAD = 0xC3;

std::string ChangeCase(std::string_view text, bool upper) {
    std::string result(text);
    for (size_t i = 0; i < result.size(); ++i) {
        auto c = static_cast<unsigned char>(result[i]);
        if (c < 0x80) {
            if (upper && c >= 'a' && c <= 'z') result[i] = static_cast<char>(c - 0x20);
            if (!upper && c >= 'A' && c <= 'Z') result[i] = static_cast<char>(c + 0x20);
            continue;
        }
        if (c != LATIN1_LEAD || i + 1 >= result.size()) continue;
        auto next = static_cast<unsigned char>(result[i + 1]);
        if (upper && next >= 0xA0 && next <= 0xBE && next != 0xB7)
            result[i + 1] = static_cast<char>(next - 0x20);
        if (!upper && next >= 0x80 && next <= 0x9E && next != 0x97)
            result[i + 1] = static_cast<char>(next + 0x20);
        ++i;
    }
    return result;
}

}  // namespace

std::string ToLowerText(std::string_view text) { return ChangeCase(text, false); }

std::string ToUpperText(std::string_view text) { return ChangeCase(text, true); }

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && ToLowerText(a) == ToLowerText(b);
}

}  // namespace game
