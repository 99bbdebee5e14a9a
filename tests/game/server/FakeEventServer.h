// A small event server in the test process (cpp-httplib on 127.0.0.1, an ephemeral port) that
// keeps the lists of destinations, event codes and allowed devices as JSON and plays the parts
// of the protocol the account suites use: the three GETs, the player POST, and the PUT that
// marks a code "on" in the list it serves next. Every route can be made to fail.
#pragma once

#include <httplib.h>

#include <chrono>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

namespace account_test {

// What the server saw of one request.
struct SeenRequest {
    std::string Method;
    std::string Path;
    std::string Body;
    httplib::Params Params;
};

class FakeEventServer {
public:
    static constexpr const char* API = "/wp-json/wp/v2";

    FakeEventServer() {
        server.Get(std::string(API) + "/destinosravok",
                   [this](auto& req, auto& res) { Serve(req, res, "destinos"); });
        server.Get(std::string(API) + "/passwordsravok",
                   [this](auto& req, auto& res) { Serve(req, res, "passwords"); });
        server.Get(std::string(API) + "/alloweddevicesravok",
                   [this](auto& req, auto& res) { Serve(req, res, "devices"); });
        server.Post(std::string(API) + "/clientesravok",
                    [this](auto& req, auto& res) { Serve(req, res, "clientes"); });
        server.Put(std::string(API) + R"(/passwordsravok/(\d+))", [this](auto& req, auto& res) {
            std::lock_guard lock(mutex);
            seen.push_back({req.method, req.path, req.body, req.params});
            if (int status = failures["put"]) {
                res.status = status;
                return;
            }
            for (auto& code : lists["passwords"])
                if (code["id"].dump() == std::string(req.matches[1]))
                    code["password_ravok_used_password"] = "on";
            res.set_content(R"({"password_ravok_used_password":"on"})", "application/json");
        });
        lists["destinos"] = lists["passwords"] = lists["devices"] = nlohmann::json::array();
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~FakeEventServer() {
        server.stop();
        thread.join();
    }
    FakeEventServer(const FakeEventServer&) = delete;
    FakeEventServer& operator=(const FakeEventServer&) = delete;

    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port) + API; }

    // Replaces a list: "destinos", "passwords" or "devices".
    void SetList(const std::string& route, nlohmann::json list) {
        std::lock_guard lock(mutex);
        lists[route] = std::move(list);
    }
    nlohmann::json List(const std::string& route) {
        std::lock_guard lock(mutex);
        return lists[route];
    }
    // Makes a route ("destinos", "passwords", "devices", "clientes", "put") answer with that
    // HTTP status and no body; 0 makes it answer well again.
    void Fail(const std::string& route, int status) {
        std::lock_guard lock(mutex);
        failures[route] = status;
    }

    std::vector<SeenRequest> Seen() {
        std::lock_guard lock(mutex);
        return seen;
    }
    // Requests of that method whose path ends with the text.
    std::vector<SeenRequest> Seen(const std::string& method, const std::string& pathEnd = "") {
        std::vector<SeenRequest> found;
        for (SeenRequest& r : Seen())
            if (r.Method == method && r.Path.ends_with(pathEnd)) found.push_back(r);
        return found;
    }

private:
    // A GET answers with its list, the player POST with the new record's id.
    void Serve(const httplib::Request& req, httplib::Response& res, const std::string& route) {
        std::lock_guard lock(mutex);
        seen.push_back({req.method, req.path, req.body, req.params});
        if (int status = failures[route]) {
            res.status = status;
            return;
        }
        nlohmann::json answer = route == "clientes" ? nlohmann::json{{"id", 901}} : lists[route];
        res.set_content(answer.dump(), "application/json");
    }

    httplib::Server server;
    std::thread thread;
    int port = 0;
    std::mutex mutex;
    std::map<std::string, nlohmann::json> lists;
    std::map<std::string, int> failures;
    std::vector<SeenRequest> seen;
};

// One event code record as the server lists it.
inline nlohmann::json Code(int id, const std::string& code, const std::string& used,
                           const std::string& destination) {
    return {{"id", id},
            {"password_ravok_password", code},
            {"password_ravok_used_password", used},
            {"password_ravok_passwords_shopping", destination},
            {"password_ravok_passwords_shopping_name", "Shopping " + destination}};
}

// One allow-listed device.
inline nlohmann::json AllowedDevice(int id, const std::string& identifier) {
    return {{"id", id}, {"alloweddevices_ravok_id", identifier}};
}

}  // namespace account_test
