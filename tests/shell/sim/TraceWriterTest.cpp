#include <gtest/gtest.h>

#include <sstream>

#include "shell/sim/TraceWriter.h"

namespace shell {
namespace {

TEST(TraceWriterTest, LinesStartWithTimeAndEventInTheDocumentsFieldOrder) {
    std::ostringstream out;
    TraceWriter trace(&out);
    trace.State(3.1000000000000014, "INTRODUCTION", "REGISTER");
    trace.Request(4.25, "PUT", "http://eventadmin:abcd%20efgh@127.0.0.1:8089/wp-json/wp/v2/x/57",
                  200, "");
    trace.Setting(5, "ALLOWED_DEVICES", 1);
    trace.Expect(6, false, 3, "{\"state\":\"MENU\"}");
    EXPECT_EQ(
        out.str(),
        "{\"t\":3.1,\"event\":\"state\",\"from\":\"INTRODUCTION\",\"to\":\"REGISTER\"}\n"
        "{\"t\":4.25,\"event\":\"request\",\"method\":\"PUT\","
        "\"url\":\"http://127.0.0.1:8089/wp-json/wp/v2/x/57\",\"status\":200,\"error\":\"\"}\n"
        "{\"t\":5.0,\"event\":\"setting\",\"key\":\"ALLOWED_DEVICES\",\"value\":1}\n"
        "{\"t\":6.0,\"event\":\"expect\",\"ok\":false,\"step\":3,"
        "\"what\":\"{\\\"state\\\":\\\"MENU\\\"}\"}\n");
}

TEST(TraceWriterTest, UrlsLoseTheirCredentialsOnly) {
    struct Case {
        const char* Url;
        const char* Traced;
    };
    const Case cases[] = {
        {"http://u:p@h:8089/a?b=c", "http://h:8089/a?b=c"},
        {"https://u@h/a", "https://h/a"},
        {"http://h/a@b", "http://h/a@b"},
        {"http://h?mail=a@b", "http://h?mail=a@b"},
        {"/data/ARDataset/x.dat", "/data/ARDataset/x.dat"},
    };
    for (const Case& c : cases) EXPECT_EQ(WithoutCredentials(c.Url), c.Traced) << c.Url;
}

}  // namespace
}  // namespace shell
