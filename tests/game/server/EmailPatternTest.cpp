#include <gtest/gtest.h>

#include <string>

#include "game/server/EmailPattern.h"

namespace {

TEST(EmailPattern, AcceptsOnlyTextsMadeOfAddresses) {
    struct Case {
        std::string Text;
        bool Expected;
    };
    const Case cases[] = {
        {"ana@example.com", true},
        {"ana.lima+evento@mail.example.com.br", true},
        {"o'neil@example.com", true},
        {"joão.conceição@exemplo.com.br", true},  // \w takes accented letters
        {"zoë_ü@dömäin.de", true},
        {"ana_lima@exemplo-shop.com", true},
        {"ana\u203Flima@exemplo.com", true},        // connector punctuation (undertie)
        {"jose\u0301.silva@exemplo.com.br", true},  // e and a combining acute accent
        {"\u0301ana@exemplo.com", true},            // composes with nothing, but is a mark
        {"ana\u00A0lima@exemplo.com", false},       // a no-break space inside
        {"ana@examplecom", false},                  // no dot after the at sign
        {"ana@example.com foo", false},             // a trailing word is left over
        {" ana@example.com ", false},               // the form trims before it asks
        {"ana@example.com,bia@example.com", false},
        {"ana@@example.com", false},
        {"@example.com", false},
        {"ana@.com", false},
        {"ana..lima@example.com", false},
        {"", false},
        {"\xC3\x28@example.com", false},  // not UTF-8
        {"ana@example.com\n", false},
        {"ana@example.com'; DROP TABLE clientes; --", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(game::EmailPattern::IsEmail(c.Text), c.Expected) << '"' << c.Text << '"';
}

TEST(EmailPattern, TakesAtMost254Characters) {
    const std::string domain = "@example.com";
    std::string fits = std::string(254 - domain.size(), 'a') + domain;
    std::string accented;
    for (size_t i = 0; i < 254 - domain.size(); ++i) accented += "\xC3\xA9";  // é: two bytes
    EXPECT_TRUE(game::EmailPattern::IsEmail(fits));
    EXPECT_TRUE(game::EmailPattern::IsEmail(accented + domain)) << "characters, not bytes";
    EXPECT_FALSE(game::EmailPattern::IsEmail("a" + fits));
    EXPECT_FALSE(game::EmailPattern::IsEmail("\xC3\xA9" + accented + domain));
    // Counted in the composed form: e and its accent are one character.
    std::string decomposed;
    for (size_t i = 0; i < 254 - domain.size(); ++i) decomposed += "e\xCC\x81";
    EXPECT_TRUE(game::EmailPattern::IsEmail(decomposed + domain));
    EXPECT_FALSE(game::EmailPattern::IsEmail("e\xCC\x81" + decomposed + domain));
}

TEST(EmailPattern, LongTextEndsQuickly) {
    std::string text(20000, 'a');
    // Dots at the odd indexes give "a.a.", 10000 pairs ending in a dot, which offers a
    // backtracking matcher many places to split.
    for (size_t i = 1; i < text.size(); i += 2) text[i] = '.';
    EXPECT_FALSE(game::EmailPattern::IsEmail("a@" + text + "!"));
}

}  // namespace
