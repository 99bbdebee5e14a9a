// The event server a desktop run talks to, from --config, the default config file or the
// environment.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "game/server/ServerConfig.h"

namespace shell {

// The event server to install, or nothing to play without one, or an error. Without a config
// path, a missing default file and no server variables mean no server was set up (the game then
// finds no destinations); anything configured that cannot be read sets error.
std::optional<game::ServerConfig> LoadConfiguredServer(
    const std::optional<std::filesystem::path>& config, std::string& error);

}  // namespace shell
