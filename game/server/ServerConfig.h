// Where the event server is and how the game signs its writes: the base URL, the user name
// and the application password, read once at start from a config file and the environment.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace game {

struct ServerConfigLoad;

struct ServerConfig {
    // Reads an environment variable; nothing when it is not set.
    using Environment = std::function<std::optional<std::string>(const char*)>;
    // The process's own environment.
    static std::optional<std::string> ProcessEnvironment(const char* name);

    // Environment variables that override the file, field by field.
    static constexpr const char* URL_VARIABLE = "RAVOK_SERVER_URL";
    static constexpr const char* USER_VARIABLE = "RAVOK_SERVER_USER";
    static constexpr const char* PASSWORD_VARIABLE = "RAVOK_SERVER_PASSWORD";
    // The WordPress REST prefix every base URL ends with.
    static constexpr const char* API_SUFFIX = "/wp-json/wp/v2";

    std::string BaseUrl;      // http(s)://host[:port][/path]/wp-json/wp/v2, no trailing slash
    std::string User;         // signs the writes; may be empty when the game only reads
    std::string AppPassword;  // the user's application password; never logged

    std::string UrlClientes() const { return BaseUrl + "/clientesravok"; }
    std::string UrlDestinos() const {
        return BaseUrl + "/destinosravok?type[]=page&type[]=post&per_page=100";
    }
    std::string UrlPasswords() const { return BaseUrl + "/passwordsravok"; }
    std::string UrlAllowedDevices() const { return BaseUrl + "/alloweddevicesravok"; }

    // The value of the writes' Authorization header: "Basic " and the Base64 of
    // "user:password". A secret like the password: never log it.
    std::string AuthorizationHeader() const;

    // Why the writes (and the signed reads of codes and devices) cannot be signed ("" when
    // they can): no user or no password, or a plain http URL of another machine, which would
    // carry the password in the clear.
    std::string CheckWrite() const;

    // The config file used when no path is given: $XDG_CONFIG_HOME/ravok/server.json, or
    // ~/.config/ravok/server.json; empty when neither variable is usable.
    static std::filesystem::path DefaultFile(const Environment& env = ProcessEnvironment);

    // Reads the file ({"url", "user", "app_password"}, each optional) and then the
    // environment, whose non-empty variables win per field. A path given must exist; the
    // default file may be absent. The URL is required and must be http(s), end in
    // "/wp-json/wp/v2" and carry no credentials; user and password are needed for writes only.
    static ServerConfigLoad Load(const std::filesystem::path& file = {},
                                 const Environment& env = ProcessEnvironment);
    // Checks a base URL; the reason it is refused, or "" when it is fine.
    static std::string CheckBaseUrl(const std::string& url);

    // Makes the configuration the run's (an engine service); Authorization reads it.
    static void Install(ServerConfig config);
    // The run's configuration, or nullptr when none was installed.
    static const ServerConfig* Installed();
};

// The outcome of loading: a configuration, or the reason there is none (never a secret).
struct ServerConfigLoad {
    std::optional<ServerConfig> Config;
    std::string Error;
    explicit operator bool() const { return Config.has_value(); }
};

}  // namespace game
