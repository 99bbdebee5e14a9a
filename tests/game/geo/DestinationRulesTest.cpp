/*
 * Checks how the destination controller turns the server's texts into usable data: dates, picture
 * URLs, distances, flags and HTML titles. The date parser is tested as a plain static call, while
 * the other tests run on a started controller. Tests on whole records fill Destinies.Info by hand,
 * call TransformDestiniesInDestinations and read the outcome from Destinations. The clock, the
 * device locale and the record list are shared state, so each must be set before the call that
 * depends on it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/WallClock.h"
#include "game/geo/DestinationController.h"
#include "support/LogCapture.h"
#include "tests/game/geo/DestinationWorld.h"

using game::Destination;
using game::DestinationController;

namespace {

// The last two fields stay zero, so Day(2026, 12, 24) is exactly midnight, the edge on which the
// activity cases turn.
engine::LocalDateTime Day(int year, int month, int day, int hour = 0, int minute = 0) {
    return {year, month, day, hour, minute, 0, 0};
}

TEST(TreatDateTest, ReadsDayMonthYearAndTurnsEverythingElseIntoTheEarliestDate) {
    struct Case {
        const char* Text;
        engine::LocalDateTime Expected;
    };
    // One sentinel stands for an empty text and for a malformed one alike, so a caller cannot tell
    // them apart. As the earliest date it also lies before any real clock reading.
    const engine::LocalDateTime none = Destination::MinDateTime();
    const Case cases[] = {
        {"25/12/2019", Day(2019, 12, 25)},
        {"1/2/2020", Day(2020, 2, 1)},
        {"29/02/2020", Day(2020, 2, 29)},
        {"", none},
        {"2019-12-25", none},
        {"25/12", none},
        {"25/12/2019/1", none},
        // Texts that name no calendar day, or are not numbers, leave the date unknown.
        {"31/02/2019", none},
        {"29/02/2019", none},
        {"00/12/2019", none},
        {"12/13/2019", none},
        {"aa/12/2019", none},
        {"25/12/-2019", none},
        {"25/12/99999999999", none},
    };
    testing_support::LogCapture log;
    log.Expect("names no calendar day; it counts as unknown.");
    for (const Case& c : cases)
        EXPECT_EQ(DestinationController::TreatDate(c.Text), c.Expected) << c.Text;
    // This text has three numeric parts in the right order and fails only on the calendar, so the
    // message must quote it unchanged for an operator to find the entry.
    EXPECT_TRUE(
        log.Contains("[Destinations] The date '31/02/2019' names no calendar day; it "
                     "counts as unknown."));
}

class DestinationRules : public geo_test::DestinationWorld {
protected:
    // The base goes first: it cuts the network, installs the location service and sets the clock,
    // all of which must be in place before the controller runs its first frame.
    void SetUp() override {
        DestinationWorld::SetUp();
        StartController();
    }
};

TEST_F(DestinationRules, FileNameIsThePicturesLastNameWithAJpgEnding) {
    // The doubled slash at the end belongs to the expected path. Names are compared as whole
    // strings, so a normalised path would fail here.
    const std::string images = DataFolder().string() + "/Pomerin-Zuldaveka//";
    EXPECT_EQ(DestinationController::GetImagesPath(), images);
    struct Case {
        const char* Url;
        std::string Expected;
    };
    // The odd rows pin exact results. In "jpjpgg", taking out "jpg" leaves "jpg", and the new
    // ending makes "jpgjpg". A picture ending in the host, as in png.example, does not count, and
    // a URL without a usable picture name gives an empty text rather than a bare folder.
    const Case cases[] = {
        {"http://shop.example/wp-content/uploads/2019/05/Banner-Shop.png",
         images + "banner-shop.jpg"},
        {"https://shop.example/foto.JPEG", images + "foto.jpg"},
        {"https://shop.example/a/b/photo.jpg?size=large#top", images + "photo.jpg"},
        {"https://shop.example/pictures.png/thumbnail", images + "pictures._jpg"},
        {"https://shop.example/jpjpgg", images + "jpgjpg"},
        {"https://shop.example/a/b/thumbnail.gif", ""},
        {"https://shop.example/", ""},
        {"https://png.example/picture", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DestinationController::GetLegacyFileName(c.Url), c.Expected) << c.Url;
        // The copy's name: the same stem, eight hexadecimal digits of the URL, ".jpg".
        std::string name = DestinationController::GetFileName(c.Url);
        // Both functions must agree on which URLs have no name. The loop moves on here because the
        // length arithmetic below holds only for a real name.
        if (c.Expected.empty()) {
            EXPECT_EQ(name, "") << c.Url;
            continue;
        }
        // Dropping the three letters "jpg" keeps the dot: "banner-shop.jpg" leaves "banner-shop.",
        // and the copy is then "banner-shop." plus eight digits plus ".jpg", 12 characters more
        // than the stem.
        std::string stem = c.Expected.substr(0, c.Expected.size() - 3);
        // Fatal, because substr below throws when the name is shorter than the stem.
        ASSERT_EQ(name.size(), stem.size() + 12) << name;
        EXPECT_TRUE(name.starts_with(stem)) << name;
        EXPECT_TRUE(name.ends_with(".jpg")) << name;
        EXPECT_EQ(name.substr(stem.size(), 8).find_first_not_of("0123456789abcdef"),
                  std::string::npos)
            << name;
    }
    // Two pictures with the same last name in different folders need different copies, or one
    // would overwrite the other. The digits therefore have to depend on more than the last name.
    EXPECT_NE(DestinationController::GetFileName("https://a.example/a/same.png"),
              DestinationController::GetFileName("https://a.example/b/same.png"));
    // A fragment is not sent to the server, so both URLs fetch the same picture and must share one
    // copy.
    EXPECT_EQ(DestinationController::GetFileName("https://a.example/a/same.png#top"),
              DestinationController::GetFileName("https://a.example/a/same.png"));
}

TEST_F(DestinationRules, FileNameNeverLeavesTheImagesFolder) {
    const std::string images = DestinationController::GetImagesPath();
    // The rows mix plain and percent-encoded dots and separators, a backslash, an encoded zero
    // byte and a two-byte UTF-8 letter. Each must still yield a name, since an empty result would
    // fail the prefix check below.
    const char* hostile[] = {
        "http://evil.example/x/..png/",
        "http://evil.example/..%2F..%2Fsettings.sqlite3.png",
        "http://evil.example/..%5c..%5csettings.png",
        "http://evil.example/a\\..\\..\\settings.png",
        "http://evil.example/%2e%2e/%2e%2e/etc/passwd.png",
        "http://evil.example/x.png/../../../../tmp/evil",
        "file:///etc/png/",
        "http://evil.example/photo%00.png",
        "http://evil.example/caf\xc3\xa9.png",
    };
    for (const char* url : hostile) {
        std::string file = DestinationController::GetFileName(url);
        // Fatal, because the next line cuts off the prefix by length and is meaningful only if the
        // prefix is there.
        ASSERT_TRUE(file.starts_with(images)) << url;
        std::string name = file.substr(images.size());
        EXPECT_TRUE(name.ends_with("jpg")) << url;
        // The set has no slash, backslash or percent sign, so what follows the folder is a single
        // path component. The search goes byte by byte, so UTF-8 letters are caught too.
        EXPECT_EQ(name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789._-"),
                  std::string::npos)
            << url << " gives " << name;
        EXPECT_NE(name, "..") << url;
    }
}

TEST_F(DestinationRules, ActiveUntilTheEndOfTheLastDayWhateverTheFirstDay) {
    struct Case {
        const char* What;
        engine::LocalDateTime Now;
        engine::LocalDateTime Init;
        engine::LocalDateTime Final;
        bool Active;
    };
    const engine::LocalDateTime none = Destination::MinDateTime();
    // The final date is stored as the midnight that starts the last day, yet the whole day counts:
    // with 23 December as the final date, 23:59 on the 23rd is active and 00:00 on the 24th is
    // not. The first date does not hold anything back, and an unknown final date counts as long
    // past.
    const Case cases[] = {
        {"last day, morning", Day(2026, 12, 23, 9), Day(2026, 12, 20), Day(2026, 12, 23), true},
        {"last day, a minute to midnight", Day(2026, 12, 23, 23, 59), Day(2026, 12, 20),
         Day(2026, 12, 23), true},
        {"the midnight after the last day", Day(2026, 12, 24), Day(2026, 12, 20), Day(2026, 12, 23),
         false},
        {"ended yesterday", Day(2026, 12, 24, 12), Day(2026, 12, 20), Day(2026, 12, 23), false},
        {"not begun yet", Day(2026, 12, 1), Day(2026, 12, 20), Day(2026, 12, 23), true},
        {"no final date", Day(2026, 12, 1), Day(2026, 12, 20), none, false},
    };
    for (const Case& c : cases) {
        // Active() takes no time argument, so the clock has to be moved before the call.
        engine::Clock().Set(c.Now);
        Destination destination;
        destination.EventInitDate = c.Init;
        destination.EventFinalDate = c.Final;
        EXPECT_EQ(destination.Active(), c.Active) << c.What;
    }
}

// Builds a record in which only the name, the distance and the flag vary. The Id is fixed, so a
// test with two records must change one of them.
game::Destiny Record(const std::string& name, const std::string& minimumDistance,
                     const std::string& usePasswords) {
    game::Destiny record;
    record.Id = "7";
    record.Title.Rendered = name;
    record.DestinosRavokMinimumDistance = minimumDistance;
    record.DestinosRavokUsePasswords = usePasswords;
    record.DestinosRavokInitialDate = "20/12/2026";
    // Deliberately no calendar day, so transforming such a record logs the date message and leaves
    // the final date unknown.
    record.DestinosRavokFinalDate = "31/02/2026";
    record.DestinosRavokLatitude = -23.5505;
    record.DestinosRavokLongitude = -46.6333;
    record.DestinosRavokGoogleMaps = "https://maps.example/x";
    record.DestinosRavokBanner = "https://shop.example/banner.png";
    return record;
}

TEST_F(DestinationRules, MinimumDistanceAndEventCodeFlagAreReadFromTheServersTexts) {
    struct Case {
        const char* Locale;
        const char* MinimumDistance;
        float Expected;
    };
    Log.Expect("The date '31/02/2026' names no calendar day");
    // The server writes machine numbers; a device with a decimal comma must not read 150.5 as
    // 1505. A value written with the device's own comma still reads.
    const Case distances[] = {
        {"pt-BR", "150.5", 150.5f},  {"en-US", "150.5", 150.5f}, {"pt-BR", "150,5", 150.5f},
        {"pt-BR", "1000", 1000.0f},  {"pt-BR", "abc", 1000.0f},  {"pt-BR", "", 1000.0f},
        {"en-US", "1,500", 1500.0f},
    };
    for (const Case& c : distances) {
        // Set before the transform, which converts the text to a number. "1,500" shows the
        // difference: 1500 under en-US, where the comma groups thousands, whereas "150,5" under
        // pt-BR is 150.5.
        Device().Locale = c.Locale;
        Destinations().Destinies.Info = {Record("Shop", c.MinimumDistance, "")};
        Destinations().TransformDestiniesInDestinations(false);
        // The list still holds the previous round's destination, so a size of one also proves that
        // a transform replaces the list instead of adding to it.
        ASSERT_EQ(Destinations().Destinations.size(), 1u);
        EXPECT_FLOAT_EQ(Destinations().Destinations[0]->MinimumDistance, c.Expected)
            << c.Locale << " " << c.MinimumDistance;
    }

    struct Flag {
        const char* Text;
        bool UsePassword;
    };
    // Only "1" and "on" in any letter case switch the flag on. The match covers the whole text, so
    // a trailing space is enough to switch it off.
    const Flag flags[] = {{"1", true},     {"on", true}, {"ON", true}, {"On", true},
                          {"true", false}, {"0", false}, {"", false},  {"on ", false}};
    for (const Flag& f : flags) {
        Destinations().Destinies.Info = {Record("Shop", "10", f.Text)};
        Destinations().TransformDestiniesInDestinations(false);
        EXPECT_EQ(Destinations().Destinations[0]->UsePassword, f.UsePassword) << f.Text;
    }
}

TEST_F(DestinationRules, TransformKeepsTheServersOrderAndEveryField) {
    // Starting the controller has already logged lines; clearing them lets the counts below cover
    // this transform alone.
    Log.Clear();
    Destinations().Destinies.Info = {Record("Shopping Leste", "150.5", "on"),
                                     Record("Shopping Oeste", "20", "")};
    Destinations().Destinies.Info[1].Id = "8";
    Destinations().TransformDestiniesInDestinations(false);

    ASSERT_EQ(Destinations().Destinations.size(), 2u);
    const Destination& first = *Destinations().Destinations[0];
    EXPECT_EQ(first.ID, "7");
    EXPECT_EQ(first.Name, "Shopping Leste");
    EXPECT_EQ(first.ExternalLink, "https://maps.example/x");
    EXPECT_EQ(first.Banner, "https://shop.example/banner.png");
    EXPECT_DOUBLE_EQ(first.Latitude, -23.5505);
    EXPECT_DOUBLE_EQ(first.Longitude, -46.6333);
    EXPECT_EQ(first.EventInitDate, Day(2026, 12, 20));
    EXPECT_EQ(first.EventFinalDate, Destination::MinDateTime()) << "31 February is no day";
    EXPECT_TRUE(Log.Contains("The date '31/02/2026' names no calendar day"));
    // Record fills in neither a website nor a picture object, so both must stay unset after the
    // transform.
    EXPECT_TRUE(first.Website.empty());
    EXPECT_FALSE(first.Thumbnail);
    EXPECT_EQ(Destinations().Destinations[1]->ID, "8");
    EXPECT_EQ(Log.Count("Destino: Shopping Leste"), 1u);
    EXPECT_EQ(Log.Count("Destino: Shopping Oeste"), 1u);
}

// The server's titles are HTML; the route screen and the menu show what the operator typed.
TEST_F(DestinationRules, ANameIsTheTitlesPlainText) {
    Log.Expect("names no calendar day");
    // 8220 and 8221 are the decimal forms of U+201C and U+201D, so numeric entities and the named
    // &amp; must both be decoded.
    Destinations().Destinies.Info = {Record("Shopping &#8220;A &amp; B&#8221;", "10", "")};
    Destinations().TransformDestiniesInDestinations(false);
    ASSERT_EQ(Destinations().Destinations.size(), 1u);
    EXPECT_EQ(Destinations().Destinations[0]->Name, "Shopping \u201CA & B\u201D");
}

}  // namespace
