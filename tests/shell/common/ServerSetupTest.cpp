#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

#include "shell/common/ServerSetup.h"
#include "support/TempFolder.h"

namespace shell {
namespace {

const std::string PASSWORD = "abcd efgh ijkl mnop qrst uvwx";

// The env file as eventserver/start.sh writes it: the game's account, then the operator's,
// which ravok-sim must not take.
const std::string START_SH_FILE =
    "RAVOK_SERVER_URL=\"http://127.0.0.1:8116/wp-json/wp/v2\"\n"
    "RAVOK_SERVER_USER=\"ravokgame\"\n"
    "RAVOK_SERVER_PASSWORD=\"" +
    PASSWORD +
    "\"\n"
    "RAVOK_OPERATOR_USER=\"eventadmin\"\n"
    "RAVOK_OPERATOR_PASSWORD=\"zzzz zzzz zzzz zzzz zzzz zzzz\"\n";

TEST(ServerSetupTest, AnEnvFileGivesTheServerAndTheGamesAccount) {
    testing_support::TempFolder folder;
    struct Case {
        const char* Name;
        std::string Text;
        const char* Error;  // nullptr: read
    };
    const Case cases[] = {
        {"WrittenByStartSh", START_SH_FILE, nullptr},
        {"NoUrl", "RAVOK_SERVER_USER=\"ravokgame\"\nRAVOK_SERVER_PASSWORD=\"" + PASSWORD + "\"\n",
         "names no RAVOK_SERVER_URL"},
        {"NotTheRestBase",
         "RAVOK_SERVER_URL=\"http://127.0.0.1:8116/\"\nRAVOK_SERVER_PASSWORD=\"" + PASSWORD +
             "\"\n",
         "RAVOK_SERVER_URL in "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::filesystem::path file = folder / (std::string(c.Name) + ".env");
        std::ofstream(file) << c.Text;
        std::string error;
        std::optional<game::ServerConfig> config = ReadServerEnvFile(file, error);
        if (!c.Error) {
            ASSERT_TRUE(config) << error;
            EXPECT_EQ(config->BaseUrl, "http://127.0.0.1:8116/wp-json/wp/v2");
            EXPECT_EQ(config->User, "ravokgame");
            EXPECT_EQ(config->AppPassword, PASSWORD);
            continue;
        }
        EXPECT_FALSE(config);
        EXPECT_NE(error.find(c.Error), std::string::npos) << error;
        EXPECT_EQ(error.find("abcd"), std::string::npos) << "no password in " << error;
    }
    std::string error;
    EXPECT_FALSE(ReadServerEnvFile(folder / "missing.env", error));
    EXPECT_NE(error.find("cannot read the event server's env file"), std::string::npos) << error;
}

}  // namespace
}  // namespace shell
