#include "game/common/PlayerTexts.h"

#include <algorithm>

namespace game {

namespace {

constexpr std::string_view PLACEHOLDER = "{0}";

// True when shown reads as the text, its placeholder (if any) standing for a text that is not
// empty.
bool Fits(std::string_view shown, std::string_view text) {
    const size_t at = text.find(PLACEHOLDER);
    if (at == std::string_view::npos) return shown == text;
    const std::string_view before = text.substr(0, at);
    const std::string_view after = text.substr(at + PLACEHOLDER.size());
    return shown.size() > before.size() + after.size() && shown.starts_with(before) &&
           shown.ends_with(after);
}

}  // namespace

std::string FormatText(std::string_view text, std::string_view value) {
    std::string formatted(text);
    for (size_t at = formatted.find(PLACEHOLDER); at != std::string::npos;
         at = formatted.find(PLACEHOLDER, at + value.size()))
        formatted.replace(at, PLACEHOLDER.size(), value);
    return formatted;
}

bool IsPlayerText(std::string_view shown) {
    return std::ranges::any_of(PlayerTexts::ALL,
                               [&](std::string_view text) { return Fits(shown, text); });
}

}  // namespace game
