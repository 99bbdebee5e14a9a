/*
 * Ties the engine-level test fixtures to the game's own reset.
 */
#include "game/app/RunReset.h"
#include "support/NewRun.h"

namespace testing_support {

void BeginNewRun() { game::ResetRun(); }

}  // namespace testing_support
