// GPX tracks for the simulated walk.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/platform/GpxTrack.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    engine::GpxTrack::Parse(std::string_view(reinterpret_cast<const char*>(data), size), &error);
    return 0;
}
