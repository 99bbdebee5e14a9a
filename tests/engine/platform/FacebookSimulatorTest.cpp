/*
 * Drives a FacebookSimulator through initialisation, login and a profile query, with a JSON
 * profile deciding how each step is answered. Session supplies the callbacks and collects what
 * they deliver. The tests read those records right after each call, so they rely on the answer
 * having arrived by the time the call returns. The steps run in order, since a login depends on
 * how Init ended and a query on how the login ended.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/platform/FacebookSimulator.h"
#include "support/LogCapture.h"

namespace {

using engine::FacebookProfile;
using engine::FacebookSimulator;

// The text must be well-formed JSON, since json::parse throws otherwise. A refused profile is
// recorded as a failure and replaced by a default one; ASSERT_TRUE could not be used here, as it
// works only in functions returning void.
FacebookProfile Parse(const char* text) {
    auto result = FacebookProfile::FromJson(nlohmann::json::parse(text));
    EXPECT_TRUE(result) << result.Error;
    return result ? *result.Profile : FacebookProfile{};
}

// The callbacks capture this, so a Session must stay alive and at the same address for as long as
// the simulator may call it.
struct Session {
    // Visibility changes in order of arrival: false when the game is covered, true when it is
    // shown again.
    std::vector<bool> Shown;
    std::vector<engine::FacebookLoginResult> Logins;
    std::vector<engine::FacebookGraphResult> Answers;
    int Inits = 0;

    void Start(FacebookSimulator& facebook) {
        facebook.Init([this] { ++Inits; }, [this](bool shown) { Shown.push_back(shown); });
    }
    void LogIn(FacebookSimulator& facebook) {
        facebook.LogInWithReadPermissions(
            {"public_profile", "email"},
            [this](const engine::FacebookLoginResult& r) { Logins.push_back(r); });
    }
    // The query does not list id, yet the answers expected below contain it.
    void AskProfile(FacebookSimulator& facebook) {
        facebook.API("/me?fields=first_name,last_name,email", engine::FacebookHttpMethod::GET,
                     [this](const engine::FacebookGraphResult& r) { Answers.push_back(r); });
    }
};

TEST(FacebookSimulator, AcceptedLoginAnswersTheProfileWithOrWithoutEmail) {
    struct Case {
        const char* Profile;
        const char* Raw;
    };
    // The first profile has no user_id and is answered with a default id; the second sets "42". A
    // missing email leaves the key out of the answer altogether, instead of giving null or an
    // empty string.
    const Case cases[] = {
        {R"({"login":"ok","first_name":"Ana","last_name":"Lima","email":"ana@example.com"})",
         R"({"id":"100000000000001","first_name":"Ana","last_name":"Lima","email":"ana@example.com"})"},
        {R"({"login":"ok","first_name":"Ana","last_name":"Lima","user_id":"42"})",
         R"({"id":"42","first_name":"Ana","last_name":"Lima"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Profile);
        FacebookSimulator facebook(Parse(c.Profile));
        Session session;
        session.Start(facebook);
        ASSERT_TRUE(facebook.IsInitialized());
        facebook.ActivateApp();
        EXPECT_EQ(facebook.ActivationCount(), 1);

        session.LogIn(facebook);
        // The size is asserted because the next line indexes the vector; a login that was never
        // answered would read past its end.
        ASSERT_EQ(session.Logins.size(), 1u);
        ASSERT_TRUE(session.Logins[0].AccessToken);
        EXPECT_TRUE(facebook.IsLoggedIn());
        EXPECT_EQ(facebook.CurrentAccessToken()->Permissions,
                  (std::vector<std::string>{"public_profile", "email"}));
        EXPECT_EQ(session.Shown, (std::vector<bool>{false, true})) << "covered, then shown";

        session.AskProfile(facebook);
        ASSERT_EQ(session.Answers.size(), 1u);
        // Compared as text, so the order of the keys counts too: id, first_name, last_name, email.
        EXPECT_EQ(session.Answers[0].RawResult, c.Raw);
        ASSERT_TRUE(session.Answers[0].ResultDictionary);
        EXPECT_EQ(session.Answers[0].ResultDictionary->at("first_name"), "Ana");
    }
}

TEST(FacebookSimulator, CancelledFailedAndUninitialisedLoginsLeaveNobodyLoggedIn) {
    testing_support::LogCapture log;
    struct Case {
        const char* Profile;
        bool Cancelled;
        bool Error;
        bool Initialised;
    };
    // An empty profile acts like "cancel", so cancelling is the default outcome. With "init_fail"
    // the simulator stays uninitialised, and a later login is answered with an error.
    const Case cases[] = {
        {R"({})", true, false, true},
        {R"({"login":"cancel"})", true, false, true},
        {R"({"login":"error"})", false, true, true},
        {R"({"login":"init_fail"})", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Profile);
        FacebookSimulator facebook(Parse(c.Profile));
        Session session;
        session.Start(facebook);
        EXPECT_EQ(session.Inits, 1) << "the completion comes whether or not it worked";
        EXPECT_EQ(facebook.IsInitialized(), c.Initialised);
        session.LogIn(facebook);
        ASSERT_EQ(session.Logins.size(), 1u);
        EXPECT_EQ(session.Logins[0].Cancelled, c.Cancelled);
        // A cancelled login is not an error: its Error must be empty, while a failed one must
        // carry text.
        EXPECT_EQ(!session.Logins[0].Error.empty(), c.Error);
        EXPECT_FALSE(session.Logins[0].AccessToken);
        EXPECT_FALSE(facebook.IsLoggedIn());

        // A query with nobody logged in is still answered once, with an error and no dictionary,
        // so a caller is not left waiting.
        session.AskProfile(facebook);
        ASSERT_EQ(session.Answers.size(), 1u);
        EXPECT_FALSE(session.Answers[0].Error.empty());
        EXPECT_FALSE(session.Answers[0].ResultDictionary);
    }
}

// The default simulator cancels the first login. SetProfile then takes effect without another
// Init, and LoginCount includes the cancelled attempt, hence 2.
TEST(FacebookSimulator, ProfileChangesAnswerTheNextLogin) {
    FacebookSimulator facebook;
    Session session;
    session.Start(facebook);
    session.LogIn(facebook);
    facebook.SetProfile(Parse(R"({"login":"ok","first_name":"Bia"})"));
    session.LogIn(facebook);
    ASSERT_EQ(session.Logins.size(), 2u);
    EXPECT_TRUE(session.Logins[0].Cancelled);
    EXPECT_TRUE(session.Logins[1].AccessToken);
    EXPECT_EQ(facebook.LoginCount(), 2);
}

TEST(FacebookSimulator, BadProfilesAreRefusedByField) {
    // An unknown outcome word, a wrong type, a profile that is not an object, and null. Null is
    // not treated as an absent key: leaving first_name out is accepted, as the "cancel" profile
    // shows.
    for (const char* text :
         {R"({"login":"maybe"})", R"({"email":3})", R"([])", R"({"first_name":null})"}) {
        auto result = FacebookProfile::FromJson(nlohmann::json::parse(text));
        EXPECT_FALSE(result) << text;
        EXPECT_TRUE(result.Error.starts_with("facebook profile: ")) << result.Error;
    }
}

}  // namespace
