#include "game/server/Authorization.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/net/WebLimits.h"
#include "engine/net/WebRequest.h"
#include "game/common/StoredKeys.h"
#include "game/server/ServerRecords.h"

namespace game {

namespace {

bool IsRecordId(const std::string& id) {
    if (id.empty()) return false;
    for (char c : id)
        if (c < '0' || c > '9') return false;
    return true;
}

std::string ConfiguredUrl(std::string (ServerConfig::*url)() const) {
    const ServerConfig* config = ServerConfig::Installed();
    return config ? (config->*url)() : std::string();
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
    auto request = engine::WebRequest::Get(url);
    request->SetRequestHeader("Content-Type", "application/json");
    // The server lets only the game's account read the event codes and the allowed devices;
    // the destinations are public and go unsigned.
    const ServerConfig* config = ServerConfig::Installed();
    bool signedRead =
        requestType == RequestType::PASSWORD || requestType == RequestType::ALLOWED_DEVICES;
    if (signedRead && config && config->CheckWrite().empty())
        request->SetRequestHeader("Authorization", config->AuthorizationHeader());
    // A larger answer is no catalogue the game can use, and would only fill memory.
    request->SetMaxBodyBytes(engine::WebLimits::MAX_COLLECTION_BYTES);
    request->Send();
    co_await request;
    if (!self) co_return;

    // The answer is parsed once, here, and handed on parsed; it must be a JSON array of
    // records of its kind, so that a captive portal's page or a broken answer never replaces
    // the last good one.
    std::string error;
    std::optional<DestinyCollection> destinies;
    std::optional<PasswordsCollection> passwords;
    std::optional<AllowedDevicesCollection> allowedDevices;
    if (request->IsNetworkError() || request->IsHttpError()) {
        error = request->Error();
    } else if (requestType == RequestType::DESTINY) {
        destinies = TryReadDestinyAnswer(request->Text(), error);
    } else if (requestType == RequestType::PASSWORD) {
        passwords = TryReadPasswordsAnswer(request->Text(), error);
    } else if (requestType == RequestType::ALLOWED_DEVICES) {
        allowedDevices = TryReadAllowedDevicesAnswer(request->Text(), error);
    }
    if (!error.empty()) {
        engine::Debug::LogError("Error downloading: " + error + " URL: " + url);
        if (requestType == RequestType::PASSWORD) PasswordRequestStatus = RequestStatus::ERROR;
        co_return;
    }

    engine::Debug::Log("Download info success.");
    engine::Debug::Log("Info: " + request->Text());
    std::string wrapped = WrapAnswer(request->Text());
    switch (requestType) {
        case RequestType::DESTINY:
            DestinyJson = wrapped;
            DestinyRecords = std::move(*destinies);
            break;
        case RequestType::PASSWORD:
            PasswordsJson = wrapped;
            PasswordRecords = std::move(*passwords);
            PasswordRequestStatus = RequestStatus::SUCCESS;
            break;
        case RequestType::ALLOWED_DEVICES:
            AllowedDevicesJson = wrapped;
            AllowedDeviceRecords = std::move(*allowedDevices);
            break;
        case RequestType::CLIENT:
            co_return;
    }
    engine::Debug::Log(wrapped);
}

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
    co_await request;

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
    std::string body = Password{}.ToJson();
    engine::Debug::Log("Password: " + body);
    auto request = engine::WebRequest::Put(target, body);
    request->SetRequestHeader("Content-Type", "application/json");
    request->SetRequestHeader("Authorization", config->AuthorizationHeader());
    request->Send();
    co_await request;

    if (request->IsNetworkError() || request->IsHttpError())
        engine::Debug::LogError("UPDATE PASSWORD Error downloading: " + request->Error() +
                                ". URL = " + target);
    else
        engine::Debug::Log("UPDATE Result: \n" + request->Text());
}

}  // namespace game
