/*
 * Turns rendered HTML into plain UTF-8 text in one pass: tags are dropped, character references
 * decoded and other bytes copied. PlainTextOf finds a reference's bounds, CharacterOf maps its
 * name to a code point and AppendUtf8 encodes that. Decoded characters are not scanned again, so
 * "&amp;lt;" becomes the text "&lt;" and is not decoded further.
 */
#include "game/server/RenderedText.h"

#include <charconv>
#include <cstdint>
#include <utility>

namespace game {
namespace {

// The named references WordPress's texturize and esc_html write into titles.
constexpr std::pair<std::string_view, char32_t> NAMED[] = {
    {"amp", U'&'},         {"lt", U'<'},         {"gt", U'>'},         {"quot", U'"'},
    {"apos", U'\''},       {"nbsp", U'\u00A0'},  {"ndash", U'\u2013'}, {"mdash", U'\u2014'},
    {"lsquo", U'\u2018'},  {"rsquo", U'\u2019'}, {"ldquo", U'\u201C'}, {"rdquo", U'\u201D'},
    {"hellip", U'\u2026'}, {"copy", U'\u00A9'},  {"reg", U'\u00AE'},   {"trade", U'\u2122'},
};

// The lead byte carries the top bits and each following byte six more: U+2013 becomes E2 80 93.
// The value must be a valid code point, which CharacterOf ensures.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The character a reference's name ("amp", "#8211", "#x2013") stands for; 0 when none.
char32_t CharacterOf(std::string_view name) {
    if (name.size() > 1 && name[0] == '#') {
        bool hex = name[1] == 'x' || name[1] == 'X';
        // "#8211" leaves "8211" and "#x2013" leaves "2013"; read in base 10 and 16, both give
        // U+2013.
        std::string_view digits = name.substr(hex ? 2 : 1);
        uint32_t value = 0;
        auto [end, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), value, hex ? 16 : 10);
        // Parsing must consume every digit, so "12a" is refused whole, as are overflowing values,
        // surrogates and zero, which is the result for no character.
        bool valid = error == std::errc() && end == digits.data() + digits.size() &&
                     !digits.empty() && value > 0 && value <= 0x10FFFF &&
                     (value < 0xD800 || value > 0xDFFF);
        return valid ? static_cast<char32_t>(value) : 0;
    }
    // Names match by exact case, so "AMP" is not found.
    for (auto [known, c] : NAMED)
        if (known == name) return c;
    return 0;
}

}  // namespace

std::string PlainTextOf(std::string_view html) {
    std::string out;
    out.reserve(html.size());
    for (size_t i = 0; i < html.size(); ++i) {
        char c = html[i];
        if (c == '<') {
            size_t close = html.find('>', i);
            if (close == std::string_view::npos) {
                // An unclosed tag is kept as text, and the remainder is copied without decoding
                // its references.
                out.append(html.substr(i));
                break;
            }
            // The loop's increment then steps past the closing bracket.
            i = close;
            continue;
        }
        if (c == '&') {
            // The highest code point, written "&#x10FFFF;", has its semicolon 9 bytes on, within
            // the limit below.
            size_t semicolon = html.find(';', i);
            // References are short; a lone '&' is plain text.
            if (semicolon != std::string_view::npos && semicolon - i <= 10) {
                if (char32_t decoded = CharacterOf(html.substr(i + 1, semicolon - i - 1))) {
                    AppendUtf8(out, decoded);
                    i = semicolon;
                    continue;
                }
            }
        }
        // Unknown references also end up here, so they stay as written.
        out += c;
    }
    return out;
}

}  // namespace game
