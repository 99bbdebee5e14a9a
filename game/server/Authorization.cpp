#include "game/server/Authorization.h"

#include <climits>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/net/WebLimits.h"
#include "engine/net/WebRequest.h"
#include "game/common/StoredKeys.h"
#include "game/server/ServerRecords.h"

namespace game {

namespace {

// Accepts "42" but not an empty id, "-1" or "4/2", so an accepted id cannot add a further path
// segment or a query to the URL.
bool IsRecordId(const std::string& id) {
    if (id.empty()) return false;
    for (char c : id)
        if (c < '0' || c > '9') return false;
    return true;
}

// Takes the getter as a member pointer so that one null test serves every address. Without a
// configuration the result is empty, which RequestInformation reports as an error before it sends
// anything.
std::string ConfiguredUrl(std::string (ServerConfig::*url)() const) {
    const ServerConfig* config = ServerConfig::Installed();
    return config ? (config->*url)() : std::string();
}

// WordPress's count of a collection's pages, sent with each of them.
constexpr const char* TOTAL_PAGES_HEADER = "X-WP-TotalPages";

// The address of one page of a collection: the first is the collection's own address, as it
// always was; later ones add WordPress's page number.
std::string PageUrl(const std::string& url, int page) {
    if (page == 1) return url;
    return url + (url.find('?') == std::string::npos ? "?" : "&") + "page=" + std::to_string(page);
}

// The page count a server gives; a server that gives none (or no number) has one page. A
// count too long to read is more than any collection the game takes.
int PageCount(const std::string& header) {
    if (header.empty() || header.find_first_not_of("0123456789") != std::string::npos) return 1;
    if (header.size() > 9) return INT_MAX;
    return std::stoi(header);
}

template <class Collection>
void AppendPage(std::optional<Collection> page, Collection& into) {
    if (!page) return;
    into.Info.insert(into.Info.end(), std::make_move_iterator(page->Info.begin()),
                     std::make_move_iterator(page->Info.end()));
}

}  // namespace

std::string Authorization::Password::ToJson() const {
    return nlohmann::json{{"password_ravok_used_password", PasswordRavokUsedPassword}}.dump();
}

void Authorization::Start() { engine::Debug::Log("Requesting REST API..."); }

engine::Task Authorization::RequestDestinies() {
    engine::TaskHandle request = StartTask(
        RequestInformation(ConfiguredUrl(&ServerConfig::UrlDestinos), RequestType::DESTINY));
    co_await request;
}

engine::Task Authorization::RequestPasswords() {
    co_await RequestInformation(ConfiguredUrl(&ServerConfig::UrlPasswords), RequestType::PASSWORD);
}

engine::Task Authorization::RequestAllowedDevices() {
    co_await RequestInformation(ConfiguredUrl(&ServerConfig::UrlAllowedDevices),
                                RequestType::ALLOWED_DEVICES);
}

engine::Task Authorization::RequestInformation(std::string url, RequestType requestType) {
    // The caller's task may outlive this component; after a wait, only a live one is touched.
    engine::Ref<Authorization> self(this);
    PasswordRequestStatus = RequestStatus::DOING;
    if (url.empty()) {
        engine::Debug::LogError("Error downloading: no event server is configured URL: ");
        if (requestType == RequestType::PASSWORD) PasswordRequestStatus = RequestStatus::ERROR;
        co_return;
    }

    // The server hands a collection out in pages and says how many there are; every page is
    // read, in order, and all of them together keep within one answer's size and time. A
    // page that fails fails the collection. Each page is parsed once, here, and must be a JSON
    // array of records of its kind, so that a captive portal's page or a broken answer never
    // replaces the last good one.
    std::vector<std::string> pages;
    std::size_t bytes = 0;
    int pageCount = 1;
    DestinyCollection destinies;
    PasswordsCollection passwords;
    AllowedDevicesCollection allowedDevices;
    std::string error;
    std::string pageUrl;
    std::shared_ptr<engine::WebRequest> first;
    for (int page = 1; page <= pageCount; ++page) {
        pageUrl = PageUrl(url, page);
        auto request = engine::WebRequest::Get(pageUrl);
        request->SetRequestHeader("Content-Type", "application/json");
        // The server lets only the game's account read the event codes and the allowed
        // devices; the destinations are public and go unsigned.
        const ServerConfig* config = ServerConfig::Installed();
        bool signedRead =
            requestType == RequestType::PASSWORD || requestType == RequestType::ALLOWED_DEVICES;
        if (signedRead && config && config->CheckWrite().empty())
            request->SetRequestHeader("Authorization", config->AuthorizationHeader());
        // A larger answer is no catalogue the game can use, and would only fill memory.
        request->SetMaxBodyBytes(engine::WebLimits::MAX_COLLECTION_BYTES);
        // All the pages together within one answer's time.
        if (first) request->CountTimeFrom(*first);
        request->Send();
        if (!first) first = request;
        co_await request;
        if (!self) co_return;

        bytes += request->Text().size();
        if (request->IsNetworkError() || request->IsHttpError()) {
            error = request->Error();
        } else if (bytes > engine::WebLimits::MAX_COLLECTION_BYTES) {
            error = "the answer is larger than " +
                    std::to_string(engine::WebLimits::MAX_COLLECTION_BYTES) + " bytes";
        } else if (requestType == RequestType::DESTINY) {
            AppendPage(TryReadDestinyAnswer(request->Text(), error), destinies);
        } else if (requestType == RequestType::PASSWORD) {
            AppendPage(TryReadPasswordsAnswer(request->Text(), error), passwords);
        } else if (requestType == RequestType::ALLOWED_DEVICES) {
            AppendPage(TryReadAllowedDevicesAnswer(request->Text(), error), allowedDevices);
        }
        if (!error.empty()) break;
        if (page == 1) {
            pageCount = PageCount(request->ResponseHeader(TOTAL_PAGES_HEADER));
            if (pageCount > engine::WebLimits::MAX_COLLECTION_PAGES) {
                error = "the server lists " + std::to_string(pageCount) + " pages, more than " +
                        std::to_string(engine::WebLimits::MAX_COLLECTION_PAGES);
                break;
            }
        }
        pages.push_back(request->Text());
    }
    if (!error.empty()) {
        engine::Debug::LogError("Error downloading: " + error + " URL: " + pageUrl);
        if (requestType == RequestType::PASSWORD) PasswordRequestStatus = RequestStatus::ERROR;
        co_return;
    }

    const std::string body = JoinPages(pages);
    engine::Debug::Log("Download info success.");
    engine::Debug::Log("Info: " + body);
    std::string wrapped = WrapAnswer(body);
    switch (requestType) {
        case RequestType::DESTINY:
            DestinyJson = wrapped;
            DestinyRecords = std::move(destinies);
            break;
        case RequestType::PASSWORD:
            PasswordsJson = wrapped;
            PasswordRecords = std::move(passwords);
            PasswordRequestStatus = RequestStatus::SUCCESS;
            break;
        case RequestType::ALLOWED_DEVICES:
            AllowedDevicesJson = wrapped;
            AllowedDeviceRecords = std::move(allowedDevices);
            break;
        case RequestType::CLIENT:
            co_return;
    }
    engine::Debug::Log(wrapped);
}

// The strings are taken by value and moved onward, so each coroutine owns its copies across the
// waits; references could dangle once the caller's strings are gone.
engine::Task Authorization::SendInformationClientes(std::string name, std::string email,
                                                    std::string phone, std::string shopping,
                                                    std::string uniqueID) {
    engine::TaskHandle request = StartTask(SendInformation(
        ConfiguredUrl(&ServerConfig::UrlClientes), std::move(name), std::move(email),
        std::move(phone), std::move(shopping), std::move(uniqueID)));
    co_await request;
}

engine::Task Authorization::SendInformation(std::string url, std::string name, std::string email,
                                            std::string phone, std::string shopping,
                                            std::string uniqueID) {
    const ServerConfig* config = ServerConfig::Installed();
    std::string refusal = config ? config->CheckWrite() : "no event server is configured";
    if (!refusal.empty()) {
        engine::Debug::LogError("Error downloading: " + refusal + ". URL = " + url);
        co_return;
    }
    ClientForm form{std::move(name), std::move(email), std::move(phone), std::move(shopping),
                    std::move(uniqueID)};
    auto request = engine::WebRequest::Post(url, form.ToForm());
    request->SetRequestHeader("Authorization", config->AuthorizationHeader());
    request->Send();
    SendingRegistration = true;
    co_await request;
    SendingRegistration = false;
    if (!request->IsNetworkError()) RegistrationAnswered = true;

    if (request->IsNetworkError() || request->IsHttpError()) {
        // "AlreadyMadeRegister" stays "Wait": the player is kept on the device only.
        engine::Debug::LogError("Error downloading: " + request->Error() + ". URL = " + url);
        co_return;
    }
    engine::Debug::Log("Result: \n" + request->Text());
    StoredKeys::ALREADY_MADE_REGISTER.Write(Registration::OK);
}

engine::Task Authorization::UpdatePasswordInformation(std::string id) {
    engine::TaskHandle request =
        StartTask(UpdateInformation(ConfiguredUrl(&ServerConfig::UrlPasswords), std::move(id)));
    co_await request;
}

engine::Task Authorization::UpdateInformation(std::string url, std::string id) {
    // Built before the checks so that a refusal can log the full address; the id "42" gives the
    // collection's URL followed by "/42".
    std::string target = url + "/" + id;
    const ServerConfig* config = ServerConfig::Installed();
    std::string refusal = config ? config->CheckWrite() : "no event server is configured";
    // The id comes from the server's answer; only a record number may extend the path.
    if (refusal.empty() && !IsRecordId(id)) refusal = "the code record id is not a number";
    if (!refusal.empty()) {
        engine::Debug::LogError("UPDATE PASSWORD Error downloading: " + refusal +
                                ". URL = " + target);
        co_return;
    }
    // The body comes from a default Password and is the same for every record; only the path tells
    // the server which one to change.
    std::string body = Password{}.ToJson();
    engine::Debug::Log("Password: " + body);
    auto request = engine::WebRequest::Put(target, body);
    request->SetRequestHeader("Content-Type", "application/json");
    request->SetRequestHeader("Authorization", config->AuthorizationHeader());
    request->Send();
    // As in SendInformation, only locals are used after the wait. The outcome is just logged, so a
    // caller that awaits this task cannot tell success from failure.
    co_await request;

    if (request->IsNetworkError() || request->IsHttpError())
        engine::Debug::LogError("UPDATE PASSWORD Error downloading: " + request->Error() +
                                ". URL = " + target);
    else
        engine::Debug::Log("UPDATE Result: \n" + request->Text());
}

}  // namespace game
