// Pictures from a server or the picture cache, with a phone's limits.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "engine/render/PictureDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const engine::PictureLimits phone{4096, 16 * 1024 * 1024};
    std::string refusal;
    engine::DecodeOutsidePicture(std::span<const uint8_t>(data, size), "fuzz", phone, refusal);
    return 0;
}
