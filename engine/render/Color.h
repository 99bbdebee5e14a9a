// A colour with red, green, blue and alpha in [0, 1]; white by default, as tints start.
#pragma once

namespace engine {

struct Color {
    float R = 1;
    float G = 1;
    float B = 1;
    float A = 1;

    bool operator==(const Color&) const = default;
};

}  // namespace engine
