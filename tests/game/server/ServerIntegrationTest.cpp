// The client against the local WordPress event server (eventserver/start.sh --reset), through
// the real frame loop. The server's settings come from the env file start.sh writes:
// $RAVOK_EVENTSERVER_ENV, else $RAVOK_EVENTSERVER_DIR/env, else build/eventserver/env in the
// source tree.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "engine/net/WebRequest.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/SettingsStore.h"
#include "game/app/states/RegisterState.h"
#include "game/server/Authorization.h"
#include "game/server/ServerRecords.h"
#include "tests/game/server/EventServerEnv.h"
#include "tests/game/server/ServerWorld.h"

namespace game {
namespace {

// Tests the client end to end: SetUp installs the game's account and adds an Authorization, a test
// runs its tasks one after another, and TearDown removes from the server what the test made. The
// installed game account signs what the Authorization sends, while operatorAccount signs the
// requests made through AsOperator.
class ServerIntegration : public ServerWorld {
protected:
    // A failed ASSERT here ends SetUp and googletest skips the test body, so a test can rely on
    // auth and both accounts. TearDown still runs in that case.
    void SetUp() override {
        std::filesystem::path file = server_test::EventServerEnvFile();
        std::optional<std::string> text = engine::FileSystem::ReadAllText(file);
        ASSERT_TRUE(text) << "no event server settings at " << file
                          << ": start the local server with eventserver/start.sh --reset";
        env = server_test::ReadEventServerEnv(file);
        ASSERT_FALSE(env["RAVOK_OPERATOR_PASSWORD"].empty())
            << file << " has no operator account: restart the server with eventserver/start.sh";
        // The game's own loader, fed the env file instead of the process environment, so the
        // user's config file is not read.
        ServerConfigLoad load =
            ServerConfig::Load({}, [this](const char* name) -> std::optional<std::string> {
                // A RAVOK_SERVER_ name that the file lacks comes back as an empty text and not as
                // nullopt, because operator[] adds it to env.
                if (std::string(name).starts_with("RAVOK_SERVER_")) return env[name];
                return std::nullopt;
            });
        ASSERT_TRUE(load) << load.Error;
        gameAccount = *load.Config;
        ServerConfig::Install(gameAccount);
        operatorAccount = ServerConfig{gameAccount.BaseUrl, env["RAVOK_OPERATOR_USER"],
                                       env["RAVOK_OPERATOR_PASSWORD"]};
        // Seeds the value the registration tests look at: a stored registration turns it into Ok,
        // and a refused one must leave it at Wait.
        engine::Settings().SetString(RegisterState::ALREADY_MADE_REGISTER, "Wait");
        auth = &AddAuthorization();
        StepFrames(1);
    }

    // The players and codes a test made go again, so the server keeps only its own data.
    void TearDown() override {
        // The markers find the players, and made names the code records. Leftovers are reported
        // with EXPECT and not ASSERT, so that the base TearDown below still runs.
        std::vector<std::string> left = server_test::DeleteMadeRecords(env, markers, made);
        EXPECT_TRUE(left.empty()) << "not deleted: " << testing::PrintToString(left);
        ServerWorld::TearDown();
    }

    // A text no other run uses, for the records a test makes; the players named with it are
    // deleted after the test.
    std::string Marker() { return markers.emplace_back(server_test::UniqueMarker("INT")); }

    // A request signed by the operator, which may read players and create codes.
    std::shared_ptr<engine::WebRequest> AsOperator(std::shared_ptr<engine::WebRequest> request) {
        request->SetRequestHeader("Authorization", operatorAccount.AuthorizationHeader());
        request->Send();
        // Stepping frames is what waits for the answer. ASSERT cannot stand in a function that
        // returns a value, so a timeout is recorded here and the unfinished request is still
        // handed back.
        EXPECT_TRUE(StepUntil([&] { return request->IsDone(); }));
        return request;
    }

    // A new unused code of destination 101, so that marks of earlier runs do not matter.
    std::string CreateCode(const std::string& text) {
        engine::WebForm form;
        form.AddField("status", "publish");
        form.AddField("password_ravok_password", text);
        form.AddField("password_ravok_passwords_shopping", "101");
        auto made = AsOperator(engine::WebRequest::Post(gameAccount.UrlPasswords(), form));
        EXPECT_EQ(made->ResponseCode(), 201) << made->Text();
        std::string id = ReadId(made->Text());
        // Noted at once, so the code is deleted even when a later check ends the test. The member
        // needs this-> because the local request has the same name.
        if (!id.empty()) this->made.push_back("passwordsravok/" + id);
        return id;
    }

    // Gives the id of an answer as text, so {"id":57} reads as 57. Parsing without exceptions
    // turns a body that is not JSON into a discarded value, which is no object and so yields an
    // empty text, like a missing id.
    static std::string ReadId(const std::string& body) {
        nlohmann::json json = nlohmann::json::parse(body, nullptr, false);
        return json.is_object() && json.contains("id") ? json["id"].dump() : std::string();
    }

    // Returns a pointer into the given collection, or null when no code has the id; the collection
    // must stay alive and unchanged while the pointer is used.
    const Password* FindCode(const PasswordsCollection& codes, const std::string& id) {
        for (const Password& code : codes.Info)
            if (code.Id == id) return &code;
        return nullptr;
    }

    std::vector<std::string> markers;
    std::vector<std::string> made;  // records to delete after the test ("passwordsravok/57")
    std::map<std::string, std::string> env;
    ServerConfig gameAccount;
    ServerConfig operatorAccount;
    // Owned by the object in the scene, not by the fixture.
    Authorization* auth = nullptr;
};

TEST_F(ServerIntegration, ThreeGetsParseIntoRecords) {
    ASSERT_TRUE(Run(*auth, auth->RequestDestinies()));
    ASSERT_TRUE(Run(*auth, auth->RequestPasswords()));
    ASSERT_TRUE(Run(*auth, auth->RequestAllowedDevices()));
    // All three tasks have ended, yet DOING is expected, so this status does not mean that a
    // request is still running. The tests that ask for the codes twice expect SUCCESS after the
    // second time.
    EXPECT_EQ(auth->PasswordRequestStatus, RequestStatus::DOING);
    ASSERT_TRUE(Log.Errors().empty()) << testing::PrintToString(Log.Errors());

    std::map<std::string, Destiny> destinations;
    // Copies the records out of the temporary collection and keys them by id, so the checks do not
    // depend on the order the server lists them in.
    for (const Destiny& d : ParseDestinyCollection(auth->DestinyJson).Info) destinations[d.Id] = d;
    ASSERT_EQ(destinations.count("101"), 1u);
    // The later lookups with [] may add entries, which leaves references into a std::map valid.
    const Destiny& centro = destinations["101"];
    EXPECT_EQ(centro.Title.Rendered, "Shopping Centro São Paulo");
    EXPECT_DOUBLE_EQ(centro.DestinosRavokLatitude, -23.5505);
    EXPECT_DOUBLE_EQ(centro.DestinosRavokLongitude, -46.6333);
    EXPECT_EQ(centro.DestinosRavokUsePasswords, "1");
    EXPECT_EQ(centro.DestinosRavokMinimumDistance, "1000");
    EXPECT_EQ(centro.DestinosRavokInitialDate, "01/03/2024");
    EXPECT_TRUE(centro.BetterFeaturedImage.SourceUrl.starts_with("http://127.0.0.1:"))
        << centro.BetterFeaturedImage.SourceUrl;
    EXPECT_EQ(destinations["102"].DestinosRavokMinimumDistance, "500");
    EXPECT_EQ(destinations["103"].DestinosRavokLatitude, 0);
    EXPECT_EQ(destinations["103"].DestinosRavokLongitude, 0);
    EXPECT_EQ(destinations["104"].DestinosRavokFinalDate, "31/01/2019");

    PasswordsCollection codes = ParsePasswordsCollection(auth->PasswordsJson);
    const Password* used = FindCode(codes, "204");
    ASSERT_NE(used, nullptr);
    EXPECT_EQ(used->PasswordRavokPassword, "usado-0001");
    EXPECT_EQ(used->PasswordRavokUsedPassword, "on");
    EXPECT_EQ(used->PasswordRavokPasswordsShopping, centro.Id);
    ASSERT_NE(FindCode(codes, "205"), nullptr);
    EXPECT_EQ(FindCode(codes, "205")->PasswordRavokPasswordsShopping, "104");

    AllowedDevicesCollection devices = ParseAllowedDevicesCollection(auth->AllowedDevicesJson);
    ASSERT_FALSE(devices.Info.empty());
    EXPECT_EQ(devices.Info[0].Id, "301");
    EXPECT_EQ(devices.Info[0].AlloweddevicesRavokId, "TEST-DEVICE-0001");
}

TEST_F(ServerIntegration, RegistrationIsStoredAndTheOperatorReadsItBack) {
    std::string marker = Marker();
    // The marker goes into the name and the unique id, and the search below looks for it. The
    // accents, the bar and the plus signs test the form encoding: a plus sent bare would be
    // decoded as a space.
    std::string name = "Zoë Conceição " + marker + " | Shopping Centro";
    ASSERT_TRUE(Run(*auth, auth->SendInformationClientes(name, "zoe+int@example.com",
                                                         "+55 (11) 98765-4321", "101", marker)));
    ASSERT_TRUE(Log.Errors().empty()) << testing::PrintToString(Log.Errors());
    EXPECT_EQ(engine::Settings().GetString(RegisterState::ALREADY_MADE_REGISTER), "Ok");

    auto found =
        AsOperator(engine::WebRequest::Get(gameAccount.UrlClientes() + "?search=" + marker));
    ASSERT_EQ(found->ResponseCode(), 200) << found->Text();
    nlohmann::json players = nlohmann::json::parse(found->Text());
    // The marker belongs to this run alone, so one hit shows that the player was stored exactly
    // once.
    ASSERT_EQ(players.size(), 1u) << found->Text();
    Client client = players[0].get<Client>();
    EXPECT_EQ(client.ClientesRavokName, name);
    EXPECT_EQ(client.ClientesRavokEmail, "zoe+int@example.com");
    EXPECT_EQ(client.ClientesRavokPhone, "+55 (11) 98765-4321");
    EXPECT_EQ(client.ClientesRavokShopping, "101");
    EXPECT_EQ(players[0]["clientes_ravok_uniqueID"], marker);

    // The game's own account registered the player but cannot list it.
    auto asGame = engine::WebRequest::Get(gameAccount.UrlClientes() + "?search=" + marker);
    asGame->SetRequestHeader("Authorization", gameAccount.AuthorizationHeader());
    asGame->Send();
    ASSERT_TRUE(StepUntil([&] { return asGame->IsDone(); }));
    // Only the absence of the marker is required, so both a refusal and an empty list pass.
    EXPECT_EQ(asGame->Text().find(marker), std::string::npos) << asGame->Text();
}

TEST_F(ServerIntegration, CodeMarkIsSeenByALaterGet) {
    std::string id = CreateCode(Marker());
    ASSERT_FALSE(id.empty());
    ASSERT_TRUE(Run(*auth, auth->RequestPasswords()));
    PasswordsCollection first = ParsePasswordsCollection(auth->PasswordsJson);
    const Password* before = FindCode(first, id);
    ASSERT_NE(before, nullptr) << "code " << id << " is not on the first page: reset the server";
    EXPECT_EQ(before->PasswordRavokUsedPassword, "");

    ASSERT_TRUE(Run(*auth, auth->UpdatePasswordInformation(id)));
    ASSERT_TRUE(Log.Errors().empty()) << testing::PrintToString(Log.Errors());
    EXPECT_TRUE(Log.Contains("UPDATE Result: \n"));

    // The codes are asked for again, because the collection parsed earlier is a snapshot from
    // before the mark.
    ASSERT_TRUE(Run(*auth, auth->RequestPasswords()));
    EXPECT_EQ(auth->PasswordRequestStatus, RequestStatus::SUCCESS);
    PasswordsCollection later = ParsePasswordsCollection(auth->PasswordsJson);
    const Password* after = FindCode(later, id);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->PasswordRavokUsedPassword, "on");
}

TEST_F(ServerIntegration, WrongPasswordIsRefused) {
    std::string id = CreateCode(Marker());
    ServerConfig wrong = gameAccount;
    // Only the password differs from the game's account, so the refusals below come from it and
    // not from the address or the user.
    wrong.AppPassword = "abcd efgh ijkl mnop qrst uvwx";
    ServerConfig::Install(wrong);

    // Run returns true when a task has ended, whatever its outcome; the refusals show in the
    // setting and the log. The marker in the name lets TearDown find the player should the server
    // have stored it.
    ASSERT_TRUE(Run(*auth, auth->SendInformationClientes("Ana " + Marker(), "", "", "101", "D")));
    ASSERT_TRUE(Run(*auth, auth->UpdatePasswordInformation(id)));
    EXPECT_EQ(engine::Settings().GetString(RegisterState::ALREADY_MADE_REGISTER), "Wait");
    // The error lines differ in the wording before the address (". URL = " here, " URL: " for the
    // codes read below), and the checks match that text literally.
    EXPECT_TRUE(Log.Contains("Error downloading: HTTP 401. URL = " + gameAccount.UrlClientes()));
    EXPECT_TRUE(Log.Contains("UPDATE PASSWORD Error downloading: HTTP 401. URL = " +
                             gameAccount.UrlPasswords() + "/" + id));

    // A wrong password is no account at all: the codes are not read either.
    ASSERT_TRUE(Run(*auth, auth->RequestPasswords()));
    EXPECT_EQ(auth->PasswordRequestStatus, RequestStatus::ERROR);
    EXPECT_TRUE(Log.Contains("Error downloading: HTTP 401 URL: " + gameAccount.UrlPasswords()));

    // Read with the right password, the code stayed unused.
    ServerConfig::Install(gameAccount);
    ASSERT_TRUE(Run(*auth, auth->RequestPasswords()));
    EXPECT_EQ(auth->PasswordRequestStatus, RequestStatus::SUCCESS);
    PasswordsCollection codes = ParsePasswordsCollection(auth->PasswordsJson);
    const Password* code = FindCode(codes, id);
    ASSERT_NE(code, nullptr);
    EXPECT_EQ(code->PasswordRavokUsedPassword, "");
}

}  // namespace
}  // namespace game
