// The cave's printed image targets: one composition per target of the AR dataset, drawn at its
// printed size. Each is a cave wall of rock shards at every scale (corners for the tracker at
// any distance, no flat area, nothing repeated) under the emblem of its scene and its title.
#pragma once

#include <string_view>

#include "Canvas.h"

namespace artgen {

// Dots per inch of the printable art.
inline constexpr int PRINT_DPI = 150;
// Pixels of the printable art along a printed length in metres.
int PrintPixels(float metres);

// Draws the target with that dataset name ("RavokTarget", "ComputerTarget", "GarageTarget",
// "UniformTarget"; any other name gets a plain cave wall) over the whole canvas.
void DrawTarget(Canvas& canvas, std::string_view name);

}  // namespace artgen
