#include "engine/core/Object.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>

namespace engine {
namespace {
uint64_t nextInstanceId = 1;
}  // namespace

std::string TypeName(const std::type_info& type) {
    int status = 0;
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string readable = status == 0 && name ? name : type.name();
    std::free(name);
    return readable;
}

void DeadRefUsed(const std::type_info& type) {
    // Straight to the error stream: the debug log may be off, and nothing may run after this.
    std::fprintf(stderr,
                 "Ref<%s> used after its target was destroyed (or before it was set); check it "
                 "(Get() or operator bool) where the target may be gone\n",
                 TypeName(type).c_str());
    std::fflush(stderr);
    std::abort();
}

Object::Object() : life(std::make_shared<LifeBlock>()), instanceId(nextInstanceId++) {
    life->Target = this;
}

Object::~Object() { life->Target = nullptr; }

}  // namespace engine
