// The registration form's e-mail check on any text: never crashes, never hangs.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/server/EmailPattern.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    game::EmailPattern::IsEmail(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
