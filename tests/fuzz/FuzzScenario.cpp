// Scenario files for the headless player: refused with a ScenarioError, never a crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "shell/sim/Scenario.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        shell::ParseScenario(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const shell::ScenarioError&) {
    }
    return 0;
}
