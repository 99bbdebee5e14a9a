#include "engine/core/PolledService.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace {
// Never destroyed, so a service that outlives static destruction order still deregisters.
std::vector<PolledService*>& Live() {
    static auto* live = new std::vector<PolledService*>;
    return *live;
}
}  // namespace

PolledService::PolledService() { Live().push_back(this); }

PolledService::~PolledService() { std::erase(Live(), this); }

void PolledService::UpdateAll() {
    // By index: an update may create or destroy a service; one created now is polled next frame.
    auto& live = Live();
    const size_t count = live.size();
    for (size_t i = 0; i < count && i < live.size(); ++i) live[i]->Update();
}

}  // namespace engine
