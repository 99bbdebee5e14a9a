// The account against the local WordPress event server (eventserver/start.sh --reset), through
// the whole game: a player registered on the form reaches the server once a destination is
// near, and an accepted code is marked used there. Codes are created as the operator, so the
// demo data is not consumed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/net/WebRequest.h"
#include "engine/storage/FileSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "game/server/Authorization.h"
#include "game/server/PasswordsController.h"
#include "game/server/ServerRecords.h"
#include "tests/game/server/AccountGame.h"
#include "tests/game/server/EventServerEnv.h"

using game::RegisterState;

namespace account_test {
namespace {

// Runs the booted game against the event server named in the environment file instead of the
// in-process one. SetUp replaces ServerSettings before a test calls Boot, which installs them, and
// keeps a second configuration with the operator's account for creating and reading records, so
// the game's own requests go out under its own account.
class ServerIntegrationAccount : public AccountGame {
protected:
    void SetUp() override {
        std::filesystem::path file = server_test::EventServerEnvFile();
        env = server_test::ReadEventServerEnv(file);
        // Indexing the map gives an empty string for a missing key, so a missing file entry and a
        // blank one both stop the test here. A fatal failure in SetUp skips the test body.
        ASSERT_FALSE(env["RAVOK_OPERATOR_PASSWORD"].empty())
            << "no event server settings at " << file
            << ": start the local server with eventserver/start.sh --reset";
        game::ServerConfigLoad load =
            game::ServerConfig::Load({}, [this](const char* name) -> std::optional<std::string> {
                // Names with this prefix are answered from the file and all others as unset, so
                // the process environment plays no part in the configuration.
                if (std::string(name).starts_with("RAVOK_SERVER_")) return env[name];
                return std::nullopt;
            });
        ASSERT_TRUE(load) << load.Error;
        ServerSettings = *load.Config;
        // Same address as the game's configuration with different credentials. It is kept in the
        // fixture and not installed, so the game does not pick it up.
        operatorAccount = game::ServerConfig{ServerSettings.BaseUrl, env["RAVOK_OPERATOR_USER"],
                                             env["RAVOK_OPERATOR_PASSWORD"]};
    }

    // The players and codes a test made go again, so the server keeps only its own data.
    void TearDown() override {
        // Also runs after a failed assertion in the test body, so records made before the failure
        // are still removed. What could not be deleted comes back by name and fails the test.
        std::vector<std::string> left = server_test::DeleteMadeRecords(env, markers, made);
        EXPECT_TRUE(left.empty()) << "not deleted: " << testing::PrintToString(left);
        AccountGame::TearDown();
    }

    // A text no other run uses; the players named with it are deleted after the test.
    std::string Marker() { return markers.emplace_back(server_test::UniqueMarker("ACC")); }

    // The request completes while frames are stepped, so it cannot simply be waited for. The
    // answer may carry any status, which is why each caller asserts the response code before it
    // reads the text.
    std::shared_ptr<engine::WebRequest> AsOperator(std::shared_ptr<engine::WebRequest> request) {
        request->SetRequestHeader("Authorization", operatorAccount.AuthorizationHeader());
        request->Send();
        EXPECT_TRUE(StepUntil([&] { return request->IsDone(); }));
        return request;
    }

    // A failed ASSERT in a helper returns from the helper and not from the test, so the lines
    // after a failed tap or entry still run.
    void Tap(engine::GameObject& screen, const std::string& name) {
        ASSERT_TRUE(screen.FindDescendant(name)->GetComponent<engine::Button>()->Click()) << name;
    }
    void Type(engine::GameObject& screen, const std::string& name, const std::string& text) {
        ASSERT_TRUE(
            screen.FindDescendant(name)->GetComponent<engine::InputField>()->EnterText(text))
            << name;
    }

    std::vector<std::string> markers;
    std::vector<std::string> made;  // records to delete after the test ("passwordsravok/57")
    std::map<std::string, std::string> env;
    game::ServerConfig operatorAccount;
};

// Starting with both settings empty leads to the registration form. The tap stores "Wait", and the
// setting turns to "Ok" once the server has taken the player, so the two asserts bracket the whole
// delivery.
TEST_F(ServerIntegrationAccount, RegisteredPlayerReachesTheServerOnceADestinationIsNear) {
    std::string marker = Marker();
    Boot("", "");
    engine::GameObject* screen = engine::FindObject("RegisterScreen");
    ASSERT_TRUE(screen);
    Type(*screen, "NameInputField", "Ana " + marker);
    Type(*screen, "EmailInputField", "ana.integracao@example.com");
    Type(*screen, "PhoneInputField", "+55 11 91234-5678");
    Type(*screen, "ShoppingInputField", "Shopping Centro");
    Tap(*screen, "RegisterButton");
    // Read before another frame is stepped, so the tap itself must have stored the value.
    ASSERT_EQ(Setting(RegisterState::ALREADY_MADE_REGISTER), "Wait");
    StepUntilIdle();

    game::DestinationController& destinations = WaitForDestinations();
    ASSERT_TRUE(StepUntil([&] { return Setting(RegisterState::ALREADY_MADE_REGISTER) == "Ok"; }))
        << testing::PrintToString(Log.Errors());

    // The marker is part of the player's name, so the search finds this run's player among
    // whatever else the server holds. Exactly one match also shows that the registration was not
    // sent twice.
    auto found =
        AsOperator(engine::WebRequest::Get(ServerSettings.UrlClientes() + "?search=" + marker));
    ASSERT_EQ(found->ResponseCode(), 200) << found->Text();
    nlohmann::json players = nlohmann::json::parse(found->Text());
    ASSERT_EQ(players.size(), 1u) << found->Text();
    game::Client client = players[0].get<game::Client>();
    // The typed shopping is joined to the name with " | ", while the shopping field carries the ID
    // of the near destination and not the typed text.
    EXPECT_EQ(client.ClientesRavokName, "Ana " + marker + " | Shopping Centro");
    EXPECT_EQ(client.ClientesRavokEmail, "ana.integracao@example.com");
    EXPECT_EQ(client.ClientesRavokPhone, "+55 11 91234-5678");
    EXPECT_EQ(client.ClientesRavokShopping, destinations.NearDestiny->ID);
    EXPECT_EQ(players[0]["clientes_ravok_uniqueID"], "TEST-DEVICE-0001");
}

// Creates a fresh code, lets the game accept it, reads the mark back from the server, then checks
// the same code again as if on another device.
TEST_F(ServerIntegrationAccount, AcceptedCodeIsUsedOnTheServerAfterwards) {
    Boot("Ok", "ravok");
    std::string code = Marker();
    engine::WebForm form;
    // WordPress stores a record created over REST as a draft unless a status is given, and a draft
    // is left out of the ordinary listing.
    form.AddField("status", "publish");
    form.AddField("password_ravok_password", code);
    form.AddField("password_ravok_passwords_shopping", "101");
    auto made = AsOperator(engine::WebRequest::Post(ServerSettings.UrlPasswords(), form));
    ASSERT_EQ(made->ResponseCode(), 201) << made->Text();
    // The numeric id is dumped as bare digits, so 57 is noted as "passwordsravok/57". The local
    // request has the same name as the fixture's list, hence the explicit this.
    std::string id = nlohmann::json::parse(made->Text())["id"].dump();
    this->made.push_back("passwordsravok/" + id);

    game::PasswordsController& passwords = *game::PasswordsController::Instance;
    engine::TaskHandle check = passwords.StartTask(passwords.VerifyPassword(code, "101"));
    ASSERT_TRUE(StepUntil([&] { return check.Done(); }));
    ASSERT_EQ(passwords.State, game::PasswordsController::PasswordState::SUCCESS)
        << testing::PrintToString(Log.Errors());
    // The check can finish before the mark has reached the server. Reading the record without
    // waiting for this log line could still show the code unused.
    ASSERT_TRUE(StepUntil([&] { return Log.Contains("UPDATE Result: \n"); }))
        << testing::PrintToString(Log.Errors());

    auto listed = AsOperator(engine::WebRequest::Get(ServerSettings.UrlPasswords() + "/" + id));
    ASSERT_EQ(listed->ResponseCode(), 200) << listed->Text();
    EXPECT_EQ(nlohmann::json::parse(listed->Text())["password_ravok_used_password"], "on");

    // A device that never had it accepted finds it in use.
    engine::Settings().SetString(game::PasswordsController::PASSWORD_SAVE, "");
    // Code and destination are the same as in the first check, so the different result comes from
    // the cleared setting together with the mark on the server.
    engine::TaskHandle other = passwords.StartTask(passwords.VerifyPassword(code, "101"));
    ASSERT_TRUE(StepUntil([&] { return other.Done(); }));
    EXPECT_EQ(passwords.State, game::PasswordsController::PasswordState::IN_USE);
}

// An event hands out more codes than one page of the server's list: the oldest of them, on the
// list's last page, is accepted like any other.
TEST_F(ServerIntegrationAccount, TheLastOfManyCodesIsAccepted) {
    Boot("Ok", "ravok");
    const std::string marker = Marker();
    std::vector<nlohmann::json> codes;
    for (int i = 0; i < 250; ++i) {
        codes.push_back({{"status", "publish"},
                         {"password_ravok_password", marker + "-" + std::to_string(i)},
                         {"password_ravok_passwords_shopping", "101"}});
        // The server lists the newest first: the first one, dated long ago, comes last.
        if (i == 0) codes.back()["date"] = "2001-01-01T12:00:00";
    }
    for (const std::string& id : server_test::CreateAsOperator(env, "passwordsravok", codes))
        made.push_back("passwordsravok/" + id);
    ASSERT_EQ(made.size(), 250u);

    game::PasswordsController& passwords = *game::PasswordsController::Instance;
    engine::TaskHandle check = passwords.StartTask(passwords.VerifyPassword(marker + "-0", "101"));
    ASSERT_TRUE(StepUntil([&] { return check.Done(); }));
    EXPECT_EQ(passwords.State, game::PasswordsController::PasswordState::SUCCESS)
        << testing::PrintToString(Log.Errors());
    ASSERT_TRUE(passwords.CurrentPassword);
    EXPECT_EQ("passwordsravok/" + passwords.CurrentPassword->Id, made.front());
    EXPECT_GE(game::Authorization::Instance->PasswordRecords.Info.size(), 250u);
    ASSERT_TRUE(StepUntil([&] { return Log.Contains("UPDATE Result: \n"); }));
}

}  // namespace
}  // namespace account_test
