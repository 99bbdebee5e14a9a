/*
 * Returns the installed login service; the first call without one installs a default simulator for
 * later calls.
 */
#include "engine/platform/FacebookLogin.h"

#include <memory>

#include "engine/core/Services.h"
#include "engine/platform/FacebookSimulator.h"

namespace engine {

FacebookLogin& Facebook() {
    if (FacebookLogin* service = Services::Find<FacebookLogin>()) return *service;
    return Services::Set<FacebookLogin>(std::make_unique<FacebookSimulator>());
}

}  // namespace engine
