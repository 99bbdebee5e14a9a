#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Services.h"
#include "engine/core/Time.h"
#include "engine/net/Network.h"
#include "engine/net/WebLimits.h"
#include "engine/net/WebRequest.h"
#include "engine/net/WebTransport.h"
#include "engine/render/Texture.h"
#include "engine/storage/Folders.h"
#include "support/LocalPort.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"
#include "support/TransportClock.h"
#include "tests/engine/net/WaitDone.h"
#include "tests/engine/render/HostilePictures.h"

namespace engine {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

constexpr std::size_t BODY_LIMIT = 1024 * 1024;
const std::string AUTHORIZATION = "Basic b3BlcmF0b3I6YWJjZCBlZmdoIGlqa2wgbW5vcCBxcnN0IHV2d3g=";

// What the test server saw of one request.
struct Seen {
    std::string method;
    std::string body;
    httplib::Headers headers;
    httplib::Params params;
    std::string Header(const std::string& name) const {
        auto it = headers.find(name);
        return it == headers.end() ? std::string("<absent>") : it->second;
    }
};

// A cpp-httplib server on 127.0.0.1 with an ephemeral port, answering the way a sound or a
// broken event server would, plus a transport with short limits so faults end quickly.
class WebRequests : public ::testing::Test {
protected:
    void SetUp() override {
        server.Get("/echo", [this](const httplib::Request& req, httplib::Response& res) {
            Record("/echo", req);
            res.set_header("X-WP-TotalPages", "3");
            res.set_content("hello", "text/plain");
        });
        server.Post("/form", [this](const httplib::Request& req, httplib::Response& res) {
            Record("/form", req);
            res.set_content("stored", "application/json");
        });
        server.Put("/put", [this](const httplib::Request& req, httplib::Response& res) {
            Record("/put", req);
            res.set_content("{\"ok\":true}", "application/json");
        });
        server.Get("/status/404", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("{\"code\":\"rest_no_route\"}", "application/json");
        });
        server.Post("/status/500", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("boom", "text/plain");
        });
        server.Get("/redirect", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("X-Moved-By", "redirect");
            res.set_redirect("/echo");
        });
        server.Get("/reset", [](const httplib::Request&, httplib::Response& res) {
            // Promises 1000 bytes, sends 100 and drops the connection.
            res.set_content_provider(1000, "text/plain",
                                     [](std::size_t, std::size_t, httplib::DataSink& sink) {
                                         sink.write(std::string(100, 'r').data(), 100);
                                         return false;
                                     });
        });
        server.Get("/stall", [this](const httplib::Request& req, httplib::Response& res) {
            Record("/stall", req);
            WaitForRelease();
            res.set_content("late", "text/plain");
        });
        server.Get("/stall-body", [this](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("text/plain",
                                             [this](std::size_t offset, httplib::DataSink& sink) {
                                                 if (offset == 0)
                                                     return sink.write("first part", 10);
                                                 WaitForRelease();
                                                 sink.done();
                                                 return true;
                                             });
        });
        server.Get("/large", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(2 * BODY_LIMIT, 'x'), "application/octet-stream");
        });
        server.Get("/large-chunked", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("application/octet-stream",
                                             [](std::size_t offset, httplib::DataSink& sink) {
                                                 if (offset >= 2 * BODY_LIMIT) {
                                                     sink.done();
                                                     return true;
                                                 }
                                                 std::string chunk(64 * 1024, 'x');
                                                 return sink.write(chunk.data(), chunk.size());
                                             });
        });
        server.Get("/trickle", [this](const httplib::Request& req, httplib::Response& res) {
            Record("/trickle", req);
            // Four bytes a quarter second: never a stall, never the end.
            res.set_chunked_content_provider(
                "text/plain", [](std::size_t offset, httplib::DataSink& sink) {
                    if (offset > 400) return false;
                    std::this_thread::sleep_for(std::chrono::milliseconds(250));
                    return sink.write("drip", 4);
                });
        });
        server.Get("/picture.png", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(picture.begin(), picture.end()), "image/png");
        });
        server.Get("/photo.jpg", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(photo.begin(), photo.end()), "image/jpeg");
        });
        server.Get("/huge.png", [](const httplib::Request&, httplib::Response& res) {
            std::vector<uint8_t> png = testing_support::ClaimedPng(32768, 32768);
            res.set_content(std::string(png.begin(), png.end()), "image/png");
        });
        // Redirects: to this server, to another port of this machine, and of a write.
        server.Get("/redirect-away", [this](const httplib::Request&, httplib::Response& res) {
            res.set_redirect(other.Url("/echo"));
        });
        server.Get("/redirect-loop", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("/redirect-loop");
        });
        server.Post("/form-moved", [this](const httplib::Request&, httplib::Response& res) {
            res.set_redirect(Url("/form"), 307);
        });
        server.Post("/form-moved-away", [this](const httplib::Request&, httplib::Response& res) {
            res.set_redirect(other.Url("/form"), 307);
        });
        server.Put("/put-moved", [this](const httplib::Request&, httplib::Response& res) {
            res.set_redirect(Url("/put"), 308);
        });
        picture = Texture("picture", 5, 3).EncodeToPNG();
        // A photo of four megapixels, whose decoding takes a while (its file is small).
        Texture gradient("photo", 2048, 2048);
        for (size_t i = 0; i < gradient.Pixels().size(); ++i)
            gradient.Pixels()[i] = static_cast<uint8_t>(i % 4 == 3 ? 255 : (i / 4) % 2048 / 8);
        photo = gradient.EncodeToJPG(90);
        port = server.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port, 0);
        serverThread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

        Services::Set(std::make_unique<Folders>(temp / "data"));
        network = &Services::Set(
            std::make_unique<Network>(NetworkReachability::REACHABLE_VIA_LOCAL_AREA));
        InstallTransport(4);
    }

    void TearDown() override {
        Services::Clear();
        {
            std::lock_guard lock(mutex);
            released = true;
        }
        releasedChanged.notify_all();
        server.stop();
        serverThread.join();
    }

    void InstallTransport(int workers,
                          std::chrono::milliseconds deadline = WebLimits::REQUEST_DEADLINE) {
        WebTransportSettings settings;
        settings.Deadline = deadline;
        settings.ConnectTimeout = std::chrono::milliseconds(2000);
        settings.StallTime = std::chrono::seconds(1);
        settings.MaxBodyBytes = BODY_LIMIT;
        settings.Workers = workers;
        settings.Clock = clock.Function();
        transport = &Services::Set(std::make_unique<WebTransport>(settings));
    }
    // Waits for the request while the transport's clock moves on by a stall at a time.
    bool WaitDoneThroughStalls(const WebRequest& request) {
        for (int i = 0; i < 1000 && !request.IsDone(); ++i) {
            clock.Advance(transport->Config().StallTime, *transport);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return request.IsDone();
    }

    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }

    // A port on 127.0.0.1 that nothing listens on.
    static std::string RefusedUrl() {
        return "http://127.0.0.1:" + std::to_string(testing_support::RefusedPort()) + "/nothing";
    }

    void Record(const std::string& path, const httplib::Request& req) {
        std::lock_guard lock(mutex);
        seen[path] = Seen{req.method, req.body, req.headers, req.params};
        seenChanged.notify_all();
    }
    std::optional<Seen> SeenAt(const std::string& path) {
        std::lock_guard lock(mutex);
        auto it = seen.find(path);
        return it == seen.end() ? std::nullopt : std::optional<Seen>(it->second);
    }
    bool WaitUntilSeen(const std::string& path) {
        std::unique_lock lock(mutex);
        return seenChanged.wait_for(lock, std::chrono::seconds(10),
                                    [&] { return seen.count(path) > 0; });
    }
    void WaitForRelease() {
        std::unique_lock lock(mutex);
        releasedChanged.wait_for(lock, std::chrono::seconds(10), [this] { return released; });
    }

    // Another server on this machine, on a port of its own: another origin.
    struct OtherServer {
        OtherServer() {
            server.Get("/echo", [this](const httplib::Request&, httplib::Response& res) {
                ++hits;
                res.set_content("elsewhere", "text/plain");
            });
            server.Post("/form", [this](const httplib::Request&, httplib::Response& res) {
                ++hits;
                res.set_content("stored elsewhere", "text/plain");
            });
            port = server.bind_to_any_port("127.0.0.1");
            thread = std::thread([this] { server.listen_after_bind(); });
            while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ~OtherServer() {
            server.stop();
            thread.join();
        }
        std::string Url(const std::string& path) const {
            return "http://127.0.0.1:" + std::to_string(port) + path;
        }
        httplib::Server server;
        std::thread thread;
        int port = 0;
        std::atomic<int> hits{0};
    };

    testing_support::TempFolder temp;
    OtherServer other;
    std::vector<uint8_t> picture;
    std::vector<uint8_t> photo;
    httplib::Server server;
    std::thread serverThread;
    int port = 0;
    Network* network = nullptr;
    testing_support::TransportClock clock;
    WebTransport* transport = nullptr;

    std::mutex mutex;
    std::condition_variable seenChanged;
    std::condition_variable releasedChanged;
    std::map<std::string, Seen> seen;
    bool released = false;
};

TEST_F(WebRequests, GetCarriesItsHeadersAndReadsTheBody) {
    auto request = WebRequest::Get(Url("/echo"));
    request->SetRequestHeader("Content-Type", "application/json");
    request->SetRequestHeader("X-Event", "first");
    request->SetRequestHeader("x-event", "replaced");
    EXPECT_FALSE(request->IsDone());
    request->Send();
    ASSERT_TRUE(testing::WaitDone(*request));

    EXPECT_EQ(request->ResponseCode(), 200);
    EXPECT_FALSE(request->IsNetworkError());
    EXPECT_FALSE(request->IsHttpError());
    EXPECT_EQ(request->Error(), "");
    EXPECT_EQ(request->Text(), "hello");
    EXPECT_EQ(request->Method(), "GET");
    EXPECT_EQ(request->Url(), Url("/echo"));
    EXPECT_EQ(request->ResponseHeader("x-wp-totalpages"), "3");
    EXPECT_EQ(request->ResponseHeader("Content-Type"), "text/plain");
    EXPECT_EQ(request->ResponseHeader("X-Absent"), "");

    Seen got = *SeenAt("/echo");
    EXPECT_EQ(got.method, "GET");
    EXPECT_EQ(got.Header("Content-Type"), "application/json");
    EXPECT_EQ(got.Header("X-Event"), "replaced");
    EXPECT_EQ(got.headers.count("X-Event"), 1u) << "httplib matches header names in any case";
    EXPECT_EQ(got.Header("Authorization"), "<absent>");
}

TEST_F(WebRequests, PostSendsTheFormEncodedInTheOrderGiven) {
    struct Case {
        std::vector<std::pair<std::string, std::string>> fields;
        std::string body;
    } cases[] = {
        {{{"clientes_ravok_name", "Ana Lúcia | Shopping Sé"},
          {"clientes_ravok_email", "ana+ravok@example.com"},
          {"clientes_ravok_phone", "(11) 99999-0000"},
          {"clientes_ravok_shopping", "57"},
          {"clientes_ravok_uniqueID", ""}},
         "clientes_ravok_name=Ana+L%C3%BAcia+%7C+Shopping+S%C3%A9"
         "&clientes_ravok_email=ana%2Bravok%40example.com"
         "&clientes_ravok_phone=%2811%29+99999-0000"
         "&clientes_ravok_shopping=57&clientes_ravok_uniqueID="},
        {{{"z", "last?"}, {"a", "first"}}, "z=last%3F&a=first"},
        {{{"a&b=c", "1+1=2 50% ~*-._/"}}, "a%26b%3Dc=1%2B1%3D2+50%25+%7E*-._%2F"},
    };
    for (const Case& c : cases) {
        WebForm form;
        for (const auto& [name, value] : c.fields) form.AddField(name, value);
        auto request = WebRequest::Post(Url("/form"), form);
        request->SetRequestHeader("Authorization", AUTHORIZATION);
        request->Send();
        ASSERT_TRUE(testing::WaitDone(*request));
        EXPECT_EQ(request->Text(), "stored");

        Seen got = *SeenAt("/form");
        EXPECT_EQ(got.method, "POST");
        EXPECT_EQ(got.body, c.body);
        EXPECT_EQ(got.Header("Content-Type"), "application/x-www-form-urlencoded");
        EXPECT_EQ(got.Header("Authorization"), AUTHORIZATION);
        for (const auto& [name, value] : c.fields) {
            auto it = got.params.find(name);
            ASSERT_NE(it, got.params.end()) << name;
            EXPECT_EQ(it->second, value) << "the server decodes what was sent";
        }
    }
}

TEST_F(WebRequests, PutSendsTheRawBodyWithItsHeaders) {
    const std::string body = "{\"password_ravok_used_password\":\"on\"}";
    auto request = WebRequest::Put(Url("/put"), body);
    request->SetRequestHeader("Content-Type", "application/json");
    request->SetRequestHeader("Authorization", AUTHORIZATION);
    request->Send();
    ASSERT_TRUE(testing::WaitDone(*request));
    EXPECT_EQ(request->ResponseCode(), 200);
    EXPECT_EQ(request->Method(), "PUT");

    Seen got = *SeenAt("/put");
    EXPECT_EQ(got.method, "PUT");
    EXPECT_EQ(got.body, body);
    EXPECT_EQ(got.Header("Content-Type"), "application/json");
    EXPECT_EQ(got.Header("Authorization"), AUTHORIZATION);
}

TEST_F(WebRequests, CompleteAnswersKeepTheirStatusAndBody) {
    struct Case {
        std::shared_ptr<WebRequest> request;
        long code;
        bool httpError;
        std::string body;
        std::string error;
    } cases[] = {
        {WebRequest::Get(Url("/status/404")), 404, true, "{\"code\":\"rest_no_route\"}",
         "HTTP 404"},
        {WebRequest::Post(Url("/status/500"), WebForm()), 500, true, "boom", "HTTP 500"},
        {WebRequest::Get(Url("/redirect")), 200, false, "hello", ""},
    };
    for (Case& c : cases) c.request->Send();
    for (const Case& c : cases) {
        const WebRequest& request = *c.request;
        ASSERT_TRUE(testing::WaitDone(request)) << request.Url();
        EXPECT_EQ(request.ResponseCode(), c.code) << request.Url();
        EXPECT_FALSE(request.IsNetworkError()) << request.Url() << ": " << request.Error();
        EXPECT_EQ(request.IsHttpError(), c.httpError) << request.Url();
        EXPECT_EQ(request.Text(), c.body) << request.Url();
        EXPECT_EQ(request.Error(), c.error) << request.Url();
    }
}

TEST_F(WebRequests, BrokenTransfersAreNetworkErrorsWithNoBody) {
    // The stalls last: the transport's clock moves on for them once the others are done.
    struct Case {
        std::string url;
        std::string errorPart;
    } cases[] = {
        {RefusedUrl(), "127.0.0.1"},
        {Url("/reset"), ""},
        {Url("/large"), "larger than 1048576 bytes"},
        {Url("/large-chunked"), "larger than 1048576 bytes"},
        {"ftp://127.0.0.1/file", "unsupported"},
        {Url("/stall"), "too slow: no byte sent or received for 1 s"},
        {Url("/stall-body"), "too slow: no byte sent or received for 1 s"},
    };
    testing_support::LogCapture log;
    std::vector<std::shared_ptr<WebRequest>> requests;
    for (const Case& c : cases) {
        auto request = WebRequest::Get(c.url);
        request->SetRequestHeader("Authorization", AUTHORIZATION);
        request->Send();
        requests.push_back(request);
    }
    for (std::size_t i = 0; i < requests.size(); ++i) {
        const WebRequest& request = *requests[i];
        ASSERT_TRUE(cases[i].errorPart.starts_with("too slow") ? WaitDoneThroughStalls(request)
                                                               : testing::WaitDone(request))
            << request.Url();
        EXPECT_TRUE(request.IsNetworkError()) << request.Url();
        EXPECT_FALSE(request.IsHttpError()) << request.Url();
        EXPECT_EQ(request.Text(), "") << request.Url() << ": a partial body is never handed on";
        EXPECT_FALSE(request.Error().empty()) << request.Url();
        EXPECT_THAT(request.Error(), HasSubstr(cases[i].errorPart)) << request.Url();
        EXPECT_THAT(request.Error(), Not(HasSubstr("b3BlcmF0b3I"))) << request.Url();
    }
    for (const std::string& line : log.All()) EXPECT_THAT(line, Not(HasSubstr("b3BlcmF0b3I")));
}

TEST_F(WebRequests, ACutNetworkFailsNewRequestsAtOnce) {
    network->SetReachable(false);
    EXPECT_EQ(network->Reachability(), NetworkReachability::NOT_REACHABLE);
    auto request = WebRequest::Get(Url("/echo"));
    request->Send();
    EXPECT_TRUE(request->IsDone()) << "no wait for a network that is not there";
    EXPECT_TRUE(request->IsNetworkError());
    EXPECT_EQ(request->Error(), "network not reachable");
    EXPECT_FALSE(SeenAt("/echo"));

    network->SetReachable(true);
    EXPECT_EQ(network->Reachability(), NetworkReachability::REACHABLE_VIA_LOCAL_AREA);
    auto again = WebRequest::Get(Url("/echo"));
    again->Send();
    ASSERT_TRUE(testing::WaitDone(*again));
    EXPECT_EQ(again->Text(), "hello");
}

TEST_F(WebRequests, CuttingTheNetworkAbortsRequestsInFlightAndQueued) {
    Services::Remove<WebTransport>();
    InstallTransport(1);
    auto running = WebRequest::Get(Url("/stall"));
    auto queued = WebRequest::Get(Url("/echo"));
    running->Send();
    queued->Send();
    ASSERT_TRUE(WaitUntilSeen("/stall"));

    network->SetReachable(false);
    ASSERT_TRUE(testing::WaitDone(*running));
    EXPECT_TRUE(queued->IsDone()) << "queued requests fail during the cut itself";
    for (const auto& request : {running, queued}) {
        EXPECT_TRUE(request->IsNetworkError());
        EXPECT_EQ(request->Error(), "network not reachable");
    }
}

TEST(NetworkReachability, RestoringTheNetworkBringsBackItsKind) {
    Network network(NetworkReachability::REACHABLE_VIA_CARRIER);
    EXPECT_TRUE(network.IsReachable());
    network.SetReachable(false);
    EXPECT_FALSE(network.IsReachable());
    network.SetReachable(true);
    EXPECT_EQ(network.Reachability(), NetworkReachability::REACHABLE_VIA_CARRIER);

    Network offline(NetworkReachability::NOT_REACHABLE);
    offline.SetReachable(true);
    EXPECT_EQ(offline.Reachability(), NetworkReachability::REACHABLE_VIA_LOCAL_AREA);
}

TEST_F(WebRequests, StoppingTheTransportEndsEveryRequestAndTheyOutliveIt) {
    Services::Remove<WebTransport>();
    InstallTransport(1);
    auto running = WebRequest::Get(Url("/stall"));
    auto queued = WebRequest::Get(Url("/echo"));
    running->Send();
    queued->Send();
    // Dropped by its sender while in flight: the transport keeps it alive until done.
    WebRequest::Get(Url("/stall-body"))->Send();
    ASSERT_TRUE(WaitUntilSeen("/stall"));

    Services::Remove<WebTransport>();
    for (const auto& request : {running, queued}) {
        EXPECT_TRUE(request->IsDone());
        EXPECT_TRUE(request->IsNetworkError());
        EXPECT_THAT(request->Error(), HasSubstr("stopped"));
    }
}

TEST_F(WebRequests, ObserversHearOfFinishedRequestsOnTheMainThread) {
    std::vector<std::string> heard;
    const auto mainThread = std::this_thread::get_id();
    transport->OnComplete([&](const WebRequest& request) {
        EXPECT_EQ(std::this_thread::get_id(), mainThread);
        heard.push_back(request.Method() + " " + request.Url() + " " +
                        std::to_string(request.ResponseCode()) + " " + request.Error());
    });
    auto found = WebRequest::Get(Url("/echo"));
    auto missing = WebRequest::Get(Url("/status/404"));
    found->Send();
    ASSERT_TRUE(testing::WaitDone(*found));
    missing->Send();
    ASSERT_TRUE(testing::WaitDone(*missing));
    EXPECT_TRUE(heard.empty()) << "observers are told in Update, not on the worker";

    transport->Update();
    EXPECT_THAT(heard, ::testing::ElementsAre("GET " + Url("/echo") + " 200 ",
                                              "GET " + Url("/status/404") + " 404 HTTP 404"));
    transport->Update();
    EXPECT_EQ(heard.size(), 2u);
}

// Sends one request in its first Update and waits there until a worker has finished it, as a
// fast worker would have done by the time the frame polls the transport.
class SendsAndWaits : public Behaviour {
public:
    std::string Url;
    uint64_t SentIn = 0;
    void Update() override {
        if (SentIn) return;
        SentIn = Time::FrameCount();
        auto request = WebRequest::Get(Url);
        request->Send();
        EXPECT_TRUE(testing::WaitDone(*request));
    }
};

TEST_F(WebRequests, ObserversHearOfARequestInTheFrameAfterTheOneThatSentIt) {
    Engine running;
    int index = running.Scenes().Add("Frames", [this](Scene& scene) {
        scene.CreateObject("Sender").AddComponent<SendsAndWaits>().Url = Url("/echo");
    });
    std::vector<uint64_t> heardIn;
    transport->OnComplete([&](const WebRequest&) { heardIn.push_back(Time::FrameCount()); });
    running.Start(index);
    auto* sender = running.FindObjectOfType<SendsAndWaits>();
    ASSERT_TRUE(sender);
    for (int frame = 0; frame < 4; ++frame) running.Step(0.02);
    ASSERT_NE(sender->SentIn, 0u);
    EXPECT_THAT(heardIn, ::testing::ElementsAre(sender->SentIn + 1));
}

TEST_F(WebRequests, IdleMeansEverySentRequestIsDoneAndWaitsToBeReported) {
    std::vector<std::string> heard;
    transport->OnComplete([&](const WebRequest& request) { heard.push_back(request.Url()); });
    EXPECT_TRUE(transport->IsIdle());
    auto stalled = WebRequest::Get(Url("/stall"));
    stalled->Send();
    ASSERT_TRUE(WaitUntilSeen("/stall"));
    EXPECT_FALSE(transport->IsIdle()) << "a request in a worker's hands";
    {
        std::lock_guard lock(mutex);
        released = true;
    }
    releasedChanged.notify_all();
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!transport->IsIdle() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(transport->IsIdle());
    EXPECT_TRUE(stalled->IsDone());
    transport->Update();
    EXPECT_THAT(heard, ::testing::ElementsAre(Url("/stall")));
}

TEST_F(WebRequests, MisuseIsRefusedWithAnErrorLine) {
    testing_support::LogCapture log;

    auto twice = WebRequest::Get(Url("/echo"));
    twice->Send();
    twice->Send();
    ASSERT_TRUE(testing::WaitDone(*twice));
    twice->SetRequestHeader("X-Late", "1");
    twice->SaveJpegCopy(temp / "late.jpg", 75);

    auto injected = WebRequest::Get(Url("/echo"));
    injected->SetRequestHeader("X-Name", "ok\r\nX-Injected: yes");
    injected->SetRequestHeader("Bad\nName", "v");
    injected->SaveJpegCopy(temp / "not-a-picture.jpg", 75);
    injected->Send();
    ASSERT_TRUE(testing::WaitDone(*injected));
    Seen got = *SeenAt("/echo");
    EXPECT_EQ(got.Header("X-Name"), "<absent>");
    EXPECT_EQ(got.Header("X-Injected"), "<absent>");

    Services::Remove<WebTransport>();
    auto untransported = WebRequest::Get(Url("/echo"));
    untransported->Send();
    EXPECT_TRUE(untransported->IsDone());
    EXPECT_TRUE(untransported->IsNetworkError());

    EXPECT_EQ(log.Errors().size(), 7u);
    for (const std::string& line : log.Errors()) EXPECT_THAT(line, Not(HasSubstr("X-Injected")));
}

TEST_F(WebRequests, RedirectsAreFollowedOnlyByGetsOnTheSameServer) {
    struct Case {
        std::shared_ptr<WebRequest> Request;
        long Code;
        bool Failed;
        std::string Body;
        std::string ErrorPart;
    } cases[] = {
        {WebRequest::Get(Url("/redirect")), 200, false, "hello", ""},
        {WebRequest::Get(Url("/redirect-away")), 302, true, "", "another server"},
        {WebRequest::Get(Url("/redirect-loop")), 302, true, "", "more than 10 redirects"},
        {WebRequest::Post(Url("/form-moved"), WebForm()), 307, true, "", "not sent again"},
        {WebRequest::Post(Url("/form-moved-away"), WebForm()), 307, true, "", "not sent again"},
        {WebRequest::Put(Url("/put-moved"), "{}"), 308, true, "", "not sent again"},
    };
    for (Case& c : cases) {
        c.Request->SetRequestHeader("Authorization", AUTHORIZATION);
        c.Request->Send();
    }
    for (const Case& c : cases) {
        const WebRequest& request = *c.Request;
        ASSERT_TRUE(testing::WaitDone(request)) << request.Url();
        EXPECT_EQ(request.ResponseCode(), c.Code) << request.Url();
        EXPECT_EQ(request.IsNetworkError(), c.Failed) << request.Url();
        EXPECT_EQ(request.Text(), c.Body) << request.Url();
        EXPECT_THAT(request.Error(), HasSubstr(c.ErrorPart)) << request.Url();
    }
    EXPECT_EQ(other.hits, 0) << "nothing reached the other server";
    EXPECT_FALSE(SeenAt("/form")) << "the moved registration was not sent again";
    EXPECT_FALSE(SeenAt("/put"));
    EXPECT_EQ(cases[0].Request->ResponseHeader("X-Moved-By"), "")
        << "only the final answer's headers are kept";
    EXPECT_EQ(cases[0].Request->ResponseHeader("X-WP-TotalPages"), "3");
}

TEST_F(WebRequests, ARequestEndsAtItsDeadlineWhateverTheServerDoes) {
    Services::Remove<WebTransport>();
    InstallTransport(1, std::chrono::milliseconds(800));
    auto trickled = WebRequest::Get(Url("/trickle"));
    auto queued = WebRequest::Get(Url("/trickle"));
    trickled->Send();
    queued->Send();
    ASSERT_TRUE(WaitUntilSeen("/trickle"));
    // One worker: the second waits in the queue, and that time counts towards its deadline.
    clock.Advance(std::chrono::milliseconds(800), *transport);
    ASSERT_TRUE(testing::WaitDone(*trickled));
    ASSERT_TRUE(testing::WaitDone(*queued));
    for (const auto& request : {trickled, queued}) {
        EXPECT_TRUE(request->IsNetworkError());
        EXPECT_EQ(request->Text(), "");
        EXPECT_EQ(request->Error(), "no complete answer within 800 ms");
    }
}

// A request whose time counts from an earlier one (the pages of one answer) ends at the
// earlier one's deadline; another sent with it goes on to its own.
TEST_F(WebRequests, ARequestCanShareTheDeadlineOfAnEarlierOne) {
    Services::Remove<WebTransport>();
    InstallTransport(2, std::chrono::milliseconds(800));
    auto first = WebRequest::Get(Url("/echo"));
    first->Send();
    ASSERT_TRUE(testing::WaitDone(*first));
    clock.Advance(std::chrono::milliseconds(600), *transport);
    auto page = WebRequest::Get(Url("/trickle"));
    page->CountTimeFrom(*first);
    auto own = WebRequest::Get(Url("/trickle"));
    page->Send();
    own->Send();
    ASSERT_TRUE(WaitUntilSeen("/trickle"));
    clock.Advance(std::chrono::milliseconds(200), *transport);
    ASSERT_TRUE(testing::WaitDone(*page));
    EXPECT_EQ(page->Error(), "no complete answer within 800 ms");
    EXPECT_FALSE(own->IsDone()) << "its own deadline is 600 ms away";
    clock.Advance(std::chrono::milliseconds(600), *transport);
    ASSERT_TRUE(testing::WaitDone(*own));
    EXPECT_EQ(own->Error(), "no complete answer within 800 ms");
}

TEST_F(WebRequests, ABodyCapOfTheRequestEndsLongerAnswers) {
    auto capped = WebRequest::Get(Url("/large"));
    capped->SetMaxBodyBytes(1000);
    auto fits = WebRequest::Get(Url("/echo"));
    fits->SetMaxBodyBytes(64);
    capped->Send();
    fits->Send();
    ASSERT_TRUE(testing::WaitDone(*capped));
    ASSERT_TRUE(testing::WaitDone(*fits));
    EXPECT_TRUE(capped->IsNetworkError());
    EXPECT_EQ(capped->Error(), "the answer is larger than 1000 bytes");
    EXPECT_EQ(fits->Text(), "hello");
}

TEST_F(WebRequests, PictureRequestsHandOnTheDecodedPictureOrFail) {
    auto good = WebRequest::GetTexture(Url("/picture.png"));
    auto huge = WebRequest::GetTexture(Url("/huge.png"));
    auto text = WebRequest::GetTexture(Url("/echo"));
    auto plain = WebRequest::Get(Url("/picture.png"));
    for (const auto& request : {good, huge, text, plain}) request->Send();
    for (const auto& request : {good, huge, text, plain})
        ASSERT_TRUE(testing::WaitDone(*request)) << request->Url();

    ASSERT_TRUE(good->Picture()) << good->Error();
    EXPECT_EQ(good->Picture()->Width(), 5);
    EXPECT_EQ(good->Picture()->Height(), 3);
    EXPECT_FALSE(good->IsNetworkError());
    EXPECT_FALSE(plain->Picture()) << "only picture requests decode";
    EXPECT_EQ(plain->Bytes().size(), picture.size());
    for (const auto& request : {huge, text}) {
        EXPECT_FALSE(request->Picture()) << request->Url();
        EXPECT_TRUE(request->IsNetworkError()) << request->Url();
        EXPECT_EQ(request->ResponseCode(), 200) << request->Url();
    }
    EXPECT_THAT(huge->Error(), HasSubstr("too large: 32768x32768"));
    EXPECT_THAT(text->Error(), HasSubstr("not a PNG or JPEG"));
}

TEST_F(WebRequests, APicturesJpegCopyIsWrittenByTheWorkerWithThePicture) {
    ASSERT_TRUE(std::filesystem::create_directories(temp / "copies"));
    struct Case {
        std::string path;
        bool copied;
    };
    const std::vector<Case> cases = {
        {"/picture.png", true}, {"/huge.png", false}, {"/echo", false}};
    std::vector<std::shared_ptr<WebRequest>> requests;
    for (const Case& c : cases) {
        auto request = WebRequest::GetTexture(Url(c.path));
        request->SaveJpegCopy(temp / "copies" / (c.path.substr(1) + ".jpg"), 75);
        request->Send();
        requests.push_back(request);
    }
    for (size_t i = 0; i < cases.size(); ++i) {
        // Nothing but the worker ran: the copy is there as soon as the request is done.
        ASSERT_TRUE(testing::WaitDone(*requests[i])) << cases[i].path;
        const std::filesystem::path file = temp / "copies" / (cases[i].path.substr(1) + ".jpg");
        EXPECT_EQ(requests[i]->JpegCopySaved(), cases[i].copied) << cases[i].path;
        EXPECT_EQ(std::filesystem::exists(file), cases[i].copied) << cases[i].path;
        if (!cases[i].copied) continue;
        std::shared_ptr<Texture> copy = Texture::LoadFile(file);
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->Width(), 5);
        EXPECT_EQ(copy->Height(), 3);
        EXPECT_EQ(requests[i]->Picture()->Width(), 5) << "the picture is handed on as well";
        // Its pixels can go while it is not drawn, and come back from the copy.
        // Its copy has no transparency to give back: it keeps its own pixels.
        EXPECT_FALSE(requests[i]->Picture()->Release());
    }
}

// Pictures are decoded on a queue of their own: a request sent after three large pictures,
// on a transport of one worker, is answered while they are still being decoded. A picture read
// from a file, or kept as a JPEG copy, can give its pixels up and read them again, decoded to
// its fit as before.
TEST_F(WebRequests, PicturesAreDecodedApartFromTheRequests) {
    Services::Remove<WebTransport>();
    InstallTransport(1);
    std::vector<std::shared_ptr<WebRequest>> photos;
    for (int i = 0; i < 3; ++i) {
        photos.push_back(WebRequest::GetTexture(Url("/photo.jpg")));
        photos.back()->Send();
    }
    auto echo = WebRequest::Get(Url("/echo"));
    echo->Send();
    ASSERT_TRUE(testing::WaitDone(*echo));
    EXPECT_EQ(echo->Text(), "hello");
    EXPECT_FALSE(photos.back()->IsDone()) << "the request did not wait for the decodes";
    for (const auto& request : photos) {
        ASSERT_TRUE(testing::WaitDone(*request));
        ASSERT_TRUE(request->Picture()) << request->Error();
        EXPECT_EQ(request->Picture()->Width(), 2048);
    }

    std::filesystem::create_directories(temp / "copies");
    auto copied = WebRequest::GetTexture(Url("/photo.jpg"));
    copied->SaveJpegCopy(temp / "copies" / "photo.jpg", 75);
    copied->Send();
    ASSERT_TRUE(testing::WaitDone(*copied));
    const Texture& shown = *copied->Picture();
    EXPECT_TRUE(copied->Picture()->Release());
    EXPECT_FALSE(shown.Resident());
    EXPECT_EQ(shown.Pixels().size(), 2048u * 2048u * 4u) << "read again from the copy";

    std::filesystem::create_directories(temp / "data");
    const std::filesystem::path file = temp / "data" / "photo.jpg";
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(photo.data()),
               static_cast<std::streamsize>(photo.size()));
    auto local = WebRequest::GetTexture("file://" + file.string());
    local->FitPicture({700, 500, 1400, 1000});
    local->Send();
    ASSERT_TRUE(testing::WaitDone(*local));
    ASSERT_TRUE(local->Picture()) << local->Error();
    EXPECT_EQ(local->Picture()->Width(), 700);
    EXPECT_TRUE(local->Picture()->Release());
    EXPECT_EQ(std::as_const(*local->Picture()).Pixels().size(), 700u * 500u * 4u);
}

}  // namespace
}  // namespace engine
