/*
 * Looks up the installed location service on each call and, finding none, installs a
 * LocationSimulator at its default point.
 */
#include "engine/platform/LocationService.h"

#include <memory>

#include "engine/core/Services.h"
#include "engine/platform/LocationSimulator.h"

namespace engine {

LocationService& Location() {
    if (LocationService* service = Services::Find<LocationService>()) return *service;
    return Services::Set<LocationService>(std::make_unique<LocationSimulator>());
}

}  // namespace engine
