/*
 * Runs the destination catalogue through whole game sessions against a local event server and
 * checks what it shows, keeps on disk and asks for again. The fixture scripts the server: a test
 * sets the list, faults, pictures and kept settings first, then starts the scene with Boot and
 * steps frames until a condition holds. Picture requests are answered on the server's own threads,
 * so the state they share with the test is atomic, guarded by a mutex or filled in before any
 * request. Request counts, log lines and picture widths serve as evidence, since they tell a fresh
 * download from a kept copy.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/Services.h"
#include "engine/net/Network.h"
#include "engine/net/WebTransport.h"
#include "engine/render/PictureBudget.h"
#include "engine/render/Texture.h"
#include "engine/storage/FileSystem.h"
#include "game/geo/DestinationController.h"
#include "game/server/Authorization.h"
#include "game/server/ServerConfig.h"
#include "support/FakeEventServer.h"
#include "support/TransportClock.h"
#include "tests/game/geo/DestinationWorld.h"

using game::DestinationController;
namespace fs = std::filesystem;

namespace {

// The tests' event server with the destinations answer, which can be changed between runs,
// and pictures under /pics/, each a small PNG, whose answers can be held or slowed.
class DestinationCatalogue : public geo_test::DestinationWorld {
protected:
    DestinationCatalogue()
        : server([this](httplib::Server& routes) {
              routes.Get(R"(/pics/(.*))",
                         [this](const httplib::Request& req, httplib::Response& res) {
                             ServePicture(req, res);
                         });
          }) {}

    // The picture is 8 x 4 with the first and fourth byte of each four-byte pixel set. Its width
    // of 8 is what later checks look for to know that a thumbnail came from this default and not
    // from a picture a test supplied.
    void SetUp() override {
        DestinationWorld::SetUp();
        engine::NetworkService().SetReachable(true);
        engine::Texture texture("picture", 8, 4);
        for (size_t i = 0; i < texture.Pixels().size(); i += 4)
            texture.Pixels()[i] = texture.Pixels()[i + 3] = 255;
        picture = texture.EncodeToPNG();
        InstallServer();
    }

    // Both holds are lifted before the base class tears down. A picture handler waits on the
    // condition variable with no time limit, so one left held would keep its server thread blocked
    // for good.
    void TearDown() override {
        Hold(false);
        HoldPictures(false);
        DestinationWorld::TearDown();
    }

    // Runs on the server's threads, several at a time. The request is counted before the wait, so
    // a test can hold the answers and still see that the requests have arrived.
    void ServePicture(const httplib::Request& req, httplib::Response& res) {
        ++pictureRequests;
        // Requests in progress, this one included. A request leaves the count just before its
        // answer is handed back, so held and slowed ones are counted as running together.
        int now = ++picturesServed;
        // Raises the recorded maximum without a lock. A failed exchange reloads the current value
        // into the local one and tries again: with 3 running and 2 recorded, 3 is stored, but if
        // another thread has stored 4 meanwhile, the loop ends and 4 stays.
        for (int most = mostPicturesAtOnce; now > most;)
            if (mostPicturesAtOnce.compare_exchange_weak(most, now)) break;
        std::vector<uint8_t> bytes = picture;
        {
            std::unique_lock lock(mutex);
            // Waiting gives up the mutex, so HoldPictures can take it to change the flag. The
            // condition is tested again on waking, which also covers spurious wake-ups and a flag
            // that was never set.
            released.wait(lock, [this] { return !holdingPictures; });
            if (auto it = pictures.find(req.path); it != pictures.end()) bytes = it->second;
        }
        // The delay comes after the lock is released. Sleeping with it held would make the
        // requests run one after another and hide how many the catalogue sends at once.
        std::this_thread::sleep_for(std::chrono::milliseconds(pictureDelayMs));
        --picturesServed;
        res.set_content(std::string(bytes.begin(), bytes.end()), "image/png");
    }

    // Points the game at this server's address. The tests that restart the game call it again
    // before the next Boot.
    void InstallServer() {
        game::ServerConfig config;
        config.BaseUrl = server.BaseUrl();
        game::ServerConfig::Install(config);
    }

    std::string Url(const std::string& path) const { return server.Url(path); }

    // Keeps the destinations answers waiting until released.
    void Hold(bool hold) {
        server.SetFault("destinos", hold ? testing_support::ServerFault::STALL
                                         : testing_support::ServerFault::NONE);
        if (!hold) server.Release();
    }
    // Keeps the picture answers waiting until released.
    void HoldPictures(bool hold) {
        {
            // The flag changes under the mutex the handlers wait with. Otherwise a handler could
            // test the old value, miss the notification and then sleep on.
            std::lock_guard lock(mutex);
            holdingPictures = hold;
        }
        released.notify_all();
    }
    // A valid start, then a few bytes now and then: it never stalls and never ends in time.
    void Trickle() { server.SetFault("destinos", testing_support::ServerFault::TRICKLE); }

    void SetAnswer(std::string body) { server.SetBody("destinos", std::move(body)); }
    // How often the destinations were asked for.
    int DestinationRequests() {
        return static_cast<int>(server.Seen("GET", "/destinosravok").size());
    }

    // One destination record as the server lists it.
    std::string Record(int id, const std::string& name, const std::string& pictureUrl) const {
        // The name goes into the JSON and the maps link as it is, so it must need no escaping. All
        // records share one position, and the minimum distance is sent as text, "150.5", while the
        // coordinates are numbers, so the reader has to cope with both.
        return R"({"id":)" + std::to_string(id) + R"(,"title":{"rendered":")" + name +
               R"("},"destinos_ravok_initial_date":"01/12/2026","destinos_ravok_final_date":"31/12/2026",)"
               R"("destinos_ravok_latitude":-23.5505,"destinos_ravok_longitude":-46.6333,)"
               R"("destinos_ravok_google_maps":"https://maps.example/)" +
               name +
               R"(","destinos_ravok_banner":"","destinos_ravok_use_passwords":"on",)"
               R"("destinos_ravok_minimum_distance":"150.5","better_featured_image":{"source_url":")" +
               pictureUrl + R"("}})";
    }

    std::string TwoShops() const {
        // The two addresses differ on purpose: one has a subfolder and a lower-case ending, the
        // other an upper-case JPEG ending. Both are answered with PNG bytes unless a test says
        // otherwise, so the ending says nothing about the content.
        return "[" + Record(11, "Leste", Url("/pics/2026/Leste.png")) + "," +
               Record(12, "Oeste", Url("/pics/Oeste.JPEG")) + "]";
    }

    // The main scene's part that matters here: the event server client and the catalogue.
    void Boot() {
        // Both components are made inside the scene's build function, the client ahead of the
        // catalogue. Answers, faults, kept settings and replaced services have to be in place
        // before this is called, because the one frame stepped here may already use them.
        int index = Engine().Scenes().Add("Catalogue", [](engine::Scene& scene) {
            scene.CreateObject("Authorization").AddComponent<game::Authorization>();
            scene.CreateObject("DestinationController").AddComponent<DestinationController>();
        });
        Engine().Start(index);
        StepFrames(1);
        ASSERT_TRUE(DestinationController::Instance);
    }

    bool AllPicturesArrived() {
        // An empty list counts as not arrived, so a wait on this cannot succeed before the
        // catalogue has loaded. One picture that is refused keeps it false for good, which is why
        // tests with bad pictures wait on single entries instead.
        for (auto& destination : Destinations().Destinations)
            if (!destination->Thumbnail) return false;
        return !Destinations().Destinations.empty();
    }

    std::string Images() const { return DestinationController::GetImagesPath(); }
    // The local copy of a picture this server serves.
    std::string CopyOf(const std::string& path) const {
        // The name is derived from the full address. The server belongs to the fixture and
        // outlives a restart of the game, so the same path names the same copy in the second run.
        return DestinationController::GetFileName(Url(path));
    }

    std::mutex mutex;
    std::condition_variable released;
    // Read and written only with the mutex held.
    bool holdingPictures = false;
    // Set once in SetUp, before any request can come in, and only read afterwards, so the handlers
    // copy it without the lock.
    std::vector<uint8_t> picture;
    // Total over the whole test, never reset. It carries on across a restart, so a test compares
    // it with a value taken earlier.
    std::atomic<int> pictureRequests{0};
    std::atomic<int> picturesServed{0};
    std::atomic<int> mostPicturesAtOnce{0};
    std::atomic<int> pictureDelayMs{0};
    std::atomic<bool> trickle{false};
    std::map<std::string, std::vector<uint8_t>> pictures;  // by path; the default otherwise
    // Declared last so that it is built after the mutex, counters and maps its route handler uses,
    // and destroyed before them.
    testing_support::FakeEventServer server;
};

// A PNG of a few dozen bytes whose header claims a picture of that size.
std::vector<uint8_t> ClaimedPng(uint32_t width, uint32_t height) {
    // Holds a header and an end chunk but no pixel data, so the claimed size can only be learnt
    // from the header. At four bytes a pixel, 32768 x 32768 would need 4 GiB once decoded, from a
    // file of 45 bytes.
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n',
                                0,    0,   0,   13,  'I',  'H',  'D',  'R'};
    // PNG stores each side as four bytes, highest first: 32768 becomes 0, 0, 128, 0.
    for (uint32_t side : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) png.push_back(uint8_t(side >> shift));
    png.insert(png.end(),
               {8, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82});
    return png;
}

// The plain online run: both pictures are shown, the answer is kept in the settings and each
// picture gets a JPEG copy on disk. The thumbnails and the files are waited for separately, as one
// does not prove the other.
TEST_F(DestinationCatalogue, LoadsTheServersDestinationsAndKeepsTheAnswerAndJpegCopies) {
    SetAnswer(TwoShops());
    Boot();
    ASSERT_TRUE(StepUntil([&] { return AllPicturesArrived(); }));
    ASSERT_TRUE(StepUntil([&] {
        return engine::FileSystem::FileExists(CopyOf("/pics/2026/Leste.png")) &&
               engine::FileSystem::FileExists(CopyOf("/pics/Oeste.JPEG"));
    }));

    DestinationController& catalogue = Destinations();
    EXPECT_TRUE(catalogue.AllowedHunting);
    ASSERT_EQ(catalogue.Destinations.size(), 2u);
    EXPECT_EQ(catalogue.Destinations[0]->ID, "11");
    EXPECT_EQ(catalogue.Destinations[1]->Name, "Oeste");
    // The server writes the distance with a point. Read by the rules of a locale with a decimal
    // comma, the text would not give 150.5.
    EXPECT_FLOAT_EQ(catalogue.Destinations[0]->MinimumDistance, 150.5f) << "on a pt-BR device";
    EXPECT_TRUE(catalogue.Destinations[0]->UsePassword);
    EXPECT_EQ(catalogue.Destinations[0]->Thumbnail->Width(), 8);
    // The array is kept wrapped in an object under "info". Tests that prepare a kept answer must
    // write this same form.
    EXPECT_EQ(Setting(DestinationController::DESTINY_JSON_NAME), "{ \"info\":" + TwoShops() + "}");

    auto copy = engine::Texture::LoadFile(CopyOf("/pics/2026/Leste.png"));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->Width(), 8);
    auto bytes = engine::FileSystem::ReadAllBytes(CopyOf("/pics/2026/Leste.png"));
    ASSERT_TRUE(bytes && bytes->size() > 2);
    // 0xFF 0xD8 opens every JPEG file, while the server sent PNG bytes for this address, so the
    // picture was encoded again and not just saved.
    EXPECT_EQ((*bytes)[0], 0xFF) << "stored as JPEG whatever the source format";
    EXPECT_EQ((*bytes)[1], 0xD8);

    int requests = DestinationRequests();
    StepFrames(30);
    EXPECT_EQ(DestinationRequests(), requests) << "a pass with destinations ends the cycle";
}

// Holds both answers until the requests have arrived, then lets them finish while no frame is
// stepped. Copies that exist at that point can only have been written away from the frame loop.
TEST_F(DestinationCatalogue, PictureCopiesAreMadeOffTheFrameLoop) {
    SetAnswer(TwoShops());
    HoldPictures(true);
    Boot();
    ASSERT_TRUE(StepUntil([&] { return pictureRequests == 2; }));
    HoldPictures(false);
    // No frame runs from here until the transport is done with both pictures: whatever made
    // the copies was not the frame loop.
    auto* transport = engine::Services::Find<engine::WebTransport>();
    // Real time is used because game time stands still while no frame runs. The limit turns a
    // transport that never becomes idle into a failed check instead of a hang.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!transport->IsIdle() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(transport->IsIdle());
    EXPECT_FALSE(AllPicturesArrived()) << "the pictures are taken by a later frame";
    for (const char* path : {"/pics/2026/Leste.png", "/pics/Oeste.JPEG"})
        EXPECT_TRUE(engine::FileSystem::FileExists(CopyOf(path))) << path;

    std::vector<std::string> cached;
    // Subscribed before the next frame is stepped, so no notice is missed. The handler refers to
    // the local list and is therefore removed before the test ends.
    int subscription = DestinationController::PictureCached.Subscribe(
        [&](const std::string& file) { cached.push_back(file); });
    ASSERT_TRUE(StepUntil([&] { return AllPicturesArrived(); }));
    DestinationController::PictureCached.Unsubscribe(subscription);
    EXPECT_EQ(cached.size(), 2u) << "each copy is told of once the frame takes its picture";
}

// With nothing kept and no network there is nothing to load: hunting stays off and no request is
// sent. The success line in the log marks the start of a pass, so its count shows both that none
// began offline and that exactly one began on return.
TEST_F(DestinationCatalogue, FirstRunOfflineWaitsForTheNetworkAndLoadsWhenItReturns) {
    SetAnswer(TwoShops());
    engine::NetworkService().SetReachable(false);
    Boot();
    StepFrames(10);
    EXPECT_FALSE(Destinations().AllowedHunting);
    EXPECT_TRUE(Destinations().Destinations.empty());
    EXPECT_EQ(DestinationRequests(), 0);
    EXPECT_FALSE(Log.Contains("Success. You have internet connection!"));

    engine::NetworkService().SetReachable(true);
    StepFrames(1);
    EXPECT_EQ(Log.Count("Success. You have internet connection!"), 1u)
        << "a new pass starts within one frame";
    ASSERT_TRUE(StepUntil([&] { return Destinations().AllowedHunting; }));
    EXPECT_EQ(Destinations().Destinations.size(), 2u);
    EXPECT_TRUE(StepUntil([&] { return AllPicturesArrived(); }));
}

TEST_F(DestinationCatalogue, RunOfflineAfterASuccessfulOneUsesTheKeptAnswerAndPictures) {
    SetAnswer(TwoShops());
    Boot();
    // Waits for the files and not the thumbnails, since the second run has nothing else to read
    // the pictures from.
    ASSERT_TRUE(StepUntil([&] {
        return engine::FileSystem::FileExists(CopyOf("/pics/2026/Leste.png")) &&
               engine::FileSystem::FileExists(CopyOf("/pics/Oeste.JPEG"));
    }));

    RestartGame();
    InstallServer();
    engine::NetworkService().SetReachable(false);
    int pictures = pictureRequests;
    // Drops the first run's lines, so the check for the success line at the end speaks of the
    // second run alone.
    Log.Clear();
    Boot();
    ASSERT_TRUE(StepUntil([&] { return AllPicturesArrived(); }));
    EXPECT_TRUE(Destinations().AllowedHunting);
    ASSERT_EQ(Destinations().Destinations.size(), 2u);
    EXPECT_EQ(Destinations().Destinations[1]->Name, "Oeste");
    EXPECT_EQ(Destinations().Destinations[1]->Thumbnail->Width(), 8);
    EXPECT_EQ(pictureRequests, pictures) << "pictures come from the images folder";

    // Counted just before the network returns. A kept catalogue that has loaded ends the cycle as
    // a downloaded one does, so ten frames online must add nothing.
    int requests = DestinationRequests();
    engine::NetworkService().SetReachable(true);
    StepFrames(10);
    EXPECT_EQ(DestinationRequests(), requests) << "no new pass is scheduled";
    EXPECT_FALSE(Log.Contains("Success. You have internet connection!"));
}

TEST_F(DestinationCatalogue, ClientGoneWithItsSceneDoesNotLeaveThePassWaiting) {
    SetAnswer(TwoShops());
    Hold(true);
    Boot();
    // The client is destroyed only once its request has reached the server, so the pass is certain
    // to be in the middle of waiting for an answer.
    ASSERT_TRUE(StepUntil([&] { return DestinationRequests() == 1; }));
    engine::Destroy(game::Authorization::Instance->Owner());
    // The request is still held by the server: the pass must not wait for it.
    EXPECT_TRUE(StepUntil([&] {
        return Log.Contains("[Destinations] No event server client in the scene");
    })) << "the pass ended and a new one began";
    EXPECT_FALSE(Destinations().AllowedHunting);

    // The reloaded main scene brings a new client; the next pass uses it.
    Engine().CreateObject("Authorization").AddComponent<game::Authorization>();
    // Let go only after the new client exists. Until then the held answer could not be what ended
    // the first pass.
    Hold(false);
    ASSERT_TRUE(StepUntil([&] { return Destinations().AllowedHunting; }));
    EXPECT_EQ(Destinations().Destinations.size(), 2u);
}

// An empty list is a valid answer, unlike a failed download: it overwrites the two kept shops, so
// they are not used. It does not end the cycle either, which at least three requests prove.
TEST_F(DestinationCatalogue, EmptyArrayReplacesTheKeptAnswerAndPassesRepeat) {
    SetSetting(DestinationController::DESTINY_JSON_NAME, "{ \"info\":" + TwoShops() + "}");
    SetAnswer("[]");
    Boot();
    ASSERT_TRUE(StepUntil([&] { return DestinationRequests() >= 3; }));
    EXPECT_EQ(Setting(DestinationController::DESTINY_JSON_NAME), "{ \"info\":[]}");
    EXPECT_FALSE(Destinations().AllowedHunting);
    EXPECT_TRUE(Destinations().Destinations.empty());
}

// A server that fails is asked again later and later: after 1 s, then twice as long each time
// up to a minute, each wait a random part (half to all) of that; when the network comes back
// after a cut, at once, and from 1 s again.
TEST_F(DestinationCatalogue, AFailingServerIsAskedAgainLaterAndLater) {
    server.SetFault("destinos", testing_support::ServerFault::SERVER_ERROR);
    Log.Expect("Error downloading: HTTP 500");
    auto* transport = engine::Services::Find<engine::WebTransport>();
    // One frame, once every request sent before it has its answer: the game time of each
    // request is then the frame's.
    auto step = [&] {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!transport->IsIdle() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        StepFrames(1);
    };
    // Game times at which requests were noticed, one entry for each. The gaps between them are the
    // waits under test.
    std::vector<double> sentAt;
    // A catalogue that hammers the server ends the count early.
    auto stepFor = [&](double seconds) {
        // Stops at 30 requests as well as at the time given. 180 seconds of correct waits give far
        // fewer.
        for (double t = 0; t < seconds && sentAt.size() < 30; t += STEP) {
            step();
            while (static_cast<int>(sentAt.size()) < DestinationRequests())
                sentAt.push_back(Engine().UnscaledTime());
        }
    };
    Boot();
    // With the longest waits the requests fall at 0, 1, 3, 7, 15, 31, 63 and 123 s, which makes 8,
    // the next being due at 183 s. With the shortest they fall at 0, 0.5, 1.5, 3.5, 7.5, 15.5,
    // 31.5 and then every 30 s up to 151.5 s, which makes 11. The upper bound leaves some room.
    stepFor(180);
    // 0.5-1, 1-2, 2-4, ... 30-60, then 30-60 s each: far from a request every other frame.
    ASSERT_GE(sentAt.size(), 8u);
    EXPECT_LE(sentAt.size(), 14u);
    for (size_t i = 1; i < sentAt.size(); ++i) {
        // The first retry has a base of 1 s. The seventh would have 64 s and is cut to 60, so its
        // gap may be from 30 to 60 s.
        const double base = std::min(std::pow(2.0, static_cast<double>(i - 1)), 60.0);
        const double gap = sentAt[i] - sentAt[i - 1];
        // The spare frames are needed because a request sent in one frame may be noticed by the
        // server only during the next step, which shifts its recorded time.
        EXPECT_GE(gap, base / 2 - 2 * STEP) << "retry " << i;
        EXPECT_LE(gap, base + 3 * STEP) << "retry " << i;
    }

    engine::NetworkService().SetReachable(false);
    stepFor(5);
    // Taken after the five seconds offline, so anything still counted in that time is not mistaken
    // for the request that the network's return sets off.
    const size_t beforeReturn = sentAt.size();
    engine::NetworkService().SetReachable(true);
    stepFor(3 * STEP);
    ASSERT_EQ(sentAt.size(), beforeReturn + 1) << "the network's return is tried at once";
    // Long enough for the first wait of 0.5 to 1 s, yet too short for a second retry, which comes
    // at the earliest 1.5 s after the return. Carrying on from the old waits would give none at
    // all.
    stepFor(1.1);
    EXPECT_EQ(sentAt.size(), beforeReturn + 2) << "and the waits start from a second again";
}

TEST_F(DestinationCatalogue, PictureAddressesFromTheServerCannotReachOutsideTheImagesFolder) {
    const std::string settingsFile = (DataFolder() / "settings.sqlite3").string();
    // Three awkward addresses: a last part that begins with dots and is followed by a slash, an
    // encoded climb out of the folder, and a local file. The last one ends in ".png" so that its
    // scheme, not its ending, must be what rules it out.
    SetAnswer("[" + Record(1, "Dots", Url("/pics/..png/")) + "," +
              Record(2, "Escaped", Url("/pics/..%2F..%2Fevil.png")) + "," +
              Record(3, "Local", "file://" + settingsFile + ".png") + "]");
    Boot();
    // Only the first two can be waited for, as the third picture never arrives. The extra frames
    // after this give a stray write time to show up.
    ASSERT_TRUE(StepUntil([&] {
        return engine::FileSystem::FileExists(CopyOf("/pics/..png/")) &&
               engine::FileSystem::FileExists(CopyOf("/pics/..%2F..%2Fevil.png"));
    }));
    StepFrames(5);

    std::vector<std::string> outside;
    for (const auto& entry : fs::recursive_directory_iterator(DataFolder())) {
        std::string path = entry.path().string();
        // Whatever lies outside the game's own subfolder counts as stray, apart from the settings
        // database. Its name is matched by the beginning, so files the database keeps beside it
        // are left out too.
        if (entry.is_regular_file() &&
            !path.starts_with(DataFolder().string() + "/Pomerin-Zuldaveka/") &&
            !entry.path().filename().string().starts_with("settings.sqlite3"))
            outside.push_back(path);
    }
    // The message is only built when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(outside.empty()) << outside.front();
    EXPECT_FALSE(Destinations().Destinations[2]->Thumbnail) << "a file address is never fetched";
    EXPECT_TRUE(Log.Contains("[Destinations] Picture of 'Local' is not a web address"));
}

TEST_F(DestinationCatalogue, TwoPicturesEndingInTheSameNameKeepTwoCopies) {
    engine::Texture other("other", 6, 2);
    // Only the second address gets a picture of its own, 6 wide, while the first falls back to the
    // default, 8 wide. The second run is offline, so if one copy had overwritten the other, both
    // widths would be the same.
    pictures["/pics/b/same.png"] = other.EncodeToPNG();
    SetAnswer("[" + Record(1, "A", Url("/pics/a/same.png")) + "," +
              Record(2, "B", Url("/pics/b/same.png")) + "]");
    Boot();
    ASSERT_NE(CopyOf("/pics/a/same.png"), CopyOf("/pics/b/same.png"));
    ASSERT_TRUE(StepUntil([&] {
        return engine::FileSystem::FileExists(CopyOf("/pics/a/same.png")) &&
               engine::FileSystem::FileExists(CopyOf("/pics/b/same.png"));
    }));

    RestartGame();
    InstallServer();
    engine::NetworkService().SetReachable(false);
    Boot();
    ASSERT_TRUE(StepUntil([&] { return AllPicturesArrived(); }));
    EXPECT_EQ(Destinations().Destinations[0]->Thumbnail->Width(), 8);
    EXPECT_EQ(Destinations().Destinations[1]->Thumbnail->Width(), 6);
}

TEST_F(DestinationCatalogue, CopiesKeptUnderTheOldNameAreStillRead) {
    const std::string url = Url("/pics/2026/Leste.png");
    // The game has not started yet, so the folder has to be made here before a file can be written
    // into it.
    fs::create_directories(Images());
    engine::Texture kept("kept", 5, 5);
    engine::FileSystem::WriteAllBytes(DestinationController::GetLegacyFileName(url),
                                      kept.EncodeToJPG(75));
    // The old name is the last part of the address in lower case with a .jpg ending, so the "2026"
    // folder is lost. The images path already ends in a separator.
    EXPECT_EQ(DestinationController::GetLegacyFileName(url), Images() + "leste.jpg");
    SetSetting(DestinationController::DESTINY_JSON_NAME,
               "{ \"info\":[" + Record(11, "Leste", url) + "]}");
    engine::NetworkService().SetReachable(false);
    Boot();
    ASSERT_TRUE(StepUntil([&] { return AllPicturesArrived(); }));
    // The kept picture is 5 wide and the server's is 8, so the width shows which one was read.
    EXPECT_EQ(Destinations().Destinations[0]->Thumbnail->Width(), 5);
}

TEST_F(DestinationCatalogue, AtMostFourPicturesDownloadAtOnce) {
    // A transport with more workers than that, so the limit is the catalogue's own.
    engine::WebTransportSettings wide;
    wide.Workers = 12;
    engine::Services::Set(std::make_unique<engine::WebTransport>(wide));
    // Each answer takes at least 100 ms, so downloads allowed to overlap do overlap. Twelve
    // pictures, four at a time, need three rounds.
    pictureDelayMs = 100;
    std::string list = "[";
    for (int i = 0; i < 12; ++i)
        list += (i ? "," : "") + Record(i, "Shop" + std::to_string(i),
                                        Url("/pics/" + std::to_string(i) + "/shop.png"));
    SetAnswer(list + "]");
    Boot();
    ASSERT_TRUE(StepUntil([&] { return AllPicturesArrived(); }, 20));
    EXPECT_EQ(pictureRequests, 12);
    EXPECT_LE(mostPicturesAtOnce, 4);
    // Without a lower bound, a catalogue that fetched one picture after another would pass as
    // well. Four is not demanded, since how many really overlap depends on timing.
    EXPECT_GE(mostPicturesAtOnce, 2) << "they do run side by side";
}

TEST_F(DestinationCatalogue, APictureTooLargeOrOfAnotherFormatFailsLikeADownload) {
    pictures["/pics/huge.png"] = ClaimedPng(32768, 32768);
    // A GIF signature served under a .png name and as image/png: the refusal has to come from the
    // bytes themselves.
    const std::string gif = "GIF89a\xff\xff\xff\xff";
    pictures["/pics/old.png"] = std::vector<uint8_t>(gif.begin(), gif.end());
    SetAnswer("[" + Record(1, "Huge", Url("/pics/huge.png")) + "," +
              Record(2, "Gif", Url("/pics/old.png")) + "," +
              Record(3, "Fine", Url("/pics/fine.png")) + "]");
    Boot();
    ASSERT_TRUE(StepUntil([&] {
        return Destinations().Destinations.size() == 3 && Destinations().Destinations[2]->Thumbnail;
    }));
    // The result is not checked, as this only gives both refusals time to be logged. The exact
    // counts below decide the test.
    StepUntil([&] { return Log.Count("[Texture]") >= 2; }, 5);
    EXPECT_FALSE(Destinations().Destinations[0]->Thumbnail);
    EXPECT_FALSE(Destinations().Destinations[1]->Thumbnail);
    EXPECT_EQ(Log.Count("larger than where it is shown: 32768x32768"), 1u);
    EXPECT_EQ(Log.Count("is not a PNG or JPEG file"), 1u);
    EXPECT_FALSE(engine::FileSystem::FileExists(CopyOf("/pics/huge.png")));
}

// Thumbnails are decoded at the size the route screen shows them (700 x 500 on a 1080 x 1920
// screen), a JPEG of any size at its reduced scale and a PNG up to twice that; and a long
// catalogue's pictures held at once stay within the budget, the ones not shown read again
// from their copies when they are.
TEST_F(DestinationCatalogue, ThumbnailsAreDecodedAtTheirSizeAndHeldWithinTheBudget) {
    // 3 MiB is 3,145,728 bytes and a 700 x 500 picture takes 1,400,000, so two fit (2,800,000) and
    // a third does not (4,200,000).
    auto& budget = engine::Services::Set(std::make_unique<engine::PictureBudget>(3u << 20));
    engine::Texture camera("camera", 4096, 4096);
    for (size_t i = 0; i < camera.Pixels().size(); i += 4)
        camera.Pixels()[i] = camera.Pixels()[i + 3] = 255;
    pictures["/pics/camera.jpg"] = camera.EncodeToJPG(75);
    // One pixel wider than twice 700, the smallest step over the limit for a PNG. The 4096 x 4096
    // JPEG above is far larger and still accepted.
    pictures["/pics/large.png"] = engine::Texture("large", 1401, 1000).EncodeToPNG();
    std::string list = "[" + Record(1, "Camera", Url("/pics/camera.jpg")) + "," +
                       Record(2, "Grande", Url("/pics/large.png"));
    for (int i = 0; i < 10; ++i) {
        pictures["/pics/shop" + std::to_string(i) + ".jpg"] =
            engine::Texture("shop", 700, 500).EncodeToJPG(75);
        list += "," + Record(10 + i, "Loja" + std::to_string(i),
                             Url("/pics/shop" + std::to_string(i) + ".jpg"));
    }
    SetAnswer(list + "]");
    Boot();
    // Entry 1, the refused PNG, is left out or the wait would never end. The size is tested first,
    // which keeps the iterator and the index within the list.
    auto arrived = [&] {
        const auto& all = Destinations().Destinations;
        return all.size() == 12 &&
               std::all_of(all.begin() + 2, all.end(),
                           [](const auto& d) { return d->Thumbnail != nullptr; }) &&
               all[0]->Thumbnail;
    };
    ASSERT_TRUE(StepUntil(arrived));
    StepUntil([&] { return Log.Count("larger than where it is shown") >= 1; }, 5);
    EXPECT_EQ(Log.Count("larger than where it is shown: 1401x1000 (a PNG at most 1400x1000)"), 1u);
    EXPECT_FALSE(Destinations().Destinations[1]->Thumbnail);

    const auto& all = Destinations().Destinations;
    EXPECT_EQ(all[0]->Thumbnail->Width(), 700);
    EXPECT_EQ(all[0]->Thumbnail->Height(), 500);
    auto copy = engine::Texture::LoadFile(CopyOf("/pics/camera.jpg"));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->Width(), 700) << "the copy is of the picture as shown";
    StepFrames(1);
    EXPECT_LE(budget.HeldBytes(), budget.Budget());
    // Eleven pictures arrived, 15.4 MB in all, so some must have given up their pixels while their
    // thumbnail objects stay in place.
    int resident = 0;
    for (const auto& destination : all)
        if (destination->Thumbnail && destination->Thumbnail->Resident()) ++resident;
    EXPECT_LT(resident, 11) << "eleven of 1.4 MB are more than 3 MB";
    // Shown again, a picture reads its pixels back from its copy.
    for (const auto& destination : all) {
        if (!destination->Thumbnail) continue;
        // as_const picks the read-only Pixels(), so the picture is looked at and not opened for
        // change. All 1,400,000 bytes must be there even if they had been given up before.
        EXPECT_EQ(std::as_const(*destination->Thumbnail).Pixels().size(), 700u * 500u * 4u);
        StepFrames(1);
        EXPECT_LE(budget.HeldBytes(), budget.Budget());
    }
}

TEST_F(DestinationCatalogue, AnAnswerAboveTheLimitIsRefusedAndTheKeptOneUsed) {
    SetSetting(DestinationController::DESTINY_JSON_NAME, "{ \"info\":" + TwoShops() + "}");
    std::string list = "[";
    // Tested before each record, so the list ends with the record that takes it past 2 MiB and
    // 1000 bytes. It would be a valid catalogue if size did not matter.
    for (int i = 0; list.size() < 2u * 1024 * 1024 + 1000; ++i)
        list += (i ? "," : "") + Record(i, "Shop" + std::to_string(i), Url("/pics/x.png"));
    SetAnswer(list + "]");
    Boot();
    ASSERT_TRUE(StepUntil([&] { return Destinations().AllowedHunting; }, 30));
    EXPECT_EQ(Destinations().Destinations.size(), 2u) << "the kept answer";
    EXPECT_TRUE(Log.Contains("larger than 2097152 bytes"));
    EXPECT_EQ(game::Authorization::Instance->DestinyJson, "");
    // A refused answer leaves the kept one untouched, whereas an empty array replaces it.
    EXPECT_EQ(Setting(DestinationController::DESTINY_JSON_NAME), "{ \"info\":" + TwoShops() + "}");
}

TEST_F(DestinationCatalogue, AServerThatNeverFinishesIsLeftAtTheDeadline) {
    testing_support::TransportClock clock;
    engine::WebTransportSettings quick;
    quick.Deadline = std::chrono::milliseconds(1000);
    // The transport takes its time from this clock, so the deadline passes when the test moves the
    // clock and not after a real second.
    quick.Clock = clock.Function();
    auto& transport = engine::Services::Set(std::make_unique<engine::WebTransport>(quick));
    Trickle();
    SetSetting(DestinationController::DESTINY_JSON_NAME, "{ \"info\":" + TwoShops() + "}");
    Boot();
    // The request must be with the server before the clock jumps, so that it is an answer already
    // under way that runs out of time.
    ASSERT_TRUE(StepUntil([&] { return !server.Seen("GET", "/destinosravok").empty(); }));
    clock.Advance(quick.Deadline, transport);
    ASSERT_TRUE(StepUntil([&] { return Destinations().AllowedHunting; }, 10));
    EXPECT_EQ(Destinations().Destinations.size(), 2u) << "the kept catalogue, as offline";
    EXPECT_TRUE(Log.Contains("no complete answer within 1000 ms"));
}

}  // namespace
