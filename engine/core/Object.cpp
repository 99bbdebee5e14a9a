/*
 * Ties each object to a shared life block, whose target is cleared on destruction.
 */
#include "engine/core/Object.h"

namespace engine {
namespace {
uint64_t nextInstanceId = 1;
}

Object::Object() : life(std::make_shared<LifeBlock>()), instanceId(nextInstanceId++) {
    life->Target = this;
}

Object::~Object() { life->Target = nullptr; }

}  // namespace engine
