// GPX tracks for the simulated walk.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/platform/GpxTrack.h"

// A refused track writes an error line; millions of them would only slow the fuzzer.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Debug::SetOutputEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    engine::GpxTrack::Parse(std::string_view(reinterpret_cast<const char*>(data), size), &error);
    return 0;
}
