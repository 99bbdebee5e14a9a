// The reachability test the catalogue and the allow-list make before they go online.
#pragma once

namespace game {

class WebConnection {
public:
    // True when the device reports carrier data or a local network (and says so in the log).
    static bool HasInternetConnection();
};

}  // namespace game
