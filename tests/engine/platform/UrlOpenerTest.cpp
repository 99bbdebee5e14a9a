/*
 * Checks which links may be opened and what the openers do with the others. One test runs the link
 * check over a table, and the rest go through an opener, which has to apply the same check, log a
 * refusal and return false. The recording opener only lists its links, while the desktop one
 * starts a program.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Services.h"
#include "engine/platform/UrlOpener.h"
#include "support/TestWorld.h"

namespace {

class UrlOpenerTest : public testing_support::TestWorld {};

TEST_F(UrlOpenerTest, OpensOnlyWebAndGeoLinks) {
    struct Case {
        const char* Url;
        bool Openable;
    };
    // A link needs the http, https or geo scheme in either case, and something after it. The
    // refused rows cover an empty rest, other schemes, no scheme at all, and a space or line break
    // within the link.
    const Case cases[] = {
        {"https://maps.app.goo.gl/abc123", true},
        {"http://example.com/mapa?q=Shopping%20Center", true},
        {"HTTPS://EXAMPLE.COM", true},
        {"geo:-23.5505,-46.6333", true},
        {"https://", false},
        {"geo:", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.com", false},
        {"--help", false},
        {"", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n--version", false},
        {"maps.google.com", false},
    };
    // All rows share this one line, so the message names the link that failed.
    for (const Case& c : cases) EXPECT_EQ(engine::IsOpenableUrl(c.Url), c.Openable) << c.Url;
}

TEST_F(UrlOpenerTest, RecordsWhatItOpensAndRefusesTheRest) {
    engine::RecordingUrlOpener urls;
    EXPECT_TRUE(urls.Open("https://maps.app.goo.gl/abc123"));
    EXPECT_FALSE(urls.Open("file:///etc/passwd"));
    EXPECT_TRUE(urls.Open("geo:0,0"));
    // Links are kept in the order they were opened, and the refused one between them leaves no
    // entry.
    EXPECT_EQ(urls.Opened(),
              (std::vector<std::string>{"https://maps.app.goo.gl/abc123", "geo:0,0"}));
    EXPECT_TRUE(Log.Contains("[URL] Refused to open 'file:///etc/passwd'"));
}

TEST_F(UrlOpenerTest, DesktopOpenerStartsItsProgramOnlyForOpenableLinks) {
    // A stand-in program, so no browser starts during the tests.
    engine::DesktopUrlOpener opener("true");
    EXPECT_TRUE(opener.Open("https://example.com"));
    // Starting `true` succeeds, as the line above shows, so this false has to come from the check
    // of the link.
    EXPECT_FALSE(opener.Open("file:///etc/passwd"));
    EXPECT_TRUE(Log.Contains("[URL] Refused to open 'file:///etc/passwd'"));
    engine::DesktopUrlOpener missing("no-such-opener-program");
    // The link is fine here, so the result tells that the program could not be started.
    EXPECT_FALSE(missing.Open("https://example.com"));
    EXPECT_TRUE(Log.Contains("[URL] Could not start no-such-opener-program"));
}

TEST_F(UrlOpenerTest, TheAccessorRecordsWhenNoOpenerIsInstalled) {
    EXPECT_TRUE(engine::Urls().Open("https://example.com"));
    // The accessor's opener has to stay installed after the call, or its record would be lost. The
    // cast gives null for another kind of opener, which the next line catches.
    auto* recording =
        dynamic_cast<engine::RecordingUrlOpener*>(engine::Services::Find<engine::UrlOpener>());
    ASSERT_NE(recording, nullptr);
    EXPECT_EQ(recording->Opened().size(), 1u);
}

}  // namespace
