#include "support/NewRun.h"

namespace testing_support {

// The engine-only suites link no game, so no value of the game's lives on between their runs.
void BeginNewRun() {}

}  // namespace testing_support
