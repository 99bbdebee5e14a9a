#include "support/FakeEventServer.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace testing_support {
namespace {

// As WordPress labels its answers (which also keeps the server from compressing them).
constexpr const char* JSON = "application/json; charset=UTF-8";

}  // namespace

std::string SeenRequest::Header(const std::string& name) const {
    auto it = Headers.find(name);
    return it == Headers.end() ? std::string("<absent>") : it->second;
}

FakeEventServer::FakeEventServer(const ExtraRoutes& extra) {
    auto route = [this](const std::string& name) {
        return [this, name](const httplib::Request& req, httplib::Response& res) {
            Serve(req, res, name);
        };
    };
    const std::string api = API;
    server.Get(api + "/destinosravok", route("destinos"));
    server.Get(api + "/passwordsravok", route("passwords"));
    server.Get(api + "/alloweddevicesravok", route("devices"));
    server.Post(api + "/clientesravok", route("clientes"));
    server.Put(api + R"(/passwordsravok/(.+))", route("put"));
    routes["clientes"].Body = R"({"id":901})";
    routes["put"].Body = R"({"password_ravok_used_password":"on"})";
    if (extra) extra(server);
    port = server.bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

FakeEventServer::~FakeEventServer() {
    Release();
    server.stop();
    thread.join();
}

std::string FakeEventServer::BaseUrl() const { return Url(API); }

std::string FakeEventServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port) + path;
}

void FakeEventServer::SetList(const std::string& route, nlohmann::json list) {
    SetBody(route, list.dump());
}

void FakeEventServer::SetBody(const std::string& route, std::string text) {
    auto parsed =
        std::make_shared<const nlohmann::json>(nlohmann::json::parse(text, nullptr, false));
    std::lock_guard lock(mutex);
    routes[route].Body = std::move(text);
    routes[route].Parsed = std::move(parsed);
}

nlohmann::json FakeEventServer::List(const std::string& route) {
    std::lock_guard lock(mutex);
    return nlohmann::json::parse(routes[route].Body);
}

void FakeEventServer::Fail(const std::string& route, int status) {
    std::lock_guard lock(mutex);
    routes[route].Status = status;
    routes[route].Fault = status ? ServerFault::STATUS : ServerFault::NONE;
}

void FakeEventServer::SetFault(const std::string& route, ServerFault fault, int page) {
    std::lock_guard lock(mutex);
    routes[route].Fault = fault;
    routes[route].FaultPage = page;
    // A new stall holds its answers until the next Release.
    if (fault == ServerFault::STALL) released = false;
}

void FakeEventServer::SetLargeBytes(std::size_t bytes) {
    std::lock_guard lock(mutex);
    largeBytes = bytes;
}

void FakeEventServer::Release() {
    {
        std::lock_guard lock(mutex);
        released = true;
    }
    releasedChanged.notify_all();
}

std::vector<SeenRequest> FakeEventServer::Seen() {
    std::lock_guard lock(mutex);
    return seen;
}

std::vector<SeenRequest> FakeEventServer::Seen(const std::string& method,
                                               const std::string& pathEnd) {
    std::vector<SeenRequest> found;
    for (SeenRequest& r : Seen())
        if (r.Method == method && r.Path.ends_with(pathEnd)) found.push_back(r);
    return found;
}

void FakeEventServer::Serve(const httplib::Request& req, httplib::Response& res,
                            const std::string& name) {
    Route route;
    std::size_t large;
    {
        std::lock_guard lock(mutex);
        seen.push_back({req.method, req.path, req.body, req.headers, req.params});
        route = routes[name];
        large = largeBytes;
    }
    const std::string page = req.has_param("page") ? req.get_param_value("page") : "1";
    if (route.FaultPage != 0 && page != std::to_string(route.FaultPage))
        route.Fault = ServerFault::NONE;
    switch (route.Fault) {
        case ServerFault::STATUS:
            res.status = route.Status;
            return;
        case ServerFault::NOT_FOUND:
            res.status = 404;
            res.set_content(R"({"code":"rest_no_route","data":{"status":404}})",
                            "application/json");
            return;
        case ServerFault::SERVER_ERROR:
            res.status = 500;
            res.set_content("<h1>Erro interno</h1>", "text/html");
            return;
        case ServerFault::RESET:
            res.set_content_provider(4000, "application/json",
                                     [](std::size_t, std::size_t, httplib::DataSink& sink) {
                                         sink.write("[{\"id\":1,", 9);
                                         return false;
                                     });
            return;
        case ServerFault::STALL:
            WaitForRelease();
            break;
        case ServerFault::TRICKLE:
            res.set_chunked_content_provider(
                "application/json", [](std::size_t offset, httplib::DataSink& sink) {
                    if (offset == 0) return sink.write("[{\"id\":", 7);
                    std::this_thread::sleep_for(std::chrono::milliseconds(250));
                    return sink.write("1111", 4);
                });
            return;
        case ServerFault::NOT_JSON:
            res.set_content("<html><body>Bem-vindo ao Wi-Fi do shopping</body></html>",
                            "text/html");
            return;
        case ServerFault::TRUNCATED:
            res.set_content(route.Body.substr(0, route.Body.size() / 2), JSON);
            return;
        case ServerFault::OBJECT_FOR_ARRAY:
            res.set_content(R"({"code":"rest_invalid","message":"x","data":{"status":200}})",
                            "application/json");
            return;
        case ServerFault::LARGE: {
            std::string body = "[";
            while (body.size() < large) body += R"({"id":1},)";
            body.back() = ']';
            res.set_content(body, JSON);
            return;
        }
        case ServerFault::RATE_LIMITED:
            res.status = 429;
            res.set_header("Retry-After", "60");
            res.set_content(
                R"({"code":"ravok_rate_limited","message":"Muitas tentativas.","data":{"status":429}})",
                JSON);
            return;
        case ServerFault::ENDLESS_PAGES:
            res.set_header("X-WP-TotalPages", "1000000");
            res.set_content(R"([{"id":)" + page + "}]", JSON);
            return;
        case ServerFault::NONE:
            break;
    }
    if (req.method == "GET" && ServePage(req, res, route)) return;
    if (name == "put") MarkCodeUsed(req.matches[1]);
    // WordPress answers a created record with 201.
    if (name == "clientes") res.status = 201;
    res.set_content(route.Body, JSON);
}

bool FakeEventServer::ServePage(const httplib::Request& req, httplib::Response& res,
                                const Route& route) {
    const nlohmann::json& list = *route.Parsed;
    if (!list.is_array()) return false;
    auto number = [&req](const char* param, int absent) {
        if (!req.has_param(param)) return absent;
        const std::string text = req.get_param_value(param);
        return text.find_first_not_of("0123456789") == std::string::npos && !text.empty() &&
                       text.size() < 6
                   ? std::stoi(text)
                   : -1;
    };
    const int perPage = number("per_page", 100);
    const int page = number("page", 1);
    if (perPage < 1 || perPage > 100 || page < 1) {
        res.status = 400;
        res.set_content(R"({"code":"rest_invalid_param","data":{"status":400}})", JSON);
        return true;
    }
    const int total = static_cast<int>(list.size());
    const int pages = (total + perPage - 1) / perPage;
    if (page > std::max(pages, 1)) {
        res.status = 400;
        res.set_content(R"({"code":"rest_post_invalid_page_number","data":{"status":400}})", JSON);
        return true;
    }
    res.set_header("X-WP-Total", std::to_string(total));
    res.set_header("X-WP-TotalPages", std::to_string(pages));
    // A list of one page goes out exactly as it was set.
    if (pages <= 1) {
        res.set_content(route.Body, JSON);
        return true;
    }
    nlohmann::json slice = nlohmann::json::array();
    for (int i = (page - 1) * perPage; i < std::min(total, page * perPage); ++i)
        slice.push_back(list[static_cast<std::size_t>(i)]);
    res.set_content(slice.dump(), JSON);
    return true;
}

void FakeEventServer::MarkCodeUsed(const std::string& id) {
    std::lock_guard lock(mutex);
    nlohmann::json codes = nlohmann::json::parse(routes["passwords"].Body, nullptr, false);
    if (!codes.is_array()) return;
    for (auto& code : codes)
        if (code.is_object() && code.value("id", nlohmann::json()).dump() == id)
            code["password_ravok_used_password"] = "on";
    routes["passwords"].Body = codes.dump();
    routes["passwords"].Parsed = std::make_shared<const nlohmann::json>(std::move(codes));
}

void FakeEventServer::WaitForRelease() {
    std::unique_lock lock(mutex);
    releasedChanged.wait_for(lock, std::chrono::seconds(10), [this] { return released; });
}

nlohmann::json Code(int id, const std::string& code, const std::string& used,
                    const std::string& destination) {
    return {{"id", id},
            {"password_ravok_password", code},
            {"password_ravok_used_password", used},
            {"password_ravok_passwords_shopping", destination},
            {"password_ravok_passwords_shopping_name", "Shopping " + destination}};
}

nlohmann::json AllowedDevice(int id, const std::string& identifier) {
    return {{"id", id}, {"alloweddevices_ravok_id", identifier}};
}

}  // namespace testing_support
