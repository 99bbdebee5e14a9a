#include <gtest/gtest.h>

#include <string_view>

#include "game/server/WhiteSpace.h"

namespace {

TEST(WhiteSpace, TrimsUnicodeWhiteSpaceAtBothEndsOnly) {
    struct Case {
        std::string_view Text;
        std::string_view Trimmed;
    };
    const Case cases[] = {
        {"heroi-0001", "heroi-0001"},
        {" heroi-0001 ", "heroi-0001"},
        {"\t\r\nheroi-0001\n", "heroi-0001"},
        {"\xC2\xA0heroi-0001\xC2\xA0", "heroi-0001"},            // no-break space
        {"\xE2\x80\x83\xE3\x80\x80heroi\xE2\x80\xAF", "heroi"},  // em, ideographic, narrow
        {"heroi 0001", "heroi 0001"},                            // inside stays
        {"   ", ""},
        {"", ""},
        {"\xE2\x80\x8B"
         "heroi",
         "\xE2\x80\x8B"
         "heroi"},  // zero-width space is no white space
        {" \xC3\xA9", "\xC3\xA9"},
        {"\xC2 heroi \xA0", "\xC2 heroi \xA0"},  // broken UTF-8 at the ends is left alone
    };
    for (const Case& c : cases)
        EXPECT_EQ(game::TrimWhiteSpace(c.Text), c.Trimmed) << '"' << c.Text << '"';
}

}  // namespace
