/*
 * Checks how the default data and assets folders follow from the environment and the program's
 * place, and how the file helpers treat whole files, folders and failures. Environment variables
 * are changed through a scoped guard, so each test leaves them as it found them. Tests that touch
 * the disk work in their own temporary folder. Failures are expected as false or empty results
 * with a logged error line.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

#include "engine/storage/FileSystem.h"
#include "engine/storage/Folders.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable for one test and puts the old value back afterwards.
class ScopedEnv {
public:
    // Passing no value removes the variable, while an empty string sets it to empty. The old value
    // is copied before the change, because the pointer from getenv may not survive it. If there
    // was none, before stays empty and the destructor unsets the variable again.
    ScopedEnv(const char* name, std::optional<std::string> value) : name(name) {
        if (const char* old = getenv(name)) before = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (before)
            setenv(name, before->c_str(), 1);
        else
            unsetenv(name);
    }

private:
    // Only the pointer is kept, so the name must outlive this object; the tests pass literals.
    const char* name;
    std::optional<std::string> before;
};

struct DataHomeCase {
    const char* name;
    // No value stands for an unset variable, which is a different case from one set to an empty
    // string.
    std::optional<std::string> xdgDataHome;
    std::string expected;
};
// Test names show the case's name, not its bytes.
void PrintTo(const DataHomeCase& c, std::ostream* out) { *out << c.name; }

class FoldersDefaultData : public ::testing::TestWithParam<DataHomeCase> {};

TEST_P(FoldersDefaultData, FollowsTheXdgRules) {
    // Fixed so that the fallback paths are the same on every machine.
    ScopedEnv home("HOME", "/home/player");
    ScopedEnv dataHome("XDG_DATA_HOME", GetParam().xdgDataHome);
    EXPECT_EQ(Folders::DefaultPersistentDataPath(), fs::path(GetParam().expected));
}

// Only an absolute XDG_DATA_HOME is used, with ravok added below it. Unset, empty and relative
// values all fall back to .local/share under HOME. The case names become part of the test names,
// so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, FoldersDefaultData,
    ::testing::Values(DataHomeCase{"Absolute", "/srv/data", "/srv/data/ravok"},
                      DataHomeCase{"Unset", std::nullopt, "/home/player/.local/share/ravok"},
                      DataHomeCase{"Empty", "", "/home/player/.local/share/ravok"},
                      DataHomeCase{"RelativeIsIgnored", "data", "/home/player/.local/share/ravok"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Folders, StreamingAssetsComeFromTheEnvironmentOrBesideTheProgram) {
    {
        // The variable gives the assets folder itself, with nothing appended. The block ends this
        // setting before the next one begins.
        ScopedEnv assets("RAVOK_STREAMING_ASSETS", "/opt/ravok/assets");
        EXPECT_EQ(Folders::DefaultStreamingAssetsPath(), fs::path("/opt/ravok/assets"));
    }
    ScopedEnv assets("RAVOK_STREAMING_ASSETS", std::nullopt);
    // This Linux link names the running program whatever the working directory is. For a program
    // at /x/bin/tests the expected folder is /x/StreamingAssets.
    fs::path programFolder = fs::read_symlink("/proc/self/exe").parent_path();
    EXPECT_EQ(Folders::DefaultStreamingAssetsPath(),
              (programFolder.parent_path() / "StreamingAssets").lexically_normal());
}

TEST(Folders, ThePersistentFolderIsCreatedWhenAskedFor) {
    testing_support::TempFolder temp;
    Folders folders(temp / "deep" / "data");
    // Constructing the object creates nothing; the call on the next line makes the folder along
    // with its missing parent.
    EXPECT_FALSE(FileSystem::DirectoryExists(temp / "deep"));
    EXPECT_EQ(folders.PersistentDataPath(), (temp / "deep" / "data").string());
    EXPECT_TRUE(FileSystem::DirectoryExists(temp / "deep" / "data"));

    folders.SetPersistentDataPath(temp / "other");
    EXPECT_EQ(folders.PersistentDataPath(), (temp / "other").string());
    EXPECT_TRUE(FileSystem::DirectoryExists(temp / "other"));
}

TEST(FileSystem, WriteAllBytesCreatesAndReplacesTheWholeFile) {
    testing_support::TempFolder temp;
    const fs::path file = temp / "RavokDatabase.dat";
    // Zero bytes and 0xff show that the data is neither ended at a zero nor treated as text.
    const std::vector<std::uint8_t> first = {0x00, 0xff, 0x10, 0x00, 0x42};
    ASSERT_TRUE(FileSystem::WriteAllBytes(file, first));
    EXPECT_EQ(FileSystem::ReadAllBytes(file), first);

    // One byte over five: any rest of the old content would show in the comparison.
    const std::vector<std::uint8_t> shorter = {0x07};
    ASSERT_TRUE(FileSystem::WriteAllBytes(file, shorter));
    EXPECT_EQ(FileSystem::ReadAllBytes(file), shorter);

    ASSERT_TRUE(FileSystem::WriteAllBytes(file, {}));
    // An empty file reads as an empty vector, which differs from the missing value that a failed
    // read gives.
    EXPECT_EQ(FileSystem::ReadAllBytes(file), std::vector<std::uint8_t>{});
    EXPECT_EQ(std::distance(fs::directory_iterator(temp.Path()), fs::directory_iterator()), 1)
        << "no temporary file is left beside it";
}

TEST(FileSystem, FailuresReturnFalseOrNothingWithAnErrorLine) {
    testing_support::TempFolder temp;
    ASSERT_TRUE(FileSystem::WriteAllText(temp / "file", "kept"));
    // Starts after the setup write, so the count below covers only the calls that must fail.
    testing_support::LogCapture log;

    // Writing does not create missing parent folders, as the last check of this test confirms.
    EXPECT_FALSE(FileSystem::WriteAllText(temp / "missing" / "file", "x"));
    EXPECT_FALSE(FileSystem::WriteAllText(temp / "file" / "below-a-file", "x"));
    EXPECT_FALSE(FileSystem::WriteAllText(temp.Path(), "a folder is in the way"));
    EXPECT_FALSE(FileSystem::ReadAllBytes(temp / "missing"));
    EXPECT_FALSE(FileSystem::ReadAllText(temp.Path()));
    EXPECT_FALSE(FileSystem::CreateDirectory(temp / "file"));
    EXPECT_FALSE(FileSystem::CreateDirectory(temp / "file" / "child"));

    // Seven failing calls, one error line each. The file that stood in the way of several of them
    // keeps its content.
    EXPECT_EQ(log.Errors().size(), 7u);
    EXPECT_EQ(FileSystem::ReadAllText(temp / "file"), "kept");
    EXPECT_FALSE(FileSystem::DirectoryExists(temp / "missing"));
}

TEST(FileSystem, TestsTellFilesFromFolders) {
    testing_support::TempFolder temp;
    ASSERT_TRUE(FileSystem::CreateDirectory(temp / "a" / "b" / "c"));
    ASSERT_TRUE(FileSystem::CreateDirectory(temp / "a" / "b" / "c"))
        << "an existing folder is fine";
    ASSERT_TRUE(FileSystem::WriteAllText(temp / "a" / "file.xml", "<x/>"));
    // Both tests follow links, so a link to a file counts as a file.
    fs::create_symlink(temp / "a" / "file.xml", temp / "link");

    struct Case {
        fs::path path;
        bool file;
        bool directory;
    } cases[] = {
        {temp / "a" / "b" / "c", false, true},
        {temp / "a" / "file.xml", true, false},
        {temp / "link", true, false},
        {temp / "nothing", false, false},
        {temp / "a" / "file.xml" / "x", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FileSystem::FileExists(c.path), c.file) << c.path;
        EXPECT_EQ(FileSystem::DirectoryExists(c.path), c.directory) << c.path;
    }
}

}  // namespace
}  // namespace engine
