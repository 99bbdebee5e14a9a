/*
 * Exercises the game's event-server client over real local HTTP: three list downloads, the player
 * POST and the PUT that marks a code used. The fixture joins an in-process server, which can be
 * told to fail per route, to an Authorization whose transport has tight limits. A test sets a
 * route's answer, runs a request as an engine task, then compares the stored text, the shared
 * status, the log and the requests the server saw. One table of the three collections drives the
 * GET tests, and the parameterised suites cross collections or writes with the faults.
 * Keep-the-last-answer tests store a good answer before they set the fault.
 */
#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/SettingsStore.h"
#include "game/app/states/RegisterState.h"
#include "game/server/Authorization.h"
#include "game/server/ServerRecords.h"
#include "game/server/WebConnection.h"
#include "support/FakeEventServer.h"
#include "support/LocalPort.h"
#include "tests/game/server/ServerWorld.h"

namespace game {
namespace {

// One MiB. The transport refuses a longer body, and the server's large answer is made twice this
// size, so the LARGE fault passes the cap.
constexpr std::size_t BODY_LIMIT = 1024 * 1024;
// Tied to BASIC below: changing the user name or the password means working out that header value
// again, or the signature checks fail.
const std::string USER = "jogador";
const std::string SECRET = "abcd efgh ijkl mnop qrst uvwx";
// Base64 of "jogador:abcd efgh ijkl mnop qrst uvwx", worked out by hand.
const std::string BASIC = "Basic am9nYWRvcjphYmNkIGVmZ2ggaWprbCBtbm9wIHFyc3QgdXZ3eA==";
// Part of the path the server records, so expected paths are written as this prefix plus the
// route, such as "/clientesravok".
const std::string API = "/wp-json/wp/v2";

const std::string DESTINATIONS =
    R"([{"id":101,"title":{"rendered":"Shopping Centro S\u00e3o Paulo"},"destinos_ravok_latitude":-23.5505}])";
// The id is a JSON number here, but the parsed record holds it as text: 201 is read back as "201".
const std::string CODES =
    R"([{"id":201,"password_ravok_password":"heroi-0001","password_ravok_used_password":"","password_ravok_passwords_shopping":"101"}])";
const std::string DEVICES = R"([{"id":301,"alloweddevices_ravok_id":"TEST-DEVICE-0001"}])";

using Seen = testing_support::SeenRequest;

using testing_support::RefusedPort;

// How the test server answers one route: well, or with one of the faults of a real network.
enum class Fault {
    NONE,
    NOT_FOUND,
    SERVER_ERROR,
    REFUSED,
    NETWORK_CUT,
    RESET,
    STALL,
    NOT_JSON,
    TRUNCATED,
    // Well-formed JSON of the wrong kind, which a check for mere syntax would let through.
    OBJECT_FOR_ARRAY,
    LARGE,
    RATE_LIMITED
};

// These words become part of the parameterised test names, so they must be unique and made of
// letters, digits or underscores, as GoogleTest requires.
const char* FaultName(Fault fault) {
    switch (fault) {
        case Fault::NONE:
            return "None";
        case Fault::NOT_FOUND:
            return "NotFound";
        case Fault::SERVER_ERROR:
            return "ServerError";
        case Fault::REFUSED:
            return "Refused";
        case Fault::NETWORK_CUT:
            return "NetworkCut";
        case Fault::RESET:
            return "ResetInBody";
        case Fault::STALL:
            return "Stalled";
        case Fault::NOT_JSON:
            return "NotJson";
        case Fault::TRUNCATED:
            return "TruncatedJson";
        case Fault::OBJECT_FOR_ARRAY:
            return "ObjectForArray";
        case Fault::LARGE:
            return "Large";
        case Fault::RATE_LIMITED:
            return "RateLimited";
    }
    // Reached just for a value outside the enumeration. The switch has no default, so a compiler
    // that checks enum switches can point out a new fault without a name.
    return "?";
}

// The tests' event server and an Authorization configured for it. The transport has short
// limits so stalls and large bodies end quickly.
class FakeServerWorld : public ServerWorld {
protected:
    // Static because the constructor calls it to build the base class's argument, before this
    // object's own members exist.
    static engine::WebTransportSettings Limits(std::chrono::seconds stall) {
        engine::WebTransportSettings settings;
        settings.ConnectTimeout = std::chrono::milliseconds(2000);
        settings.StallTime = stall;
        settings.MaxBodyBytes = BODY_LIMIT;
        return settings;
    }

    // One second of stall is enough for tests that wait for the limit to strike. A test that must
    // hold a request open while others run passes a longer time.
    explicit FakeServerWorld(std::chrono::seconds stall = std::chrono::seconds(1))
        : ServerWorld(Limits(stall)) {
        server.SetLargeBytes(2 * BODY_LIMIT);
        // The configuration is looked up when a request is made, so a later Install also reaches
        // the Authorization added here. The REFUSED fault and the tests without a password rely on
        // that.
        ServerConfig::Install(ServerConfig{server.BaseUrl(), USER, SECRET});
        // Starts the registration as waiting, so a test can tell a successful POST, which turns it
        // to "Ok", from a failed one, which leaves it alone.
        engine::Settings().SetString(RegisterState::ALREADY_MADE_REGISTER, "Wait");
        auth = &AddAuthorization();
        SetAnswer("destinos", Fault::NONE, DESTINATIONS);
        SetAnswer("passwords", Fault::NONE, CODES);
        SetAnswer("devices", Fault::NONE, DEVICES);
        SetAnswer("clientes", Fault::NONE, R"({"id":901,"status":"private"})");
        SetAnswer("put", Fault::NONE, R"({"id":57,"password_ravok_used_password":"on"})");
    }

    static std::string BaseUrl(int port) {
        return "http://127.0.0.1:" + std::to_string(port) + API;
    }

    // Makes the route answer with the fault (or well, with body). REFUSED and NETWORK_CUT act
    // on the whole client: the configured server is gone, or the device is offline.
    void SetAnswer(const std::string& key, Fault fault, std::string body = "") {
        // Nothing puts the good address back afterwards, nor the network below: a later call with
        // another fault leaves the client cut off. A test that goes through several faults must
        // therefore take these two last.
        if (fault == Fault::REFUSED)
            ServerConfig::Install(ServerConfig{BaseUrl(RefusedPort()), USER, SECRET});
        if (fault == Fault::NETWORK_CUT) network->SetReachable(false);
        // Leaving the body out keeps the route's earlier one, so a fault can be set without
        // repeating the answer.
        if (!body.empty()) server.SetBody(key, std::move(body));
        server.SetFault(key, ServerFaultOf(fault));
    }
    static testing_support::ServerFault ServerFaultOf(Fault fault) {
        using testing_support::ServerFault;
        switch (fault) {
            case Fault::NOT_FOUND:
                return ServerFault::NOT_FOUND;
            case Fault::SERVER_ERROR:
                return ServerFault::SERVER_ERROR;
            case Fault::RESET:
                return ServerFault::RESET;
            case Fault::STALL:
                return ServerFault::STALL;
            case Fault::NOT_JSON:
                return ServerFault::NOT_JSON;
            case Fault::TRUNCATED:
                return ServerFault::TRUNCATED;
            case Fault::OBJECT_FOR_ARRAY:
                return ServerFault::OBJECT_FOR_ARRAY;
            case Fault::LARGE:
                return ServerFault::LARGE;
            case Fault::RATE_LIMITED:
                return ServerFault::RATE_LIMITED;
            // The first means a good answer. The other two are produced on the client's side by
            // SetAnswer, so the server's route itself stays healthy.
            case Fault::NONE:
            case Fault::REFUSED:
            case Fault::NETWORK_CUT:
                break;
        }
        return ServerFault::NONE;
    }

    // Handed out by value, so a test may cut the list down without touching the server's record.
    // Requests add up over the whole test.
    std::vector<Seen> SeenRequests() { return server.Seen(); }
    // Lets the answers held back by STALL go, so a test chooses the moment they arrive.
    void Release() { server.Release(); }
    std::string Url(const std::string& path) const { return server.BaseUrl() + path; }

    // Error lines that start with the text.
    std::vector<std::string> ErrorsStartingWith(const std::string& start) {
        // Matches at position 0 alone. A line starting "UPDATE PASSWORD Error downloading: " is
        // thus not counted when the plain "Error downloading: " is asked for, which keeps PUT
        // failures apart from the rest.
        std::vector<std::string> found;
        for (const std::string& line : Log.Errors())
            if (line.rfind(start, 0) == 0) found.push_back(line);
        return found;
    }

    testing_support::FakeEventServer server;
    // Not owned: the component belongs to its engine object, and the pointer must not be used once
    // a test has destroyed that object.
    Authorization* auth = nullptr;
};

// --- The three GETs -------------------------------------------------------------------------

struct Collection {
    const char* Name;
    // The key under which the test server files this collection's body, list and fault; it is not
    // part of the address.
    const char* Route;
    std::string Body;
    // What follows the base address in the first request, query included. Error lines are expected
    // to end with the two joined.
    std::string Path;
    // A function rather than a ready task, because the same row is requested more than once, for
    // example first well and then with a fault.
    std::function<engine::Task(Authorization&)> Request;
    // Pointer to the member that stores the answer, read as auth->*Holder. Comparing it with
    // DestinyJson also picks out the one collection that is fetched unsigned.
    std::string Authorization::*Holder;
};

// The table is built once and stays put for the whole run. GetFaultCase keeps pointers to its rows
// and one test compares row addresses, so returning a copy would break both.
const std::vector<Collection>& Collections() {
    static const std::vector<Collection> all = {
        {"Destinations", "destinos", DESTINATIONS,
         "/destinosravok?type[]=page&type[]=post&per_page=100",
         [](Authorization& a) { return a.RequestDestinies(); }, &Authorization::DestinyJson},
        {"EventCodes", "passwords", CODES, "/passwordsravok",
         [](Authorization& a) { return a.RequestPasswords(); }, &Authorization::PasswordsJson},
        {"AllowedDevices", "devices", DEVICES, "/alloweddevicesravok",
         [](Authorization& a) { return a.RequestAllowedDevices(); },
         &Authorization::AllowedDevicesJson},
    };
    return all;
}

using AuthorizationClient = FakeServerWorld;

TEST_F(AuthorizationClient, FirstFrameSaysItIsRequestingAndHoldersStartEmpty) {
    EXPECT_EQ(auth->DestinyJson, "");
    EXPECT_EQ(auth->PasswordsJson, "");
    EXPECT_EQ(auth->AllowedDevicesJson, "");
    // DOING is also the starting value, so it does not prove that a request is under way.
    EXPECT_EQ(auth->PasswordRequestStatus, RequestStatus::DOING);
    EXPECT_FALSE(Log.Contains("Requesting REST API..."));
    StepFrames(3);
    // Three frames give one line, so the message belongs to the start and not to each update.
    // Starting also sends nothing by itself.
    EXPECT_EQ(Log.Count("Requesting REST API..."), 1u);
    EXPECT_TRUE(SeenRequests().empty());
}

TEST_F(AuthorizationClient, SecondInstanceRemovesItselfAndANewOneStartsEmpty) {
    // Gives the first instance something to hold; without it, the empty fields of the third would
    // not show that answers stay with their instance.
    ASSERT_TRUE(Run(*auth, auth->RequestPasswords()));
    AddAuthorization();
    // The newcomer finds a living Instance and takes itself away, which has happened once a frame
    // has been stepped.
    StepFrames(1);
    EXPECT_EQ(Authorization::Instance.Get(), auth);
    EXPECT_EQ(Engine().FindObjectsOfType<Authorization>().size(), 1u);

    engine::Destroy(auth->Owner());
    // The old object has to be gone before the next one is added, or that one would remove itself
    // as the second did.
    StepFrames(1);
    Authorization& third = AddAuthorization();
    EXPECT_EQ(Authorization::Instance.Get(), &third);
    EXPECT_EQ(third.PasswordsJson, "");
    EXPECT_EQ(third.PasswordRequestStatus, RequestStatus::DOING);
}

// The destinations go unsigned; the codes and the devices, which the server keeps from
// anonymous readers, carry the game's account.
TEST_F(AuthorizationClient, GetsStoreTheWrappedAnswerWithAJsonContentTypeSignedOnlyForLists) {
    for (const Collection& c : Collections()) {
        SCOPED_TRACE(c.Name);
        // Makes the counts below concern this collection alone.
        Log.Clear();
        ASSERT_TRUE(Run(*auth, c.Request(*auth)));
        // The wrapper is put around the body byte for byte, space included: [] would be stored as
        // { "info":[]}. A parse and re-print would change the text and fail here.
        EXPECT_EQ(auth->*c.Holder, "{ \"info\":" + c.Body + "}");
        EXPECT_TRUE(Log.Errors().empty());
        EXPECT_EQ(Log.Count("Download info success."), 1u);
        EXPECT_TRUE(Log.Contains("Info: " + c.Body));
        EXPECT_TRUE(Log.Contains(auth->*c.Holder));

        Seen last = SeenRequests().back();
        EXPECT_EQ(last.Method, "GET");
        EXPECT_EQ(last.Header("Content-Type"), "application/json");
        // "<absent>" is what the recorded request reports for a header that was not sent, which
        // differs from one sent with no value.
        EXPECT_EQ(last.Header("Authorization"),
                  c.Holder == &Authorization::DestinyJson ? "<absent>" : BASIC);
    }
    Seen destinations = SeenRequests()[0];
    // The key occurs twice in the query, so the whole range is read; find would give one of the
    // two values.
    auto types = destinations.Params.equal_range("type[]");
    std::vector<std::string> typeValues;
    for (auto it = types.first; it != types.second; ++it) typeValues.push_back(it->second);
    EXPECT_EQ(typeValues, (std::vector<std::string>{"page", "post"}));
    EXPECT_EQ(destinations.Params.find("per_page")->second, "100");

    EXPECT_EQ(ParseDestinyCollection(auth->DestinyJson).Info.at(0).Title.Rendered,
              "Shopping Centro São Paulo");
    EXPECT_EQ(ParsePasswordsCollection(auth->PasswordsJson).Info.at(0).Id, "201");
    EXPECT_EQ(
        ParseAllowedDevicesCollection(auth->AllowedDevicesJson).Info.at(0).AlloweddevicesRavokId,
        "TEST-DEVICE-0001");
}

// An empty list is a good answer, not a failure: it replaces the holder's text and logs no error.
TEST_F(AuthorizationClient, EmptyArrayIsStoredWrappedAndReadsAsNoDestinations) {
    SetAnswer("destinos", Fault::NONE, "[]");
    ASSERT_TRUE(Run(*auth, auth->RequestDestinies()));
    EXPECT_EQ(auth->DestinyJson, "{ \"info\":[]}");
    EXPECT_TRUE(ParseDestinyCollection(auth->DestinyJson).Info.empty());
    EXPECT_TRUE(Log.Errors().empty());
}

// The ids of a stored answer's records, in order.
std::vector<int> IdsOf(const std::string& wrapped) {
    std::vector<int> ids;
    // Held in a named variable because the loop walks a part of it; looping over a member of a
    // temporary parse result could leave the loop reading a destroyed object.
    const nlohmann::json answer = nlohmann::json::parse(wrapped);
    for (const nlohmann::json& record : answer["info"]) ids.push_back(record["id"].get<int>());
    return ids;
}

// A collection of 250 records comes in three pages of 100: every one is read, in order, as one
// answer; the first page's address is the collection's own, the later ones add the page.
TEST_F(AuthorizationClient, EveryPageOfACollectionIsReadAsOneAnswer) {
    nlohmann::json list = nlohmann::json::array();
    std::vector<int> all;
    for (int id = 1; id <= 250; ++id) {
        list.push_back({{"id", id}});
        all.push_back(id);
    }
    for (const Collection& c : Collections()) {
        SCOPED_TRACE(c.Name);
        server.SetList(c.Route, list);
        // The server's record keeps growing through the loop, so the earlier requests are counted
        // here and cut off below, leaving this collection's three.
        const size_t before = SeenRequests().size();
        ASSERT_TRUE(Run(*auth, c.Request(*auth)));
        EXPECT_TRUE(Log.Errors().empty()) << testing::PrintToString(Log.Errors());
        EXPECT_EQ(IdsOf(auth->*c.Holder), all);

        std::vector<Seen> gets = SeenRequests();
        gets.erase(gets.begin(), gets.begin() + static_cast<long>(before));
        ASSERT_EQ(gets.size(), 3u);
        std::vector<std::string> pages;
        for (const Seen& get : gets) {
            auto page = get.Params.find("page");
            // A dash stands for a request without a page parameter, so the expected sequence is
            // "-", "2", "3" for pages of 100, 100 and 50 records.
            pages.push_back(page == get.Params.end() ? "-" : page->second);
            EXPECT_EQ(get.Header("Authorization"),
                      c.Holder == &Authorization::DestinyJson ? "<absent>" : BASIC);
        }
        EXPECT_EQ(pages, (std::vector<std::string>{"-", "2", "3"}));
        // The later pages must keep the collection's own query and add the page to it; losing
        // per_page would change where the pages divide.
        if (c.Holder == &Authorization::DestinyJson) {
            EXPECT_EQ(gets[2].Params.find("per_page")->second, "100");
        }
    }
    // The codes are also kept as parsed records beside the stored text, and they too must cover
    // the three pages, with the numeric id 250 read as "250".
    EXPECT_EQ(auth->PasswordRecords.Info.size(), 250u);
    EXPECT_EQ(auth->PasswordRecords.Info.back().Id, "250");
}

// One page that fails, a count of pages beyond reason, or pages that add up to more than one
// answer may hold: the collection fails as one failed request does, and keeps its last answer.
TEST_F(AuthorizationClient, ACollectionFailsWholeOnAPageThatFails) {
    using testing_support::ServerFault;
    nlohmann::json small = nlohmann::json::array();
    nlohmann::json heavy = nlohmann::json::array();
    // A hundred records of 9,000 characters come to about 900,000 bytes, under the cap of
    // 1,048,576. Two pages make about 1.8 million and still pass; the last 50 records bring the
    // sum to about 2.25 million, so the failure is expected on page 3.
    const std::string filler(9000, 'x');
    for (int id = 1; id <= 250; ++id) {
        small.push_back({{"id", id}});
        // 100 of these make a page within the transport's cap; three pages are more than one
        // collection may be.
        heavy.push_back({{"id", id}, {"password_ravok_password", filler}});
    }
    struct Case {
        const char* Name;
        nlohmann::json List;
        ServerFault Failure;
        // The page the fault strikes; 0 is given where the failure is not tied to one page.
        int Page;
        std::string Error;
        // The address whose answer made the collection fail. An excessive page count is already
        // known from the first answer, so that case expects the address without a page.
        std::string Url;
    };
    const std::string codes = server.BaseUrl() + "/passwordsravok";
    const Case cases[] = {
        {"SecondPageAnswers500", small, ServerFault::SERVER_ERROR, 2, "HTTP 500",
         codes + "?page=2"},
        {"LastPageIsNotJson", small, ServerFault::NOT_JSON, 3, "", codes + "?page=3"},
        {"AMillionPages", small, ServerFault::ENDLESS_PAGES, 0,
         "the server lists 1000000 pages, more than 100", codes},
        {"PagesTooLargeTogether", heavy, ServerFault::NONE, 0, "larger than", codes + "?page=3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A fresh good answer for each case. Its single id, 7, cannot be mistaken for the long
        // lists, and the fault left by the case before must be cleared or this request would fail
        // as well.
        server.SetList("passwords", nlohmann::json::array({{{"id", 7}}}));
        server.SetFault("passwords", ServerFault::NONE);
        ASSERT_TRUE(Run(*auth, auth->RequestPasswords()));
        const std::string good = auth->PasswordsJson;

        server.SetList("passwords", c.List);
        server.SetFault("passwords", c.Failure, c.Page);
        Log.Clear();
        ASSERT_TRUE(Run(*auth, auth->RequestPasswords()));
        EXPECT_EQ(auth->PasswordsJson, good);
        EXPECT_EQ(auth->PasswordRequestStatus, RequestStatus::ERROR);
        std::vector<std::string> errors = ErrorsStartingWith("Error downloading: ");
        // One line for the whole collection, however many of its pages had already arrived.
        ASSERT_EQ(errors.size(), 1u) << testing::PrintToString(Log.All());
        EXPECT_THAT(errors[0], testing::HasSubstr(c.Error));
        // Checking the end of the line makes the page number count: the bare address does not
        // match a line that ends in "?page=2".
        EXPECT_TRUE(errors[0].ends_with(" URL: " + c.Url)) << errors[0];
    }
}

// The catalogue awaits RequestDestinies inside its own task; the GET itself belongs to the
// Authorization, so when that goes away mid-request the waiter never resumes.
class Caller : public engine::Behaviour {
public:
    // Waits from another object's task, as a user of the client would. Resumed turns true once the
    // awaited request has come back, so it tells a finished wait from an abandoned one.
    engine::Task AwaitDestinies() {
        co_await Authorization::Instance->RequestDestinies();
        Resumed = true;
    }
    engine::Task AwaitPasswords() {
        co_await Authorization::Instance->RequestPasswords();
        Resumed = true;
    }
    bool Resumed = false;
};

TEST_F(AuthorizationClient, CallerAwaitingDestinationsResumesAfterTheAnswerIsStored) {
    Caller& caller = Engine().CreateObject("Catalogue").AddComponent<Caller>();
    caller.StartTask(caller.AwaitDestinies());
    ASSERT_TRUE(StepUntil([&] { return caller.Resumed; }));
    // The answer must already be in place when the waiting task goes on, since a caller reads the
    // holder right after its await.
    EXPECT_EQ(auth->DestinyJson, WrapAnswer(DESTINATIONS));
}

TEST_F(AuthorizationClient, RequestsOfADestroyedAuthorizationAreAbandoned) {
    SetAnswer("destinos", Fault::STALL, DESTINATIONS);
    SetAnswer("passwords", Fault::STALL, CODES);
    Caller& catalogue = Engine().CreateObject("Catalogue").AddComponent<Caller>();
    Caller& verifier = Engine().CreateObject("Verifier").AddComponent<Caller>();
    catalogue.StartTask(catalogue.AwaitDestinies());
    verifier.StartTask(verifier.AwaitPasswords());
    // Both requests must have reached the server before the client is destroyed; otherwise the
    // test would cover requests that had not been sent yet.
    ASSERT_TRUE(StepUntil([&] { return SeenRequests().size() == 2; }));

    engine::Destroy(auth->Owner());
    StepFrames(2);
    // The answers are let go after the client has died, so whatever still handles them runs
    // without it.
    Release();
    // The codes request ran in the verifier's task: it ends without touching the dead client.
    ASSERT_TRUE(StepUntil([&] { return verifier.Resumed; }));
    // Gives the catalogue's task time to resume wrongly; checking at once could pass merely
    // because too little time had gone by.
    StepSeconds(1);
    EXPECT_FALSE(catalogue.Resumed);
    EXPECT_FALSE(Authorization::Instance.IsAlive());
}

// A request of any kind sets the status back to DOING; only an event-codes answer moves it on.
class AuthorizationPatient : public FakeServerWorld {
protected:
    // The held codes request has to outlast two other complete requests. With the usual one-second
    // limit it could end by itself and set ERROR before the test looks.
    AuthorizationPatient() : FakeServerWorld(std::chrono::seconds(20)) {}
};

TEST_F(AuthorizationPatient, PasswordStatusIsSharedByEveryRequest) {
    ASSERT_TRUE(Run(*auth, auth->RequestPasswords()));
    EXPECT_EQ(auth->PasswordRequestStatus, RequestStatus::SUCCESS);

    SetAnswer("passwords", Fault::STALL, CODES);
    engine::TaskHandle codes = auth->StartTask(auth->RequestPasswords());
    EXPECT_EQ(auth->PasswordRequestStatus, RequestStatus::DOING);
    ASSERT_TRUE(Run(*auth, auth->RequestDestinies()));
    ASSERT_TRUE(Run(*auth, auth->RequestAllowedDevices()));
    // The two other answers have arrived while the codes are still held back. Had either of them
    // moved the status on, a caller would take the codes as ready.
    EXPECT_EQ(auth->PasswordRequestStatus, RequestStatus::DOING);
    EXPECT_FALSE(codes.Done());

    Release();
    ASSERT_TRUE(StepUntil([&] { return codes.Done(); }));
    EXPECT_EQ(auth->PasswordRequestStatus, RequestStatus::SUCCESS);
}

struct GetFaultCase {
    // Points into the table from Collections(), which lives as long as the program.
    const Collection* Kind;
    Fault Failure;
};
// GoogleTest finds this by argument type when it prints a parameter; without it a failing case
// would be shown as raw bytes.
void PrintTo(const GetFaultCase& c, std::ostream* os) {
    *os << c.Kind->Name << " " << FaultName(c.Failure);
}

class GetFaults : public FakeServerWorld, public ::testing::WithParamInterface<GetFaultCase> {};

// A failed GET keeps the last good answer, reports one error line in the game's words and, for
// event codes, sets the status to ERROR. A 200 answer that is not a JSON array of records
// counts as failed, so a captive portal's page never replaces the last good answer.
TEST_P(GetFaults, KeepTheLastGoodAnswer) {
    const Collection& c = *GetParam().Kind;
    ASSERT_TRUE(Run(*auth, c.Request(*auth)));
    const std::string good = auth->*c.Holder;
    // Makes sure there is a good answer to lose, so the later comparison cannot pass on two empty
    // texts.
    ASSERT_EQ(good, WrapAnswer(c.Body));

    SetAnswer(c.Route, GetParam().Failure, c.Body);
    // Read after the fault is set, because REFUSED installs another base address and the error
    // line must name the one really tried.
    std::string url = ServerConfig::Installed()->BaseUrl + c.Path;
    Log.Clear();
    // Nothing releases the held answer here, so a stalled request ends through the transport's
    // time limit and needs the runner made for that wait.
    ASSERT_TRUE(GetParam().Failure == Fault::STALL ? RunThroughStalls(*auth, c.Request(*auth))
                                                   : Run(*auth, c.Request(*auth)));
    StepFrames(2);

    EXPECT_EQ(auth->*c.Holder, good);
    // Route is a plain character pointer, so it is turned into a string to compare the text and
    // not the address. A failed codes GET ends in ERROR; the other two leave the DOING they set.
    EXPECT_EQ(auth->PasswordRequestStatus,
              std::string(c.Route) == "passwords" ? RequestStatus::ERROR : RequestStatus::DOING);
    std::vector<std::string> errors = ErrorsStartingWith("Error downloading: ");
    ASSERT_EQ(errors.size(), 1u) << testing::PrintToString(Log.All());
    EXPECT_TRUE(errors[0].ends_with(" URL: " + url)) << errors[0];
    EXPECT_FALSE(Log.Contains("Download info success."));
    for (const Collection& other : Collections())
        if (&other != &c) {
            // The rest were not requested in this test, so anything in them would mean an answer
            // was filed under the wrong collection.
            EXPECT_EQ(auth->*other.Holder, "") << other.Name;
        }
}

// Three collections by ten faults make 30 cases. Rate limiting is tried with the writes instead.
std::vector<GetFaultCase> GetFaultCases() {
    std::vector<GetFaultCase> cases;
    for (const Collection& c : Collections())
        for (Fault f : {Fault::NOT_FOUND, Fault::SERVER_ERROR, Fault::REFUSED, Fault::NETWORK_CUT,
                        Fault::RESET, Fault::STALL, Fault::NOT_JSON, Fault::TRUNCATED,
                        Fault::OBJECT_FOR_ARRAY, Fault::LARGE})
            cases.push_back({&c, f});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Faults, GetFaults, ::testing::ValuesIn(GetFaultCases()),
                         [](const ::testing::TestParamInfo<GetFaultCase>& info) {
                             // Joins the two names, giving for example "EventCodesStalled". The
                             // pairs differ, so the names do too, as GoogleTest demands.
                             return std::string(info.param.Kind->Name) +
                                    FaultName(info.param.Failure);
                         });

TEST_F(AuthorizationClient, CodeRecordOfTheWrongShapeIsRefusedWhole) {
    ASSERT_TRUE(Run(*auth, auth->RequestPasswords()));
    SetAnswer(
        "passwords", Fault::NONE,
        R"([{"id":202,"password_ravok_password":"heroi-0002"},{"id":203,"password_ravok_password":3}])");
    // Record 202 is well formed, but 203 has a number where text belongs. The good one is not kept
    // on its own: the stored answer is still the earlier one with 201.
    ASSERT_TRUE(Run(*auth, auth->RequestPasswords()));
    EXPECT_EQ(auth->PasswordsJson, WrapAnswer(CODES));
    EXPECT_EQ(auth->PasswordRequestStatus, RequestStatus::ERROR);
    // Entries are counted from zero, so "entry 1" is the second record; the line also names the
    // offending field.
    EXPECT_EQ(ErrorsStartingWith("Error downloading: entry 1: \"password_ravok_password\"").size(),
              1u)
        << testing::PrintToString(Log.Errors());
}

// --- The player POST ------------------------------------------------------------------------

TEST_F(AuthorizationClient, PlayerPostIsSignedFormAndMarksTheRegistrationOk) {
    ASSERT_TRUE(Run(
        *auth, auth->SendInformationClientes("Zoë Conceição | Shopping Centro", "zoe@example.com",
                                             "+55 (11) 98765-4321", "101", "DEVICE-1")));
    ASSERT_EQ(SeenRequests().size(), 1u);
    Seen post = SeenRequests()[0];
    EXPECT_EQ(post.Method, "POST");
    EXPECT_EQ(post.Path, API + "/clientesravok");
    EXPECT_EQ(post.Header("Authorization"), BASIC);
    EXPECT_EQ(post.Header("Content-Type"), "application/x-www-form-urlencoded");
    // Compared as one text, so field order and encoding are both fixed. A space becomes +, a real
    // plus sign becomes %2B so that it is not read as a space, and the two UTF-8 bytes of ë become
    // %C3%AB.
    EXPECT_EQ(
        post.Body,
        "clientes_ravok_name=Zo%C3%AB+Concei%C3%A7%C3%A3o+%7C+Shopping+Centro"
        "&clientes_ravok_email=zoe%40example.com&clientes_ravok_phone=%2B55+%2811%29+98765-4321"
        "&clientes_ravok_shopping=101&clientes_ravok_uniqueID=DEVICE-1");
    EXPECT_EQ(engine::Settings().GetString(RegisterState::ALREADY_MADE_REGISTER), "Ok");
    EXPECT_TRUE(Log.Contains("Result: \n{\"id\":901,\"status\":\"private\"}"));
}

TEST_F(AuthorizationClient, EmptyPlayerTextsAreSentAsEmptyValues) {
    ASSERT_TRUE(Run(*auth, auth->SendInformationClientes("Ana", "", "", "", "")));
    // An empty text still sends its key, so the server sees the same five fields whatever the
    // player left out.
    EXPECT_EQ(SeenRequests().at(0).Body,
              "clientes_ravok_name=Ana&clientes_ravok_email=&clientes_ravok_phone="
              "&clientes_ravok_shopping=&clientes_ravok_uniqueID=");
}

// --- The code mark PUT ----------------------------------------------------------------------

TEST_F(AuthorizationClient, CodeMarkPutsTheUsedFlagToTheRecord) {
    ASSERT_TRUE(Run(*auth, auth->UpdatePasswordInformation("57")));
    ASSERT_EQ(SeenRequests().size(), 1u);
    Seen put = SeenRequests()[0];
    EXPECT_EQ(put.Method, "PUT");
    EXPECT_EQ(put.Path, API + "/passwordsravok/57");
    EXPECT_EQ(put.Body, R"({"password_ravok_used_password":"on"})");
    EXPECT_EQ(put.Header("Content-Type"), "application/json");
    EXPECT_EQ(put.Header("Authorization"), BASIC);
    // The body sent is logged as well as the answer, under different openings; tests elsewhere
    // wait for the "UPDATE Result" line.
    EXPECT_TRUE(Log.Contains("Password: {\"password_ravok_used_password\":\"on\"}"));
    EXPECT_TRUE(
        Log.Contains("UPDATE Result: \n{\"id\":57,\"password_ravok_used_password\":\"on\"}"));
    EXPECT_TRUE(Log.Errors().empty());
}

// The id comes from the server's answer: only a record number may extend the path, so a
// crafted id cannot send the signed PUT elsewhere.
TEST_F(AuthorizationClient, CodeMarkRefusesAnIdThatIsNotARecordNumber) {
    // An empty id would address the collection itself. The sign and the trailing space show that
    // digits alone are wanted: "-57" and "57 " would get through a lenient number conversion.
    for (const char* id : {"", "57/../../users/1", "57?force=true", "-57", "57 "}) {
        Log.Clear();
        ASSERT_TRUE(Run(*auth, auth->UpdatePasswordInformation(id)));
        // The refusal is reported like a failed PUT and the task still finishes, so a caller
        // waiting on it is not left hanging.
        EXPECT_EQ(ErrorsStartingWith("UPDATE PASSWORD Error downloading: ").size(), 1u) << id;
    }
    EXPECT_TRUE(SeenRequests().empty());
}

struct WriteFaultCase {
    const char* Name;
    // True sends the player POST, false the code PUT; route, address and error prefix below follow
    // from it.
    bool Post;
    Fault Failure;
};
void PrintTo(const WriteFaultCase& c, std::ostream* os) {
    *os << c.Name << " " << FaultName(c.Failure);
}

class WriteFaults : public FakeServerWorld, public ::testing::WithParamInterface<WriteFaultCase> {};

// A failed write changes nothing but the error log; a failed POST leaves the registration
// waiting on the device. A write the server turns away for coming too often (429 with
// Retry-After) is one such failure.
TEST_P(WriteFaults, ChangeNothingButTheErrorLog) {
    const WriteFaultCase& c = GetParam();
    SetAnswer(c.Post ? "clientes" : "put", c.Failure, "{}");
    // Taken after the fault is set, for the same reason as with the GETs: REFUSED changes the base
    // address.
    std::string url =
        ServerConfig::Installed()->BaseUrl + (c.Post ? "/clientesravok" : "/passwordsravok/57");
    engine::Task write = c.Post ? auth->SendInformationClientes("Ana", "a@b.c", "1", "101", "D")
                                : auth->UpdatePasswordInformation("57");
    ASSERT_TRUE(c.Failure == Fault::STALL ? RunThroughStalls(*auth, std::move(write))
                                          : Run(*auth, std::move(write)));
    StepFrames(2);
    std::vector<std::string> errors =
        ErrorsStartingWith(c.Post ? "Error downloading: " : "UPDATE PASSWORD Error downloading: ");
    ASSERT_EQ(errors.size(), 1u) << testing::PrintToString(Log.All());
    // Writes end their error line with ". URL = " where the downloads use " URL: "; the two forms
    // are separate and both are checked exactly.
    EXPECT_TRUE(errors[0].ends_with(". URL = " + url)) << errors[0];
    EXPECT_EQ(engine::Settings().GetString(RegisterState::ALREADY_MADE_REGISTER), "Wait");
    // This text is also contained in "UPDATE Result: \n", so one check covers the success line of
    // both writes.
    EXPECT_FALSE(Log.Contains("Result: \n"));
    // The status speaks for the codes download; a failed write leaves it at its starting value
    // instead of setting ERROR.
    EXPECT_EQ(auth->PasswordRequestStatus, RequestStatus::DOING);
}

// Two writes by eight faults make 16 cases. The faults in the form of a list answer are left out,
// and rate limiting is added.
std::vector<WriteFaultCase> WriteFaultCases() {
    std::vector<WriteFaultCase> cases;
    for (bool post : {true, false})
        for (Fault f : {Fault::NOT_FOUND, Fault::SERVER_ERROR, Fault::REFUSED, Fault::NETWORK_CUT,
                        Fault::RESET, Fault::STALL, Fault::LARGE, Fault::RATE_LIMITED})
            cases.push_back({post ? "Post" : "Put", post, f});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Faults, WriteFaults, ::testing::ValuesIn(WriteFaultCases()),
                         [](const ::testing::TestParamInfo<WriteFaultCase>& info) {
                             return std::string(info.param.Name) + FaultName(info.param.Failure);
                         });

TEST_F(AuthorizationClient, WithoutAPasswordWritesAreNotSentButGetsWork) {
    ServerConfig::Install(ServerConfig{server.BaseUrl(), USER, ""});
    ASSERT_TRUE(Run(*auth, auth->SendInformationClientes("Ana", "", "", "101", "D")));
    ASSERT_TRUE(Run(*auth, auth->UpdatePasswordInformation("57")));
    // The writes are turned down on the device, before anything is sent, and each reports it under
    // its own prefix.
    EXPECT_TRUE(SeenRequests().empty());
    EXPECT_EQ(ErrorsStartingWith("Error downloading: no user name or application password").size(),
              1u);
    EXPECT_EQ(ErrorsStartingWith("UPDATE PASSWORD Error downloading: no user name").size(), 1u);
    EXPECT_EQ(engine::Settings().GetString(RegisterState::ALREADY_MADE_REGISTER), "Wait");

    ASSERT_TRUE(Run(*auth, auth->RequestPasswords()));
    EXPECT_EQ(auth->PasswordsJson, WrapAnswer(CODES));
    // Missing credentials do not stop the download: it goes out without the header, and a good
    // answer is stored as usual.
    EXPECT_EQ(SeenRequests().back().Header("Authorization"), "<absent>");
}

TEST_F(AuthorizationClient, WithoutAConfigurationEveryRequestFailsQuietly) {
    engine::Services::Remove<ServerConfig>();
    ASSERT_TRUE(Run(*auth, auth->RequestPasswords()));
    ASSERT_TRUE(Run(*auth, auth->SendInformationClientes("Ana", "", "", "101", "D")));
    // Set by the codes request; the POST that failed after it has not put the status back to
    // DOING.
    EXPECT_EQ(auth->PasswordRequestStatus, RequestStatus::ERROR);
    // Two lines because the GET and the POST share this prefix, one from each.
    EXPECT_EQ(ErrorsStartingWith("Error downloading: no event server is configured").size(), 2u);
    EXPECT_TRUE(SeenRequests().empty());
}

// The application password and the header made from it appear in no log line and in nothing
// the transport reports to its observers (the headless trace), whatever happens.
TEST_F(AuthorizationClient, PasswordAndAuthorizationHeaderAreNeverLoggedOrTraced) {
    std::vector<std::string> traced;
    // The callback writes to a local vector by reference, so it has to be removed before the test
    // returns.
    int observer = transport->OnComplete([&](const engine::WebRequest& r) {
        traced.push_back(r.Method() + " " + r.Url() + " " + std::to_string(r.ResponseCode()) + " " +
                         r.Error() + " " + r.Text());
    });
    // Returns nothing, as the fatal assertions inside need. When one fails it ends this round, not
    // the whole test.
    auto everything = [&] {
        ASSERT_TRUE(Run(*auth, auth->SendInformationClientes("Ana", "", "", "101", "D")));
        ASSERT_TRUE(Run(*auth, auth->UpdatePasswordInformation("57")));
        ASSERT_TRUE(Run(*auth, auth->RequestPasswords()));
    };
    everything();
    // REFUSED comes last because it replaces the server's address for good; put earlier, it would
    // keep the other faults from being reached.
    for (Fault f : {Fault::SERVER_ERROR, Fault::RESET, Fault::REFUSED}) {
        SetAnswer("clientes", f);
        SetAnswer("put", f);
        everything();
    }
    transport->RemoveOnComplete(observer);
    // Four rounds of three requests make twelve. The lower bound shows the observer really
    // reported some, so the search below does not pass on an empty list.
    ASSERT_GE(traced.size(), 6u);
    std::vector<std::string> texts = Log.All();
    texts.insert(texts.end(), traced.begin(), traced.end());
    for (const std::string& text : texts) {
        EXPECT_EQ(text.find(SECRET), std::string::npos) << text;
        // Skips the six characters of "Basic " to look for the encoded credentials alone, in case
        // they were written without the scheme; the next check looks for the scheme by itself.
        EXPECT_EQ(text.find(BASIC.substr(6)), std::string::npos) << text;
        EXPECT_EQ(text.find("Basic "), std::string::npos) << text;
    }
}

// --- Reachability ---------------------------------------------------------------------------

TEST_F(AuthorizationClient, WebConnectionFollowsTheDeviceReachability) {
    EXPECT_TRUE(WebConnection::HasInternetConnection());
    EXPECT_EQ(Log.Count("Success. You have internet connection!"), 1u);
    network->SetReachability(engine::NetworkReachability::REACHABLE_VIA_CARRIER);
    EXPECT_TRUE(WebConnection::HasInternetConnection());
    network->SetReachable(false);
    EXPECT_FALSE(WebConnection::HasInternetConnection());
    // Still two after the third check: each successful check logs the line once and the failed one
    // adds none. A carrier connection counts as much as a local network.
    EXPECT_EQ(Log.Count("Success. You have internet connection!"), 2u);
}

}  // namespace
}  // namespace game
