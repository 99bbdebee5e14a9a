/*
 * Prints two plain-text reports from the destination catalogue: what a phone at given coordinates
 * would be offered, and which centres are open now. Both accept a null controller or an empty
 * catalogue and say so instead of failing. They only read the catalogue, so it must have loaded
 * before they are called for the reports to be useful.
 */
#include "shell/headless/PhoneView.h"

#include <cstdio>
#include <memory>
#include <ostream>
#include <string>

#include "engine/core/WallClock.h"
#include "engine/platform/Locale.h"
#include "game/geo/LatLongConverter.h"

namespace shell {

namespace {

std::string Metres(float metres) {
    return engine::FormatNumber(metres, 1, engine::Locale::Invariant()) + " m";
}

// Day/month/year, as the event data writes its dates.
std::string Day(const engine::LocalDateTime& date) {
    // Ten characters and the terminator fit a four-digit year: 3 July 2024 becomes 03/07/2024.
    char text[16];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d", date.Day, date.Month, date.Year);
    return text;
}

// The order of the tests matters. A last day equal to MinDateTime marks an unreadable date and is
// caught first, so that it is not reported as merely ended. The start is compared only for a
// centre that is still active, so an ended one never shows as not started.
std::string CentreState(const game::Destination& centre, const engine::LocalDateTime& now) {
    if (centre.EventFinalDate == game::Destination::MinDateTime())
        return "never open: its last day does not read as a date";
    if (!centre.Active()) return "ended";
    if (now < centre.EventInitDate)
        return "not started (its first day is still to come; the game lets players in already)";
    return "open";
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
    // The coordinates narrow to float here for the search and the distance, while the heading
    // above prints them in full.
    const game::LatLon here(static_cast<float>(at.Latitude), static_cast<float>(at.Longitude));
    std::shared_ptr<game::Destination> nearest = controller->GetNearest(here);
    // The catalogue is not empty at this point, so a null result means that no destination
    // qualified, which is a different message from a failed load.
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
        // The comparison is strict: with a minimum distance of 50, a player at 49.9 may hunt, but
        // one at exactly 50 gets the route screen.
        out << "  distance             " << Metres(distance) << "; hunting within "
            << Metres(nearest->MinimumDistance) << ": "
            << (distance < nearest->MinimumDistance ? "yes" : "no, the route screen") << '\n';
    }
    out << "  event code           " << (nearest->UsePassword ? "asked" : "not asked") << '\n';
    out << "  banner               " << (nearest->Banner.empty() ? "none" : nearest->Banner)
        << '\n';
}

void DescribeCentres(const game::DestinationController* controller, std::ostream& out) {
    // The clock is read once, so the heading and every start-day comparison use the same moment.
    const engine::LocalDateTime now = engine::Clock().Now();
    out << "on " << Day(now) << " the centres are:\n";
    if (!controller || controller->Destinations.empty()) {
        out << "  none: the catalogue did not load (no server, or it lists none)\n";
        return;
    }
    for (const std::shared_ptr<game::Destination>& centre : controller->Destinations) {
        // MinDateTime stands for a date that could not be read; either end of the range is then
        // printed as a question mark.
        const bool dated = centre->EventInitDate != game::Destination::MinDateTime();
        out << "  " << centre->Name << " (id " << centre->ID << "), "
            << (dated ? Day(centre->EventInitDate) : "?") << " to "
            << (centre->EventFinalDate != game::Destination::MinDateTime()
                    ? Day(centre->EventFinalDate)
                    : "?")
            << ": " << CentreState(*centre, now) << '\n';
    }
}

}  // namespace shell
