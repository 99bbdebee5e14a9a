// The game's client of the event server: downloads destinations, event codes and allowed
// devices and keeps each answer for the controller that reads it, stores a registered player
// and marks an event code used. One live instance, placed in the main scene.
#pragma once

#include <string>

#include "engine/core/Task.h"
#include "game/common/IController.h"
#include "game/server/ServerConfig.h"
#include "game/server/ServerRecords.h"

namespace game {

// Which holder an answer goes to.
enum class RequestType { CLIENT = 0, DESTINY = 1, PASSWORD = 2, ALLOWED_DEVICES = 3 };

// Progress of the last event-codes request.
enum class RequestStatus { DOING = 0, SUCCESS = 1, ERROR = 2 };

class Authorization : public IController<Authorization> {
public:
    // The PUT body that marks an event code used; always "on".
    struct Password {
        std::string PasswordRavokUsedPassword = "on";
        // Compact JSON: {"password_ravok_used_password":"on"}.
        std::string ToJson() const;
    };

    // Last successful answers, wrapped as { "info": <array> }; empty until one arrives.
    std::string DestinyJson;
    std::string PasswordsJson;
    std::string AllowedDevicesJson;
    // The same answers as records, read when they arrived (empty collections until then).
    DestinyCollection DestinyRecords;
    PasswordsCollection PasswordRecords;
    AllowedDevicesCollection AllowedDeviceRecords;
    // DOING whenever any request starts; SUCCESS or ERROR when an event-codes request ends.
    RequestStatus PasswordRequestStatus = RequestStatus::DOING;
    // True while a registration POST of this object is on its way.
    bool SendingRegistration = false;
    // True once the server has answered a registration this object sent, storing the player or
    // refusing it (a refusal is not sent again in the same run).
    bool RegistrationAnswered = false;

    void Start() override;

    // GET of the destinations into DestinyJson, run by this object; awaiting it waits for it
    // (and never resumes if this object is destroyed first).
    engine::Task RequestDestinies();
    // GET of the event codes into PasswordsJson, run inside the caller's task.
    engine::Task RequestPasswords();
    // GET of the allowed devices into AllowedDevicesJson, run inside the caller's task.
    engine::Task RequestAllowedDevices();
    // The GET of one collection; a failure leaves the holders as they are.
    engine::Task RequestInformation(std::string url, RequestType requestType);

    // POST of the registered player, run by this object; stores "Ok" under
    // "AlreadyMadeRegister" once the server has stored the player.
    engine::Task SendInformationClientes(std::string name, std::string email, std::string phone,
                                         std::string shopping, std::string uniqueID);
    // PUT marking the event code record with that id used, run by this object.
    engine::Task UpdatePasswordInformation(std::string id);

private:
    engine::Task SendInformation(std::string url, std::string name, std::string email,
                                 std::string phone, std::string shopping, std::string uniqueID);
    engine::Task UpdateInformation(std::string url, std::string id);
};

}  // namespace game
