// Device profile text as a file or a scenario gives it.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/platform/DeviceProfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::DeviceProfile::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
