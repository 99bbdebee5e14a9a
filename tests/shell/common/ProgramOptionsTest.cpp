/*
 * Checks three helpers that read text from a command line. ReadArguments walks the strings against
 * a table of accepted names and yields name and value pairs in their given order, or yields
 * nothing and puts the reason in the caller's error string. AnswerHelpOrVersion looks over the
 * same kind of list and writes its answer to a stream, and ReadCoordinates turns one text into a
 * latitude and longitude or nothing.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "shell/common/ProgramOptions.h"

namespace shell {
namespace {

// The first list takes values, the second holds flags without one, and true lets plain arguments
// through; with false, "map.json" is refused below.
const OptionNames NAMES{{"--data-dir", "--seed"}, {"--keep-data"}, true};

TEST(ProgramOptionsTest, ReadsValuesInBothFormsFlagsAndPlainArgumentsInOrder) {
    std::string error;
    // A value may start with a dash: "-data" belongs to --data-dir. In "a=b" the name came
    // separately, so the equals sign stays in the value.
    std::optional<std::vector<Argument>> read = ReadArguments(
        {"walk.json", "--seed=7", "--keep-data", "--data-dir", "-data", "--seed", "a=b"}, NAMES,
        error);
    ASSERT_TRUE(read) << error;
    const std::vector<std::pair<std::string, std::string>> expected = {{"", "walk.json"},
                                                                       {"--seed", "7"},
                                                                       {"--keep-data", ""},
                                                                       {"--data-dir", "-data"},
                                                                       {"--seed", "a=b"}};
    // The sizes must agree before the loop indexes both lists.
    ASSERT_EQ(read->size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ((*read)[i].Name, expected[i].first) << i;
        EXPECT_EQ((*read)[i].Value, expected[i].second) << i;
    }
}

TEST(ProgramOptionsTest, RefusesMistakesSayingWhat) {
    struct Case {
        std::vector<std::string> Args;
        OptionNames Names;
        const char* Error;
    };
    const Case cases[] = {
        {{"--fullscreen"}, NAMES, "unknown argument '--fullscreen'"},
        {{"-x"}, NAMES, "unknown argument '-x'"},
        {{"--seed"}, NAMES, "--seed needs a value"},
        {{"--seed="}, NAMES, "--seed needs a value"},
        {{"--seed", ""}, NAMES, "--seed needs a value"},
        {{"--keep-data=1"}, NAMES, "--keep-data takes no value"},
        {{"map.json"}, {{"--seed"}, {}, false}, "unknown argument 'map.json'"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ReadArguments(c.Args, c.Names, error)) << c.Args[0];
        EXPECT_EQ(error, c.Error);
    }
}

TEST(ProgramOptionsTest, HelpAndVersionAnswerWhereverTheyStand) {
    std::ostringstream out;
    // "--bad" comes first and is in no table, yet the usage is still printed.
    EXPECT_EQ(AnswerHelpOrVersion("ravok-x", "usage: ravok-x\n", {"--bad", "--help"}, out), 0);
    EXPECT_EQ(out.str(), "usage: ravok-x\n");
    // Empties the stream, so the next comparison sees only what the next call writes.
    out.str("");
    EXPECT_EQ(AnswerHelpOrVersion("ravok-x", "usage", {"--version"}, out), 0);
    EXPECT_EQ(out.str(), "ravok-x " + std::string(RAVOK_VERSION) + "\n");
    out.str("");
    EXPECT_FALSE(AnswerHelpOrVersion("ravok-x", "usage", {"--seed", "1"}, out));
    EXPECT_EQ(out.str(), "");
}

TEST(ProgramOptionsTest, CoordinatesAreTwoNumbersInRange) {
    std::optional<Coordinates> at = ReadCoordinates("-23.5505,-46.6333");
    ASSERT_TRUE(at);
    EXPECT_DOUBLE_EQ(at->Latitude, -23.5505);
    EXPECT_DOUBLE_EQ(at->Longitude, -46.6333);
    // A decimal comma is caught by the range: "-19,9321" reads as latitude -19 and longitude 9321,
    // far beyond 180.
    for (const char* refused : {"-23.5", "91,0", "0,180.5", "0,1,2", "nan,0", "0, 1", "-19,9321"})
        EXPECT_FALSE(ReadCoordinates(refused)) << refused;
}

}  // namespace
}  // namespace shell
