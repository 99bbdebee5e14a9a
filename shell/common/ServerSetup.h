// The event server a run talks to, from --config, the default config file or the environment;
// or from an event server's env file.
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

// The server and the game's account from an event server's env file (eventserver/start.sh
// writes one: KEY="value" lines, of which RAVOK_SERVER_URL, RAVOK_SERVER_USER and
// RAVOK_SERVER_PASSWORD are read), or nothing and why in error: the file cannot be read, names
// no URL or a URL the game refuses. The password is never part of an error.
std::optional<game::ServerConfig> ReadServerEnvFile(const std::filesystem::path& file,
                                                    std::string& error);

}  // namespace shell
