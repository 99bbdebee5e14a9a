// The event server a run talks to, from --config, the default config file or the environment;
// or from an event server's env file.
#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "game/server/ServerConfig.h"

namespace shell {

// The event server to install, or nothing to play without one, or an error. Without a config
// path, a missing default file and no server variables mean no server was set up (the game then
// finds no destinations); anything configured that cannot be read sets error.
std::optional<game::ServerConfig> LoadConfiguredServer(
    const std::optional<std::filesystem::path>& config, std::string& error);

// The same for a program: a config that cannot be read is written to errors as
// "PROGRAM: event server config: WHY" and gives false (the program then stops).
bool ReadConfiguredServer(std::string_view program,
                          const std::optional<std::filesystem::path>& config,
                          std::optional<game::ServerConfig>& server, std::ostream& errors);

// Installs the program's event server; without one, says on out that the game will find no
// destinations.
void InstallServer(std::string_view program, std::optional<game::ServerConfig> server,
                   std::ostream& out);

// The server and the game's account from an event server's env file (eventserver/start.sh
// writes one: KEY="value" lines, of which RAVOK_SERVER_URL, RAVOK_SERVER_USER and
// RAVOK_SERVER_PASSWORD are read), or nothing and why in error: the file cannot be read, names
// no URL or a URL the game refuses. The password is never part of an error.
std::optional<game::ServerConfig> ReadServerEnvFile(const std::filesystem::path& file,
                                                    std::string& error);

}  // namespace shell
