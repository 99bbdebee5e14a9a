#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <ostream>
#include <string>

#include "engine/storage/FileSystem.h"
#include "game/server/ServerConfig.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace game {
namespace {

const std::string URL = "http://127.0.0.1:8089/wp-json/wp/v2";
const std::string SECRET = "abcd efgh ijkl mnop qrst uvwx";

class ServerConfigLoading : public ::testing::Test {
protected:
    ServerConfig::Environment Env() {
        return [this](const char* name) -> std::optional<std::string> {
            auto it = env.find(name);
            if (it == env.end()) return std::nullopt;
            return it->second;
        };
    }
    std::filesystem::path Write(const std::string& text, const std::string& name = "server.json") {
        std::filesystem::path path = temp / name;
        engine::FileSystem::WriteAllText(path, text);
        return path;
    }

    testing_support::TempFolder temp;
    testing_support::LogCapture log;
    std::map<std::string, std::string> env;
};

TEST_F(ServerConfigLoading, FileGivesEveryFieldAndTheUrls) {
    auto file = Write(R"({"url":")" + URL + R"(","user":"ravokgame","app_password":")" + SECRET +
                      R"(","comment":"unknown keys are ignored"})");
    ServerConfigLoad load = ServerConfig::Load(file, Env());
    ASSERT_TRUE(load) << load.Error;
    EXPECT_EQ(load.Config->BaseUrl, URL);
    EXPECT_EQ(load.Config->User, "ravokgame");
    EXPECT_EQ(load.Config->AppPassword, SECRET);
    EXPECT_EQ(load.Config->CheckWrite(), "");
    EXPECT_EQ(load.Config->UrlClientes(), URL + "/clientesravok");
    EXPECT_EQ(load.Config->UrlDestinos(),
              URL + "/destinosravok?type[]=page&type[]=post&per_page=100");
    EXPECT_EQ(load.Config->UrlPasswords(), URL + "/passwordsravok");
    EXPECT_EQ(load.Config->UrlAllowedDevices(), URL + "/alloweddevicesravok");
}

TEST_F(ServerConfigLoading, EnvironmentWinsFieldByFieldAndEmptyVariablesDoNot) {
    auto file = Write(
        R"({"url":"https://file.example/wp-json/wp/v2","user":"fromfile","app_password":"p"})");
    env = {{"RAVOK_SERVER_URL", URL}, {"RAVOK_SERVER_USER", ""}, {"RAVOK_SERVER_PASSWORD", SECRET}};
    ServerConfigLoad load = ServerConfig::Load(file, Env());
    ASSERT_TRUE(load) << load.Error;
    EXPECT_EQ(load.Config->BaseUrl, URL);
    EXPECT_EQ(load.Config->User, "fromfile");
    EXPECT_EQ(load.Config->AppPassword, SECRET);
}

TEST_F(ServerConfigLoading, DefaultFileFollowsXdgConfigHomeThenHome) {
    env = {{"XDG_CONFIG_HOME", (temp / "xdg").string()}, {"HOME", (temp / "home").string()}};
    EXPECT_EQ(ServerConfig::DefaultFile(Env()), temp / "xdg" / "ravok" / "server.json");
    env["XDG_CONFIG_HOME"] = "relative/is/ignored";
    EXPECT_EQ(ServerConfig::DefaultFile(Env()),
              temp / "home" / ".config" / "ravok" / "server.json");

    std::filesystem::create_directories(temp / "home" / ".config" / "ravok");
    Write(R"({"url":")" + URL + R"("})", "home/.config/ravok/server.json");
    ServerConfigLoad load = ServerConfig::Load({}, Env());
    ASSERT_TRUE(load) << load.Error;
    EXPECT_EQ(load.Config->BaseUrl, URL);
}

TEST_F(ServerConfigLoading, AbsentDefaultFileLeavesTheEnvironment) {
    env = {{"HOME", (temp / "nobody").string()}, {"RAVOK_SERVER_URL", URL}};
    ServerConfigLoad load = ServerConfig::Load({}, Env());
    ASSERT_TRUE(load) << load.Error;
    EXPECT_EQ(load.Config->BaseUrl, URL);
}

TEST_F(ServerConfigLoading, MissingPasswordStillLoadsButRefusesWrites) {
    env = {{"RAVOK_SERVER_URL", URL},
           {"RAVOK_SERVER_USER", "ravokgame"},
           {"HOME", temp.Path().string()}};
    ServerConfigLoad load = ServerConfig::Load({}, Env());
    ASSERT_TRUE(load) << load.Error;
    EXPECT_NE(load.Config->CheckWrite().find("RAVOK_SERVER_PASSWORD"), std::string::npos);
}

TEST_F(ServerConfigLoading, PasswordGoesOverPlainHttpOnlyToThisMachine) {
    ServerConfig config{"", "ravokgame", SECRET};
    for (const char* url :
         {"http://127.0.0.1:8089/wp-json/wp/v2", "http://localhost/wp-json/wp/v2",
          "http://[::1]:8080/wp-json/wp/v2", "https://evento.example/wp-json/wp/v2"}) {
        config.BaseUrl = url;
        EXPECT_EQ(config.CheckWrite(), "") << url;
    }
    for (const char* url :
         {"http://evento.example/wp-json/wp/v2", "http://127.0.0.1.example/wp-json/wp/v2"}) {
        config.BaseUrl = url;
        EXPECT_NE(config.CheckWrite(), "") << url;
    }
}

struct RefusedFile {
    const char* Name;
    std::string Text;
    const char* Says;
};
void PrintTo(const RefusedFile& c, std::ostream* os) { *os << c.Name; }

class RefusedFiles : public ServerConfigLoading,
                     public ::testing::WithParamInterface<RefusedFile> {};

// A broken file is refused naming the problem, never quoting the password it may hold.
TEST_P(RefusedFiles, AreRefusedNamingTheProblem) {
    auto file = Write(GetParam().Text);
    env = {{"RAVOK_SERVER_URL", URL}};
    ServerConfigLoad load = ServerConfig::Load(file, Env());
    EXPECT_FALSE(load);
    EXPECT_NE(load.Error.find(GetParam().Says), std::string::npos) << load.Error;
    EXPECT_NE(load.Error.find(file.string()), std::string::npos) << load.Error;
    EXPECT_EQ(load.Error.find("abcd"), std::string::npos) << load.Error;
}

INSTANTIATE_TEST_SUITE_P(
    Broken, RefusedFiles,
    ::testing::Values(
        RefusedFile{"NotJson", "{\"url\": \"x\",\n \"app_password\": \"abcd efgh", "line 2"},
        RefusedFile{"Array", "[\"abcd\"]", "must be a JSON object"},
        RefusedFile{"UrlNumber", R"({"url": 8089})", "\"url\""},
        RefusedFile{"PasswordList", R"({"app_password": ["abcd", "efgh"]})", "\"app_password\""},
        RefusedFile{"Empty", "", "not valid JSON"},
        RefusedFile{"NumberOutOfRange", R"({"app_password": "abcd", "port": 1e400})",
                    "\"port\" in the server config"}),
    [](const ::testing::TestParamInfo<RefusedFile>& info) { return std::string(info.param.Name); });

TEST_F(ServerConfigLoading, GivenFileThatIsMissingIsRefused) {
    env = {{"RAVOK_SERVER_URL", URL}};
    ServerConfigLoad load = ServerConfig::Load(temp / "absent.json", Env());
    EXPECT_FALSE(load);
    EXPECT_NE(load.Error.find("absent.json"), std::string::npos) << load.Error;
    EXPECT_TRUE(log.Contains("absent.json: No such file"));
}

TEST_F(ServerConfigLoading, NoUrlAnywhereIsRefusedSayingWhereToPutIt) {
    env = {{"HOME", (temp / "nobody").string()}};
    ServerConfigLoad load = ServerConfig::Load({}, Env());
    EXPECT_FALSE(load);
    EXPECT_NE(load.Error.find("RAVOK_SERVER_URL"), std::string::npos) << load.Error;
    EXPECT_NE(load.Error.find("server.json"), std::string::npos) << load.Error;
}

struct UrlCase {
    const char* Url;
    const char* Says;  // "" when the URL is fine
};
void PrintTo(const UrlCase& c, std::ostream* os) { *os << '"' << c.Url << '"'; }

class BaseUrls : public ::testing::TestWithParam<UrlCase> {};

TEST_P(BaseUrls, AreCheckedAtLoad) {
    std::string error = ServerConfig::CheckBaseUrl(GetParam().Url);
    if (*GetParam().Says == '\0')
        EXPECT_EQ(error, "");
    else
        EXPECT_NE(error.find(GetParam().Says), std::string::npos)
            << GetParam().Url << ": " << error;
}

INSTANTIATE_TEST_SUITE_P(
    Rules, BaseUrls,
    ::testing::Values(UrlCase{"http://127.0.0.1:8089/wp-json/wp/v2", ""},
                      UrlCase{"https://evento.example/site/wp-json/wp/v2", ""},
                      UrlCase{"http://127.0.0.1:8089/wp-json/wp/v2/", "slash"},
                      UrlCase{"http://127.0.0.1:8089/wp-json/wp/v2//", "slash"},
                      UrlCase{"http://127.0.0.1:8089/wp-json", "must end in /wp-json/wp/v2"},
                      UrlCase{"http://127.0.0.1:8089", "must end in /wp-json/wp/v2"},
                      UrlCase{"file:///data/wp-json/wp/v2", "http:// or https://"},
                      UrlCase{"127.0.0.1/wp-json/wp/v2", "http:// or https://"},
                      UrlCase{"https://ravokgame:abcd@evento.example/wp-json/wp/v2",
                              "user or password"},
                      UrlCase{"http:///wp-json/wp/v2", "no host"},
                      UrlCase{"http://evento.example/wp json/wp/v2", "spaces"},
                      UrlCase{"", "RAVOK_SERVER_URL"}));

}  // namespace
}  // namespace game
