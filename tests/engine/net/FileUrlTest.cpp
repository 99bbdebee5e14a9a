#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Services.h"
#include "engine/net/FileUrl.h"
#include "engine/net/Network.h"
#include "engine/net/WebRequest.h"
#include "engine/net/WebTransport.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/Folders.h"
#include "support/TempFolder.h"
#include "tests/engine/net/WaitDone.h"

namespace engine {
namespace {

using ::testing::HasSubstr;
namespace fs = std::filesystem;

TEST(FileUrl, TurnsFileUrlsAndPlainPathsIntoPaths) {
    struct Case {
        std::string url;
        std::optional<std::string> path;  // nothing when refused
    } cases[] = {
        {"file:///data/RavokDatabase.dat", "/data/RavokDatabase.dat"},
        {"file://localhost/data/a.xml", "/data/a.xml"},
        {"FILE:/data/a.xml", "/data/a.xml"},
        {"file:///data/with%20space/%C3%A9.jpg", "/data/with space/\xC3\xA9.jpg"},
        {"file:///data/a.jpg?version=2#top", "/data/a.jpg"},
        {"/plain/path 100%.dat", "/plain/path 100%.dat"},
        {"relative/file", "relative/file"},
        {"file://server/share/file", std::nullopt},
        {"file:relative", std::nullopt},
        {"file:///bad%2", std::nullopt},
        {"file:///bad%zz", std::nullopt},
        {"file:///nul%00byte", std::nullopt},
        {"http://example.invalid/file", std::nullopt},
    };
    for (const Case& c : cases) {
        std::string error;
        std::optional<fs::path> path = FileUrl::ToPath(c.url, error);
        if (c.path) {
            EXPECT_EQ(path, fs::path(*c.path)) << c.url;
        } else {
            EXPECT_FALSE(path) << c.url;
            EXPECT_FALSE(error.empty()) << c.url;
        }
    }
    EXPECT_TRUE(FileUrl::Handles("file:///x"));
    EXPECT_TRUE(FileUrl::Handles("/x"));
    EXPECT_FALSE(FileUrl::Handles("https://x"));
    EXPECT_FALSE(FileUrl::Handles("jar:file:///x!/y"));
}

// A persistent folder and a streaming folder with a file each, a file outside both and
// links that lead out.
class FileReads : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(data);
        fs::create_directories(assets / "Vuforia");
        fs::create_directories(temp / "data2");
        FileSystem::WriteAllText(data / "picture.jpg", "JPEG");
        FileSystem::WriteAllText(assets / "Vuforia" / "RavokDatabase.xml", "<xml/>");
        FileSystem::WriteAllText(temp / "secret.txt", "secret");
        FileSystem::WriteAllText(temp / "data2" / "next-door.txt", "next door");
        fs::create_symlink(temp / "secret.txt", data / "link-out");
        fs::create_symlink(temp.Path(), data / "folder-out");
        fs::create_symlink(data / "picture.jpg", assets / "link-in");
    }
    void TearDown() override { Services::Clear(); }
    std::vector<fs::path> Roots() const { return {data, assets}; }

    testing_support::TempFolder temp;
    const fs::path data = temp / "data";
    const fs::path assets = temp / "assets";
};

TEST_F(FileReads, OnlyFilesInsideTheGamesFoldersAreRead) {
    struct Case {
        std::string url;
        std::optional<std::string> body;  // nothing when refused or failed
        std::string errorPart;
    } cases[] = {
        {"file://" + (data / "picture.jpg").string(), "JPEG", ""},
        {(assets / "Vuforia" / "RavokDatabase.xml").string(), "<xml/>", ""},
        {(assets / "link-in").string(), "JPEG", ""},
        {(data / "missing.jpg").string(), std::nullopt, "no such file"},
        {data.string(), std::nullopt, "no such file"},
        {(temp / "secret.txt").string(), std::nullopt, "outside"},
        {"file://" + (data / ".." / "secret.txt").string(), std::nullopt, "outside"},
        {(data / "link-out").string(), std::nullopt, "outside"},
        {(data / "folder-out" / "secret.txt").string(), std::nullopt, "outside"},
        {(temp / "data2" / "next-door.txt").string(), std::nullopt, "outside"},
        {"/etc/passwd", std::nullopt, "outside"},
    };
    for (const Case& c : cases) {
        FileUrl::ReadResult read = FileUrl::Read(c.url, Roots(), 1024);
        if (c.body) {
            EXPECT_TRUE(read.Ok) << c.url << ": " << read.Error;
            EXPECT_EQ(read.Body, *c.body) << c.url;
        } else {
            EXPECT_FALSE(read.Ok) << c.url;
            EXPECT_TRUE(read.Body.empty()) << c.url;
            EXPECT_THAT(read.Error, HasSubstr(c.errorPart)) << c.url;
        }
    }
}

TEST_F(FileReads, NoFolderAllowedMeansNothingIsRead) {
    EXPECT_FALSE(FileUrl::Read((data / "picture.jpg").string(), {}, 1024).Ok);
}

TEST_F(FileReads, AFileOverTheSizeLimitIsRefused) {
    FileSystem::WriteAllText(data / "big.bin", std::string(2048, 'x'));
    FileUrl::ReadResult read = FileUrl::Read((data / "big.bin").string(), Roots(), 1024);
    EXPECT_FALSE(read.Ok);
    EXPECT_THAT(read.Error, HasSubstr("larger than 1024 bytes"));
}

// Through the request type, as the start-up copy uses it: the folders service decides what
// may be read, and a cut network does not stop local reads.
TEST_F(FileReads, WebRequestsReadFileUrlsOffTheMainThread) {
    auto& folders = Services::Set(std::make_unique<Folders>(data));
    folders.SetStreamingAssetsPath(assets);
    Services::Set(std::make_unique<Network>(NetworkReachability::NOT_REACHABLE));
    Services::Set(std::make_unique<WebTransport>());

    auto inside =
        WebRequest::Get("file://" + folders.StreamingAssetsPath() + "/Vuforia/RavokDatabase.xml");
    auto outside = WebRequest::Get((temp / "secret.txt").string());
    inside->Send();
    outside->Send();
    ASSERT_TRUE(testing::WaitDone(*inside));
    ASSERT_TRUE(testing::WaitDone(*outside));

    EXPECT_FALSE(inside->IsNetworkError()) << inside->Error();
    EXPECT_EQ(inside->ResponseCode(), 200);
    EXPECT_EQ(inside->Text(), "<xml/>");
    EXPECT_EQ(inside->Bytes().size(), 6u);

    EXPECT_TRUE(outside->IsNetworkError());
    EXPECT_FALSE(outside->IsHttpError());
    EXPECT_THAT(outside->Error(), HasSubstr("outside the game's folders"));
    EXPECT_EQ(outside->Text(), "");
}

}  // namespace
}  // namespace engine
