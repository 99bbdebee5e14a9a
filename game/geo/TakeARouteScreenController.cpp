/*
 * Fills the route screen from the near destination and opens that destination's link. Update does
 * nothing unless the game is in the route state, the location service is tracking and a
 * destination is chosen; it sets name and picture first, then the distance in later frames. The
 * buttons work from the same DestinationController or ask GameFlow for another state.
 */
#include "game/geo/TakeARouteScreenController.h"

#include <cstdint>

#include "engine/core/DeviceInfo.h"
#include "engine/platform/Locale.h"
#include "engine/platform/UrlOpener.h"
#include "game/common/GameFlow.h"
#include "game/common/PlayerTexts.h"
#include "game/geo/DestinationController.h"

namespace game {
namespace {

// The parameter is unsigned so that bytes above 0x7E, such as those of a UTF-8 letter, compare as
// large values and are escaped one by one.
bool Escaped(unsigned char c) {
    static constexpr std::string_view RESERVED = "@&;:<>=?\"'/\\!#%+$,{}|^[]`";
    return c < 0x20 || c > 0x7E || RESERVED.find(static_cast<char>(c)) != std::string_view::npos;
}

// The search goes on behind the inserted text, so a replacement is not searched again. The text to
// find must not be empty, since an empty one matches at every position.
std::string ReplaceAll(std::string text, std::string_view what, std::string_view with) {
    for (size_t at = text.find(what); at != std::string::npos;
         at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

}  // namespace

void TakeARouteScreenController::Update() {
    DestinationController* destinations = DestinationController::Instance.Get();
    if (!destinations || !GameFlow::IsIn(GameStateEnum::TAKE_A_ROUTE) ||
        !destinations->IsTracking())
        return;
    // Nothing to show before a destination has been chosen.
    const std::shared_ptr<Destination>& destination = destinations->NearDestiny;
    if (!destination) return;

    if (!alreadyInitialized) {
        alreadyInitialized = true;
        if (NameText) NameText->SetText(destination->Name);
        if (ThumbImage) ThumbImage->SetTexture(destination->Thumbnail);
        return;
    }
    float distance = destinations->NearDistance();
    // Skips formatting and setting the text while the distance is unchanged.
    if (distance == lastDistance) return;
    lastDistance = distance;
    engine::Locale locale = engine::Locale::Named(engine::Device().Locale);
    if (DistanceText)
        DistanceText->SetText(FormatText(PlayerTexts::ROUTE_DISTANCE,
                                         engine::FormatNumber(distance / 1000.0f, 2, locale)));
}

void TakeARouteScreenController::OpenMapButton() {
    DestinationController* destinations = DestinationController::Instance.Get();
    if (!destinations || !destinations->NearDestiny) return;
    engine::Urls().Open(EscapeLink(destinations->NearDestiny->ExternalLink));
}

void TakeARouteScreenController::CloseMenu() { GameFlow::Request(GameStateEnum::MENU); }

std::string TakeARouteScreenController::EscapeLink(std::string_view link) {
    static constexpr char HEX[] = "0123456789abcdef";
    std::string escaped;
    for (char c : link) {
        auto byte = static_cast<unsigned char>(c);
        if (byte == ' ') {
            escaped += '+';
        } else if (Escaped(byte)) {
            escaped += '%';
            escaped += HEX[byte >> 4];
            escaped += HEX[byte & 15];
        } else {
            escaped += c;
        }
    }
    // A percent sign in the link was itself escaped, so a literal "%2f" has become "%252f" and is
    // not turned into a slash here. "a b/c" passes through "a+b%2fc" to "a+b/c".
    return ReplaceAll(ReplaceAll(std::move(escaped), "%2f", "/"), "%3a", ":");
}

}  // namespace game
