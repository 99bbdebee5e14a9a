// The event server of the tests, in the test process: cpp-httplib on 127.0.0.1 at an ephemeral
// port. It keeps the destinations, event codes and allowed devices as JSON texts and plays the
// protocol the game speaks: the three GETs (in WordPress's pages of 100 records, or of the size
// asked for, with the page count in X-WP-TotalPages), the player POST, and the PUT that marks a
// code "on" in the list it serves next. Every route can be made to answer with one of the faults a
// real network and server show; suites add routes of their own (pictures, say) at construction.
#pragma once

#include <httplib.h>

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

// What the server saw of one request.
struct SeenRequest {
    std::string Method;
    std::string Path;
    std::string Body;
    httplib::Headers Headers;
    httplib::Params Params;
    // The header's value, or "<absent>".
    std::string Header(const std::string& name) const;
};

// How a route answers: well, or with one of the faults of a real server and network.
enum class ServerFault {
    NONE,
    STATUS,            // the status set with Fail and no body
    NOT_FOUND,         // WordPress's JSON 404
    SERVER_ERROR,      // a 500 with an HTML page
    RESET,             // promises a long answer, sends its start and drops the connection
    STALL,             // answers only once Release is called (or after ten seconds)
    TRICKLE,           // a valid start, then four bytes a quarter second, never ending
    NOT_JSON,          // a captive portal's HTML page
    TRUNCATED,         // the first half of the answer
    OBJECT_FOR_ARRAY,  // a WordPress error object where a list belongs
    LARGE,             // a valid list larger than LargeBytes
    RATE_LIMITED,      // 429 with Retry-After, as the plugin answers a flood of writes
    ENDLESS_PAGES      // every page a record and a count of a million pages
};

class FakeEventServer {
public:
    static constexpr const char* API = "/wp-json/wp/v2";
    // The routes: "destinos", "passwords", "devices" (GETs), "clientes" (the player POST) and
    // "put" (the PUT of a code).
    using ExtraRoutes = std::function<void(httplib::Server&)>;

    explicit FakeEventServer(const ExtraRoutes& extra = {});
    ~FakeEventServer();
    FakeEventServer(const FakeEventServer&) = delete;
    FakeEventServer& operator=(const FakeEventServer&) = delete;

    int Port() const { return port; }
    // The REST base the game is configured with.
    std::string BaseUrl() const;
    // A URL on this server ("/pics/a.png").
    std::string Url(const std::string& path) const;

    // Replaces a route's answer: a list for the GETs, the answered object for POST and PUT.
    // (By value: a braced list of one record stays a list of one.)
    void SetList(const std::string& route, nlohmann::json list);
    // The same, with the text as it goes out.
    void SetBody(const std::string& route, std::string text);
    nlohmann::json List(const std::string& route);
    // Makes a route answer with that HTTP status and no body; 0 makes it answer well again.
    void Fail(const std::string& route, int status);
    // Makes a route answer with the fault (NONE: well again); with a page, only that page of a
    // list answers so and the others well.
    void SetFault(const std::string& route, ServerFault fault, int page = 0);
    // The size a LARGE answer exceeds.
    void SetLargeBytes(std::size_t bytes);
    // Lets the stalled answers go, now and from now on.
    void Release();

    std::vector<SeenRequest> Seen();
    // Requests of that method whose path ends with the text.
    std::vector<SeenRequest> Seen(const std::string& method, const std::string& pathEnd = "");

private:
    struct Route {
        std::string Body = "[]";
        // The body read as JSON once, for its pages (a discarded value when it is no JSON).
        std::shared_ptr<const nlohmann::json> Parsed =
            std::make_shared<nlohmann::json>(nlohmann::json::array());
        ServerFault Fault = ServerFault::NONE;
        int FaultPage = 0;  // 0: every page
        int Status = 0;
    };
    // Answers a list's page as WordPress does; false when the body is no list (it then goes
    // out as it is).
    static bool ServePage(const httplib::Request& req, httplib::Response& res, const Route& route);
    void Serve(const httplib::Request& req, httplib::Response& res, const std::string& route);
    void MarkCodeUsed(const std::string& id);
    void WaitForRelease();

    httplib::Server server;
    std::thread thread;
    int port = 0;
    std::mutex mutex;
    std::condition_variable releasedChanged;
    bool released = false;
    std::size_t largeBytes = 4 * 1024 * 1024;
    std::map<std::string, Route> routes;
    std::vector<SeenRequest> seen;
};

// One event code record as the server lists it.
nlohmann::json Code(int id, const std::string& code, const std::string& used,
                    const std::string& destination);
// One allow-listed device.
nlohmann::json AllowedDevice(int id, const std::string& identifier);

}  // namespace testing_support
