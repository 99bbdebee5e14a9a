// What a fixture does before each new run of the game: forget every value that lives for one
// run. The suites that link the game reset the game's values (GameNewRun.cpp); the engine-only
// thread suite links no game, so it has none to forget (EngineNewRun.cpp).
#pragma once

namespace testing_support {

void BeginNewRun();

}  // namespace testing_support
