// What a phone standing at one place sees of the event once the catalogue has loaded: the
// nearest active destination, how far it is and whether the player may hunt from there,
// whether an event code is asked, and the banner it shows; and, for the day the phone's clock
// reads, whether each centre is open. ravok-play --at prints it.
#pragma once

#include <iosfwd>

#include "game/geo/DestinationController.h"
#include "shell/common/ProgramOptions.h"

namespace shell {

// Writes the view from at, by the catalogue of controller (which may be absent).
void DescribePhoneView(const game::DestinationController* controller, const Coordinates& at,
                       std::ostream& out);
// Writes each centre of the catalogue with its days and whether it is open on the wall clock's
// day: not started (the game lets players in at once all the same), open, or ended.
void DescribeCentres(const game::DestinationController* controller, std::ostream& out);

}  // namespace shell
