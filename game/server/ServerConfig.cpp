/*
 * Builds the server configuration from two layers and checks it before anyone can use it. Load
 * fills the fields from the JSON file, lets environment variables replace them one by one, and
 * only then checks the resulting URL, so either source may supply it. Failures travel as text: an
 * empty string means success, and the first reason found ends the load. CheckWrite is a separate
 * step for signed requests, because Load also accepts a configuration without user or password.
 * Install hands the finished object to the engine services, where Installed looks it up.
 */
#include "game/server/ServerConfig.h"

#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <string_view>

#include "engine/core/JsonText.h"
#include "engine/core/Services.h"
#include "engine/storage/FileSystem.h"

namespace game {

namespace {

bool EndsWith(std::string_view text, std::string_view suffix) {
    // The size test comes first because the subtraction is unsigned and would wrap around for a
    // text shorter than the suffix.
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// Line and column of a byte offset, so a parse error can be named without quoting the file
// (which holds the password).
std::string Position(std::string_view text, std::size_t byte) {
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Reads the file's fields into config; the reason it is refused, or "".
std::string ReadFile(const std::filesystem::path& file, ServerConfig& config) {
    // Fields are written into config as they are read, so after an error it may be partly filled;
    // Load then drops it.
    std::optional<std::string> text = engine::FileSystem::ReadAllText(file);
    if (!text) return "cannot read the server config " + file.string();
    engine::JsonTextError problem;
    std::optional<nlohmann::json> parsed = engine::ParseJsonText(*text, problem);
    if (!parsed && problem.OutOfRange)
        return "\"" + problem.Field + "\" in the server config " + file.string() +
               ": number out of range";
    if (!parsed)
        return "the server config " + file.string() + " is not valid JSON (" +
               Position(*text, problem.Byte == 0 ? 0 : problem.Byte - 1) + ")";
    const nlohmann::json& json = *parsed;
    if (!json.is_object())
        return "the server config " + file.string() +
               " must be a JSON object with \"url\", \"user\" and \"app_password\"";
    struct Key {
        const char* Name;
        std::string* Target;
    };
    for (Key key : {Key{"url", &config.BaseUrl}, Key{"user", &config.User},
                    Key{"app_password", &config.AppPassword}}) {
        auto it = json.find(key.Name);
        // A missing or null key leaves the target as it was, which lets the environment supply it
        // later.
        if (it == json.end() || it->is_null()) continue;
        if (!it->is_string())
            return "\"" + std::string(key.Name) + "\" in the server config " + file.string() +
                   " must be a text";
        *key.Target = it->get<std::string>();
    }
    return "";
}

// RFC 4648 Base64, standard alphabet, padded.
std::string Base64(std::string_view bytes) {
    static constexpr char ALPHABET[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Each started group of three bytes gives four characters: 4 bytes reserve (4 + 2) / 3 * 4 =
    // 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        // The cast to unsigned char keeps bytes from 0x80 up from being sign-extended over their
        // neighbours' bits. "Man" packs to 0x4D616E and gives the indexes 19, 22, 5 and 46, so
        // "TWFu".
        unsigned n = static_cast<unsigned char>(bytes[i]) << 16 |
                     static_cast<unsigned char>(bytes[i + 1]) << 8 |
                     static_cast<unsigned char>(bytes[i + 2]);
        out += ALPHABET[n >> 18 & 63];
        out += ALPHABET[n >> 12 & 63];
        out += ALPHABET[n >> 6 & 63];
        out += ALPHABET[n & 63];
    }
    // One or two bytes are left over; the missing ones count as zero bits and are marked with '='.
    // "M" gives "TQ==" and "Ma" gives "TWE=".
    if (i < bytes.size()) {
        unsigned n = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) n |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        out += ALPHABET[n >> 18 & 63];
        out += ALPHABET[n >> 12 & 63];
        out += i + 1 < bytes.size() ? ALPHABET[n >> 6 & 63] : '=';
        out += '=';
    }
    return out;
}

}  // namespace

std::string ServerConfig::AuthorizationHeader() const {
    return "Basic " + Base64(User + ":" + AppPassword);
}

std::optional<std::string> ServerConfig::ProcessEnvironment(const char* name) {
    const char* value = std::getenv(name);
    // A variable that is set but empty comes back as an empty text, not as nothing, so callers
    // test for both.
    if (!value) return std::nullopt;
    return std::string(value);
}

std::filesystem::path ServerConfig::DefaultFile(const Environment& env) {
    // A relative XDG_CONFIG_HOME is invalid by the XDG rules and is ignored.
    std::optional<std::string> xdg = env("XDG_CONFIG_HOME");
    if (xdg && !xdg->empty() && std::filesystem::path(*xdg).is_absolute())
        return std::filesystem::path(*xdg) / "ravok" / "server.json";
    std::optional<std::string> home = env("HOME");
    if (home && !home->empty())
        return std::filesystem::path(*home) / ".config" / "ravok" / "server.json";
    return {};
}

std::string ServerConfig::CheckBaseUrl(const std::string& url) {
    if (url.empty())
        return std::string("no event server URL: set \"url\" in the server config or ") +
               URL_VARIABLE;
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f)
            return "the event server URL must not hold spaces or control characters";
    // Credentials in the URL would be written wherever the URL is (logs, traces), so this
    // check comes before any message that quotes the URL.
    std::size_t scheme = url.find("://");
    // What follows the scheme, or the whole text when there is none, so credentials are found even
    // in a URL that a later check refuses.
    std::string_view rest =
        std::string_view(url).substr(scheme == std::string::npos ? 0 : scheme + 3);
    // Only the part before the first slash is searched; an '@' further along the path is accepted.
    if (rest.substr(0, rest.find('/')).find('@') != std::string_view::npos)
        return std::string(
                   "the event server URL must not hold a user or password: use \"user\" "
                   "and \"app_password\" (or ") +
               USER_VARIABLE + " and " + PASSWORD_VARIABLE + ")";
    if (!url.starts_with("https://") && !url.starts_with("http://"))
        return "the event server URL " + url + " must start with http:// or https://";
    if (url.ends_with('/'))
        return "the event server URL " + url + " must not end in a slash (it ends in " +
               API_SUFFIX + ")";
    if (!EndsWith(url, API_SUFFIX))
        return "the event server URL " + url + " must end in " + API_SUFFIX;
    if (rest.size() == std::string_view(API_SUFFIX).size())
        return "the event server URL " + url + " names no host";
    return "";
}

std::string ServerConfig::CheckWrite() const {
    if (User.empty() || AppPassword.empty())
        return std::string(
                   "no user name or application password for the event server: set "
                   "\"user\" and \"app_password\" in the server config or ") +
               USER_VARIABLE + " and " + PASSWORD_VARIABLE;
    if (BaseUrl.starts_with("http://")) {
        std::string_view authority = std::string_view(BaseUrl).substr(7);
        authority = authority.substr(0, authority.find('/'));
        // An IPv6 host has colons of its own, so it is cut after its bracket: "[::1]:8080" gives
        // "[::1]", while "localhost:8080" is cut at the colon. Without a closing bracket, npos + 1
        // is 0 and the empty host is refused.
        std::string_view host = authority.starts_with('[')
                                    ? authority.substr(0, authority.find(']') + 1)
                                    : authority.substr(0, authority.find(':'));
        if (host != "127.0.0.1" && host != "localhost" && host != "[::1]")
            return "the application password is sent only over https (or to this machine)";
    }
    return "";
}

ServerConfigLoad ServerConfig::Load(const std::filesystem::path& file, const Environment& env) {
    ServerConfig config;
    std::filesystem::path source = file.empty() ? DefaultFile(env) : file;
    bool required = !file.empty();
    // A path given by the caller is read even when the file is absent, so that the failure is
    // reported; an absent default file is skipped.
    if (!source.empty() && (required || engine::FileSystem::FileExists(source))) {
        std::string error = ReadFile(source, config);
        if (!error.empty()) return {std::nullopt, error};
    }
    struct Variable {
        const char* Name;
        std::string* Target;
    };
    for (Variable variable :
         {Variable{URL_VARIABLE, &config.BaseUrl}, Variable{USER_VARIABLE, &config.User},
          Variable{PASSWORD_VARIABLE, &config.AppPassword}}) {
        std::optional<std::string> value = env(variable.Name);
        // An empty variable counts as unset and cannot erase a value from the file.
        if (value && !value->empty()) *variable.Target = *value;
    }
    std::string error = CheckBaseUrl(config.BaseUrl);
    // Only a missing URL gets this addition, which tells the user which file was looked for.
    if (config.BaseUrl.empty())
        error += source.empty() ? std::string(" (no config file: HOME is not set)")
                                : " (config file " + source.string() + ")";
    if (!error.empty()) return {std::nullopt, error};
    return {std::move(config), ""};
}

void ServerConfig::Install(ServerConfig config) {
    engine::Services::Set(std::make_unique<ServerConfig>(std::move(config)));
}

const ServerConfig* ServerConfig::Installed() { return engine::Services::Find<ServerConfig>(); }

}  // namespace game
