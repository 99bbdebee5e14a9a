#include "shell/headless/PhoneView.h"

#include <memory>
#include <ostream>
#include <string>

#include "engine/platform/Locale.h"
#include "game/geo/LatLongConverter.h"

namespace shell {

namespace {

std::string Metres(float metres) {
    return engine::FormatNumber(metres, 1, engine::Locale::Invariant()) + " m";
}

}  // namespace

void DescribePhoneView(const game::DestinationController* controller, const Coordinates& at,
                       std::ostream& out) {
    const engine::Locale machine = engine::Locale::Invariant();
    out << "at " << engine::FormatGeneral(at.Latitude, machine) << ','
        << engine::FormatGeneral(at.Longitude, machine) << " the phone sees:\n";
    if (!controller || controller->Destinations.empty()) {
        out << "  no destination: the catalogue did not load (no server, or it lists none)\n";
        return;
    }
    const game::LatLon here(static_cast<float>(at.Latitude), static_cast<float>(at.Longitude));
    std::shared_ptr<game::Destination> nearest = controller->GetNearest(here);
    if (!nearest) {
        out << "  no destination: every event of the catalogue has ended\n";
        return;
    }
    out << "  nearest destination  " << nearest->Name << " (id " << nearest->ID << ")\n";
    // A destination at 0,0 is the operator's way of making it reachable from anywhere.
    if (nearest->Latitude == 0.0 && nearest->Longitude == 0.0) {
        out << "  distance             none: it stands at 0,0 and is near from anywhere\n";
    } else {
        const float distance = game::LatLongConverter::Distance(here, nearest->LatLon());
        out << "  distance             " << Metres(distance) << "; hunting within "
            << Metres(nearest->MinimumDistance) << ": "
            << (distance < nearest->MinimumDistance ? "yes" : "no, the route screen") << '\n';
    }
    out << "  event code           " << (nearest->UsePassword ? "asked" : "not asked") << '\n';
    out << "  banner               " << (nearest->Banner.empty() ? "none" : nearest->Banner)
        << '\n';
}

}  // namespace shell
