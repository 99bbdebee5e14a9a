// The conditions on how objects move: where a named object stands (`transform`) and what its
// animator plays (`animator`).
#pragma once

#include <memory>

#include "shell/sim/Condition.h"

namespace shell {

// {"of": name, "position": [x, y, z], "scale": [x, y, z], "rotation": [x, y, z] (Euler
// degrees), "within": tolerance}: the world position, local scale and local rotation are each
// within the tolerance (0.01 unless given; degrees for the rotation) of the given ones.
std::unique_ptr<Condition> ParseTransform(const Field& field, const ScenarioContext& context);
// {"of": name, "state": name, "floats": {name: value}}: the animator is in that state and its
// parameters hold those values (an unset parameter reads 0).
std::unique_ptr<Condition> ParseAnimator(const Field& field, const ScenarioContext& context);

}  // namespace shell
