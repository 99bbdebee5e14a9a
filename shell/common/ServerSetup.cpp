/*
 * Finds the event server a program plays with and hands it over for the run. ReadConfiguredServer
 * asks LoadConfiguredServer for it and turns a failure into a message and false; InstallServer
 * then takes the result, which may be empty. ReadServerEnvFile stands apart from that path: it
 * builds a config from the text of an env file and installs nothing.
 */
#include "shell/common/ServerSetup.h"

#include <string_view>

#include "engine/storage/FileSystem.h"

namespace shell {

std::optional<game::ServerConfig> LoadConfiguredServer(
    const std::optional<std::filesystem::path>& config, std::string& error) {
    game::ServerConfigLoad loaded = game::ServerConfig::Load(config.value_or(""));
    if (loaded) return std::move(*loaded.Config);
    const std::optional<std::string> url =
        game::ServerConfig::ProcessEnvironment(game::ServerConfig::URL_VARIABLE);
    const std::filesystem::path file = game::ServerConfig::DefaultFile();
    // A load that gave no server is an error when a path was given, the URL variable is non-empty
    // or the default file exists. Otherwise error stays untouched and the caller sees that no
    // server was set up. A user or password variable alone doesn't count.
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
    // An empty error means success even when server holds nothing, so callers must still look at
    // server.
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

std::optional<game::ServerConfig> ReadServerEnvFile(const std::filesystem::path& file,
                                                    std::string& error) {
    std::optional<std::string> text = engine::FileSystem::ReadAllText(file);
    if (!text) {
        error = "cannot read the event server's env file " + file.string();
        return std::nullopt;
    }
    game::ServerConfig config;
    struct Key {
        std::string_view Name;
        std::string* Value;
    };
    const Key keys[] = {{game::ServerConfig::URL_VARIABLE, &config.BaseUrl},
                        {game::ServerConfig::USER_VARIABLE, &config.User},
                        {game::ServerConfig::PASSWORD_VARIABLE, &config.AppPassword}};
    std::string_view rest = *text;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        // A last line without a newline ends the loop here, because rest becomes empty.
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) continue;
        std::string_view value = line.substr(equals + 1);
        // One pair of enclosing quotes is dropped, so "abc" gives abc. The size check keeps a lone
        // quote from counting as both ends.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        // The name must match exactly, spaces included; if a key is repeated, its last line wins.
        for (const Key& key : keys)
            if (line.substr(0, equals) == key.Name) *key.Value = std::string(value);
    }
    if (config.BaseUrl.empty()) {
        error = file.string() + " names no " + game::ServerConfig::URL_VARIABLE;
        return std::nullopt;
    }
    if (std::string problem = game::ServerConfig::CheckBaseUrl(config.BaseUrl); !problem.empty()) {
        error =
            game::ServerConfig::URL_VARIABLE + std::string(" in ") + file.string() + ": " + problem;
        return std::nullopt;
    }
    return config;
}

}  // namespace shell
