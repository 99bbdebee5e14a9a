/*
 * Checks how JSON answers of the WordPress event server become records, and how a registration
 * becomes a form body, without any network. An answer is first wrapped as the value of an info
 * key, and the collection parsers take that wrapped text. The Parse functions report a bad answer
 * in the log, which the tests read through a LogCapture made before the call; the Try functions
 * fill an error text instead. One bad record empties the whole result, while missing or null
 * fields just read as empty or zero.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "game/server/ServerRecords.h"
#include "support/LogCapture.h"

namespace game {
namespace {

// The body is joined in as plain text, not parsed and written again, so its spaces and its newline
// survive.
TEST(ServerRecords, WrapAnswerPutsTheBodyUnderInfoExactlyAsReceived) {
    EXPECT_EQ(WrapAnswer("[]"), "{ \"info\":[]}");
    EXPECT_EQ(WrapAnswer(" [ {\"id\":1} ]\n"), "{ \"info\": [ {\"id\":1} ]\n}");
}

TEST(ServerRecords, DestinationAnswerAsWordPressWritesItReadsEveryField) {
    // WordPress escapes slashes and non-ASCII letters; unknown keys come along.
    std::string body = R"([{"id":101,"date":"2024-03-01T10:00:00","slug":"x",
        "title":{"rendered":"Shopping Centro S\u00e3o Paulo"},
        "destinos_ravok_initial_date":"01\/03\/2024","destinos_ravok_final_date":"31\/12\/2099",
        "destinos_ravok_latitude":-23.5505,"destinos_ravok_longitude":-46.6333,
        "destinos_ravok_google_maps":"https:\/\/maps.google.com\/?q=-23.5505,-46.6333",
        "destinos_ravok_banner":"http:\/\/127.0.0.1\/banner.jpg",
        "destinos_ravok_use_passwords":"1","destinos_ravok_minimum_distance":"1000",
        "better_featured_image":{"id":7,"alt_text":"","source_url":"http:\/\/127.0.0.1\/sp.jpg"},
        "_links":{"self":[{"href":"x"}]}}])";
    DestinyCollection collection = ParseDestinyCollection(WrapAnswer(body));
    ASSERT_EQ(collection.Info.size(), 1u);
    const Destiny& d = collection.Info[0];
    EXPECT_EQ(d.Id, "101");
    EXPECT_EQ(d.Title.Rendered, "Shopping Centro São Paulo");
    EXPECT_EQ(d.DestinosRavokInitialDate, "01/03/2024");
    EXPECT_EQ(d.DestinosRavokFinalDate, "31/12/2099");
    EXPECT_DOUBLE_EQ(d.DestinosRavokLatitude, -23.5505);
    EXPECT_DOUBLE_EQ(d.DestinosRavokLongitude, -46.6333);
    EXPECT_EQ(d.DestinosRavokGoogleMaps, "https://maps.google.com/?q=-23.5505,-46.6333");
    EXPECT_EQ(d.DestinosRavokBanner, "http://127.0.0.1/banner.jpg");
    EXPECT_EQ(d.DestinosRavokUsePasswords, "1");
    EXPECT_EQ(d.DestinosRavokMinimumDistance, "1000");
    EXPECT_EQ(d.BetterFeaturedImage.SourceUrl, "http://127.0.0.1/sp.jpg");
}

TEST(ServerRecords, MissingOrNullKeysReadAsEmptyTextOrZero) {
    // A number field never set reads null from WordPress; a missing picture may be null too.
    testing_support::LogCapture log;
    // One record has no keys and the other has nulls: both must read the same, and neither may log
    // an error.
    DestinyCollection collection = ParseDestinyCollection(WrapAnswer(
        R"([{}, {"id":null,"title":null,"destinos_ravok_latitude":null,"better_featured_image":null}])"));
    ASSERT_EQ(collection.Info.size(), 2u);
    for (const Destiny& d : collection.Info) {
        EXPECT_EQ(d.Id, "");
        EXPECT_EQ(d.Title.Rendered, "");
        EXPECT_EQ(d.DestinosRavokLatitude, 0);
        EXPECT_EQ(d.DestinosRavokUsePasswords, "");
        EXPECT_EQ(d.BetterFeaturedImage.SourceUrl, "");
    }
    EXPECT_TRUE(log.Errors().empty());
}

struct IdCase {
    // JSON source of the id, put into the body as it stands, so the quotes decide whether the
    // parser sees a text or a number.
    const char* Json;
    const char* Expected;
};
// googletest finds PrintTo by argument lookup and uses it to show the case in its messages.
void PrintTo(const IdCase& c, std::ostream* os) { *os << c.Json; }

class RecordIds : public ::testing::TestWithParam<IdCase> {};

TEST_P(RecordIds, IdReadsAsItsDecimalText) {
    std::string body = std::string(R"([{"id":)") + GetParam().Json +
                       R"(,"password_ravok_passwords_shopping":"101"}])";
    PasswordsCollection codes = ParsePasswordsCollection(WrapAnswer(body));
    ASSERT_EQ(codes.Info.size(), 1u);
    EXPECT_EQ(codes.Info[0].Id, GetParam().Expected);
    AllowedDevicesCollection devices = ParseAllowedDevicesCollection(WrapAnswer(body));
    ASSERT_EQ(devices.Info.size(), 1u);
    EXPECT_EQ(devices.Info[0].Id, GetParam().Expected);
}

// A whole number in floating form is accepted, so 57.0 gives 57, while 1.5 is refused among the
// bad answers below. 18446744073709551615 is the largest unsigned 64-bit value and would not fit a
// signed one.
INSTANTIATE_TEST_SUITE_P(NumberOrText, RecordIds,
                         ::testing::Values(IdCase{"57", "57"}, IdCase{"\"57\"", "57"},
                                           IdCase{"57.0", "57"}, IdCase{"-3", "-3"},
                                           IdCase{"18446744073709551615", "18446744073709551615"},
                                           IdCase{"\"abc\"", "abc"}));

TEST(ServerRecords, EventCodeAndDeviceRecordsReadTheirFields) {
    PasswordsCollection codes = ParsePasswordsCollection(WrapAnswer(
        R"([{"id":204,"password_ravok_password":"usado-0001","password_ravok_used_password":"on",
             "password_ravok_passwords_shopping":"101",
             "password_ravok_passwords_shopping_name":"Shopping Centro"}])"));
    ASSERT_EQ(codes.Info.size(), 1u);
    EXPECT_EQ(codes.Info[0].PasswordRavokPassword, "usado-0001");
    EXPECT_EQ(codes.Info[0].PasswordRavokUsedPassword, "on");
    EXPECT_EQ(codes.Info[0].PasswordRavokPasswordsShopping, "101");
    EXPECT_EQ(codes.Info[0].PasswordRavokPasswordsShoppingName, "Shopping Centro");

    AllowedDevicesCollection devices = ParseAllowedDevicesCollection(
        WrapAnswer(R"([{"id":301,"alloweddevices_ravok_id":"TEST-DEVICE-0001"}])"));
    ASSERT_EQ(devices.Info.size(), 1u);
    EXPECT_EQ(devices.Info[0].AlloweddevicesRavokId, "TEST-DEVICE-0001");
}

struct BadCase {
    // Also the suffix of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* Name;
    std::string Text;  // the stored (wrapped) text
};
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.Name; }

class BadAnswers : public ::testing::TestWithParam<BadCase> {};

// Every bad answer gives an empty collection and exactly one error line, even when good
// records come before the bad one.
TEST_P(BadAnswers, GiveAnEmptyCollectionAndOneErrorLine) {
    const std::string& text = GetParam().Text;
    {
        // Each block has a capture of its own, so an error counted for one reader does not add to
        // the next.
        testing_support::LogCapture log;
        EXPECT_TRUE(ParseDestinyCollection(text).Info.empty());
        ASSERT_EQ(log.Errors().size(), 1u);
        // rfind with position 0 can match at the start only, so this is a prefix test.
        EXPECT_EQ(log.Errors()[0].rfind("[REST] Cannot read the destinations: ", 0), 0u)
            << log.Errors()[0];
    }
    {
        testing_support::LogCapture log;
        EXPECT_TRUE(ParsePasswordsCollection(text).Info.empty());
        EXPECT_EQ(log.Errors().size(), 1u);
    }
    {
        testing_support::LogCapture log;
        EXPECT_TRUE(ParseAllowedDevicesCollection(text).Info.empty());
        EXPECT_EQ(log.Errors().size(), 1u);
    }
}

// Readable by all three parsers, so a case that puts it first fails through the entry after it.
const std::string GOOD = R"({"id":1,"title":{"rendered":"a"}})";

// EmptyBody wraps to { "info":}, which is no JSON, whereas ObjectForArray and NoInfo are valid
// JSON of the wrong shape. TextIsNumber carries one number for each kind of record, so each reader
// meets a wrong type under a key of its own.
INSTANTIATE_TEST_SUITE_P(
    Shapes, BadAnswers,
    ::testing::Values(
        BadCase{"Empty", ""}, BadCase{"EmptyBody", WrapAnswer("")},
        BadCase{"Html", WrapAnswer("<html><body>Wi-Fi do shopping</body></html>")},
        BadCase{"Truncated", WrapAnswer("[" + GOOD + ",{\"id\":2,\"title\":")},
        BadCase{"ObjectForArray", WrapAnswer(R"({"code":"rest_no_route","data":{"status":404}})")},
        BadCase{"NoInfo", R"({"other":[]})"},
        BadCase{"RecordNotObject", WrapAnswer("[" + GOOD + ",[1,2]]")},
        BadCase{"RecordIsNumber", WrapAnswer("[" + GOOD + ",3]")},
        BadCase{"IdIsBoolean", WrapAnswer("[" + GOOD + ",{\"id\":true}]")},
        BadCase{"IdIsFraction", WrapAnswer("[{\"id\":1.5}]")},
        BadCase{
            "TextIsNumber",
            WrapAnswer(
                "[" + GOOD +
                R"(,{"destinos_ravok_use_passwords":1,"password_ravok_password":1,"alloweddevices_ravok_id":1}])")}),
    [](const ::testing::TestParamInfo<BadCase>& info) { return std::string(info.param.Name); });

TEST(ServerRecords, WrongTypesOfDestinationFieldsAreRefusedNamingTheKey) {
    struct Case {
        const char* Record;
        const char* Key;
    };
    // A wrong type is refused and not converted: the text "-23.5" is no latitude. For the number
    // inside title the message must name the inner key, rendered. Each record stands alone in its
    // array, hence entry 0.
    for (Case c : {Case{R"({"destinos_ravok_latitude":"-23.5"})", "\"destinos_ravok_latitude\""},
                   Case{R"({"title":"Shopping"})", "\"title\""},
                   Case{R"({"title":{"rendered":5}})", "\"rendered\""},
                   Case{R"({"better_featured_image":"x.jpg"})", "\"better_featured_image\""}}) {
        std::string error;
        EXPECT_FALSE(
            TryParseDestinyCollection(WrapAnswer(std::string("[") + c.Record + "]"), error));
        EXPECT_NE(error.find(c.Key), std::string::npos) << error;
        EXPECT_NE(error.find("entry 0"), std::string::npos) << error;
    }
}

TEST(ServerRecords, ANumberOutOfRangeIsRefusedNamingItsField) {
    // 1e400 is beyond the largest double, about 1.8e308. The record before it is good, so the
    // message must point at index 1, counted from 0.
    std::string body = R"([{"id":1},{"id":2,"destinos_ravok_latitude":1e400}])";
    std::string error;
    EXPECT_FALSE(TryReadDestinyAnswer(body, error));
    EXPECT_EQ(error, "\"[1].destinos_ravok_latitude\": number out of range");
    EXPECT_FALSE(TryParseDestinyCollection(WrapAnswer(body), error));
    // The path starts at the text that was parsed: the bare body gives [1], the wrapped one
    // info[1].
    EXPECT_EQ(error, "\"info[1].destinos_ravok_latitude\": number out of range");
    EXPECT_TRUE(ParseDestinyCollection(WrapAnswer(body)).Info.empty());
}

TEST(ServerRecords, ClientFormHasTheServerFieldsInOrder) {
    // The encoding works on UTF-8 bytes: ë becomes %C3%AB, a space becomes + and a real plus
    // becomes %2B.
    ClientForm form{"Zoë | Centro", "zoe@example.com", "+55 11", "101", "ABC"};
    EXPECT_EQ(
        form.ToForm().Encode(),
        "clientes_ravok_name=Zo%C3%AB+%7C+Centro&clientes_ravok_email=zoe%40example.com"
        "&clientes_ravok_phone=%2B55+11&clientes_ravok_shopping=101&clientes_ravok_uniqueID=ABC");
}

}  // namespace
}  // namespace game
