/*
 * Checks how the raw text of a Graph API answer is sorted into a dictionary, an error text or
 * neither, with the raw text kept as it came. Both tests call FacebookGraphResult::FromAnswer
 * directly, so they need no login and no network.
 */
#include <gtest/gtest.h>

#include "engine/platform/FacebookLogin.h"

namespace {

using engine::FacebookGraphResult;

TEST(FacebookGraphResult, AnswersBecomeADictionaryAnErrorOrNeither) {
    struct Case {
        const char* Answer;
        const char* Error;  // "" when the query worked
        bool Dictionary;
    };
    // An error object gives its message if it has one and otherwise its own JSON, as {"code":190}
    // shows. null, an array and JSON that is cut off give neither error nor dictionary, so a
    // missing error does not promise a dictionary.
    const Case cases[] = {
        {R"({"id":"42","first_name":"Lia"})", "", true},
        {R"({"error":{"message":"Invalid OAuth access token.","code":190}})",
         "Invalid OAuth access token.", false},
        {R"({"error":{"code":190}})", R"({"code":190})", false},
        {R"({"error":""})", "The Graph API answered an error", false},
        {"null", "", false},
        {"[1,2]", "", false},
        {"{\"id\":", "", false},
        {"", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Answer);
        const FacebookGraphResult result = FacebookGraphResult::FromAnswer(c.Answer);
        EXPECT_EQ(result.RawResult, c.Answer);
        EXPECT_EQ(result.Error, c.Error);
        EXPECT_EQ(result.ResultDictionary.has_value(), c.Dictionary);
    }
}

TEST(FacebookGraphResult, TextsStayAsTheyAreAndOtherValuesAsTheirJson) {
    const FacebookGraphResult result = FacebookGraphResult::FromAnswer(
        R"({"email":"lia@exemplo.com.br","age":30,"picture":{"url":"x"},"verified":true})");
    ASSERT_TRUE(result.ResultDictionary);
    EXPECT_EQ(result.ResultDictionary->at("email"), "lia@exemplo.com.br");
    EXPECT_EQ(result.ResultDictionary->at("age"), "30");
    EXPECT_EQ(result.ResultDictionary->at("picture"), R"({"url":"x"})");
    EXPECT_EQ(result.ResultDictionary->at("verified"), "true");
}

}  // namespace
