#include "engine/platform/ArCamera.h"

#include "engine/core/Log.h"

namespace engine {

void ArCamera::OnEnable() { Debug::Log("[AR] Camera on"); }

void ArCamera::OnDisable() { Debug::Log("[AR] Camera off"); }

}  // namespace engine
