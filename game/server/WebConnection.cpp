/*
 * Asks the installed network service whether it is reachable, and logs a line only on success.
 */
#include "game/server/WebConnection.h"

#include "engine/core/Log.h"
#include "engine/net/Network.h"

namespace game {

bool WebConnection::HasInternetConnection() {
    if (!engine::NetworkService().IsReachable()) return false;
    engine::Debug::Log("Success. You have internet connection!");
    return true;
}

}  // namespace game
