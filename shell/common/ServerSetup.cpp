#include "shell/common/ServerSetup.h"

#include "engine/storage/FileSystem.h"

namespace shell {

std::optional<game::ServerConfig> LoadConfiguredServer(
    const std::optional<std::filesystem::path>& config, std::string& error) {
    game::ServerConfigLoad loaded = game::ServerConfig::Load(config.value_or(""));
    if (loaded) return std::move(*loaded.Config);
    const std::optional<std::string> url =
        game::ServerConfig::ProcessEnvironment(game::ServerConfig::URL_VARIABLE);
    const std::filesystem::path file = game::ServerConfig::DefaultFile();
    const bool configured =
        config || (url && !url->empty()) || (!file.empty() && engine::FileSystem::FileExists(file));
    if (configured) error = loaded.Error;
    return std::nullopt;
}

bool ReadConfiguredServer(std::string_view program,
                          const std::optional<std::filesystem::path>& config,
                          std::optional<game::ServerConfig>& server, std::ostream& errors) {
    std::string error;
    server = LoadConfiguredServer(config, error);
    if (error.empty()) return true;
    errors << program << ": event server config: " << error << '\n';
    return false;
}

void InstallServer(std::string_view program, std::optional<game::ServerConfig> server,
                   std::ostream& out) {
    if (server)
        game::ServerConfig::Install(std::move(*server));
    else
        out << program
            << ": no event server configured (see --config); the game will find no "
               "destinations\n";
}

}  // namespace shell
