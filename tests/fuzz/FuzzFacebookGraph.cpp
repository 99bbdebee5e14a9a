// An answer of Facebook's Graph API, as the browser's SDK hands it to the game.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/platform/FacebookLogin.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::FacebookGraphResult::FromAnswer(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
