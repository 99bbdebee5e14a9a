// What the integration suites need of the local WordPress event server: the settings file that
// eventserver/start.sh writes, and names no other run uses.
#pragma once

#include <httplib.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/storage/FileSystem.h"

namespace server_test {

// $RAVOK_EVENTSERVER_ENV, else $RAVOK_EVENTSERVER_DIR/env, else build/eventserver/env in the
// source tree (this file is tests/game/server/EventServerEnv.h).
inline std::filesystem::path EventServerEnvFile() {
    if (const char* file = std::getenv("RAVOK_EVENTSERVER_ENV"); file && *file) return file;
    if (const char* dir = std::getenv("RAVOK_EVENTSERVER_DIR"); dir && *dir)
        return std::filesystem::path(dir) / "env";
    std::filesystem::path repo = std::filesystem::path(__FILE__).parent_path() / ".." / ".." / "..";
    return (repo / "build" / "eventserver" / "env").lexically_normal();
}

// The KEY="value" lines of the settings file; empty when it cannot be read.
inline std::map<std::string, std::string> ReadEventServerEnv(const std::filesystem::path& file) {
    std::map<std::string, std::string> values;
    std::optional<std::string> text = engine::FileSystem::ReadAllText(file);
    if (!text) return values;
    size_t start = 0;
    while (start < text->size()) {
        size_t end = text->find('\n', start);
        std::string line =
            text->substr(start, end == std::string::npos ? std::string::npos : end - start);
        start = end == std::string::npos ? text->size() : end + 1;
        size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        std::string value = line.substr(equals + 1);
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        values[line.substr(0, equals)] = value;
    }
    return values;
}

// A text no other run of the suites makes, for records the tests create on the server.
inline std::string UniqueMarker(const std::string& prefix) {
    auto now = std::chrono::system_clock::now().time_since_epoch();
    return prefix + "-" + std::to_string(getpid()) + "-" +
           std::to_string(std::chrono::duration_cast<std::chrono::microseconds>(now).count());
}

// The operator's client of the env file's server and the REST prefix of its base URL ("" when
// the URL has no path).
inline std::pair<std::unique_ptr<httplib::Client>, std::string> OperatorClient(
    std::map<std::string, std::string>& env) {
    const std::string& base = env["RAVOK_SERVER_URL"];
    size_t pathStart = base.find('/', base.find("://") + 3);
    if (pathStart == std::string::npos) return {nullptr, ""};
    auto client = std::make_unique<httplib::Client>(base.substr(0, pathStart));
    client->set_basic_auth(env["RAVOK_OPERATOR_USER"], env["RAVOK_OPERATOR_PASSWORD"]);
    client->set_read_timeout(30);
    return {std::move(client), base.substr(pathStart)};
}

// Creates records under the REST base's path ("passwordsravok") as the operator, one for each
// JSON body, in order; the ids of those made (fewer when one was refused).
inline std::vector<std::string> CreateAsOperator(std::map<std::string, std::string> env,
                                                 const std::string& path,
                                                 const std::vector<nlohmann::json>& bodies) {
    auto [client, api] = OperatorClient(env);
    std::vector<std::string> ids;
    if (!client) return ids;
    for (const nlohmann::json& body : bodies) {
        httplib::Result made = client->Post(api + "/" + path, body.dump(), "application/json");
        if (!made || made->status != 201) break;
        nlohmann::json record = nlohmann::json::parse(made->body, nullptr, false);
        if (!record.is_object() || !record.contains("id")) break;
        ids.push_back(record["id"].dump());
    }
    return ids;
}

// Deletes, as the operator of the env file's server, the players found by each marker and the
// records at the given paths under the REST base ("passwordsravok/57"), so that a test leaves
// the server's data as it found it. Returns what could not be deleted.
inline std::vector<std::string> DeleteMadeRecords(std::map<std::string, std::string> env,
                                                  const std::vector<std::string>& markers,
                                                  std::vector<std::string> records) {
    auto [client, api] = OperatorClient(env);
    if (!client) return records;
    for (const std::string& marker : markers) {
        httplib::Result found = client->Get(api + "/clientesravok?search=" + marker);
        if (!found || found->status != 200) continue;
        nlohmann::json players = nlohmann::json::parse(found->body, nullptr, false);
        if (!players.is_array()) continue;
        for (const nlohmann::json& player : players)
            records.push_back("clientesravok/" + player["id"].dump());
    }
    std::vector<std::string> left;
    for (const std::string& record : records) {
        httplib::Result deleted = client->Delete(api + "/" + record + "?force=true");
        if (!deleted || deleted->status != 200) left.push_back(record);
    }
    return left;
}

}  // namespace server_test
