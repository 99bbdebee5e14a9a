// What any module of the browser build carries (allocation, vectors, the C++ runtime, the
// maths functions the game calls already) without the tracker: vision_module's size less this
// one's is what the tracker adds to the download.
#include <cmath>
#include <cstdint>
#include <vector>

namespace {
std::vector<std::uint8_t> kept;
}  // namespace

extern "C" int BaselineKeep(std::uint8_t* pixels, int size) {
    kept.assign(pixels, pixels + size);
    return static_cast<int>(kept.size());
}

extern "C" double BaselineMaths(double x) {
    return std::sin(x) + std::cos(x) + std::atan2(x, 2.0) + std::pow(x, 1.5) + std::log(x) +
           std::log2(x) + std::exp(x) + std::sqrt(x) + std::sinf(static_cast<float>(x)) +
           std::cosf(static_cast<float>(x)) + std::log2f(static_cast<float>(x));
}
