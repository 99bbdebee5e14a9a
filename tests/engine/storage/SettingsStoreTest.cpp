/*
 * Runs a persistent key/value store against real files in temporary folders and checks what
 * callers and observers can rely on. The first tests write through one store object, then read
 * back through a second object on the same path, a second SQLite connection or a write observer.
 * The later ones build a good file, close the store, damage the file and open it again, expecting
 * the old file to be set aside and a working store in its place. There the log capture must start
 * after the damage and before that opening, so that it counts only the errors of the recovery. The
 * last test blocks the path itself and expects the store to carry on in memory.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/storage/FileSystem.h"
#include "engine/storage/SettingsStore.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
namespace fs = std::filesystem;

// GoogleTest builds a new fixture object for each test, so no settings pass from one test to the
// next. Nothing in the fixture creates the "data" folder, so opening the store has to make the
// missing parent as well.
class SettingsStoreTest : public ::testing::Test {
protected:
    fs::path StoreFile() const { return folder / "data" / SettingsStore::FILE_NAME; }
    std::unique_ptr<SettingsStore> Open() { return std::make_unique<SettingsStore>(StoreFile()); }

    // The stores are locals of the test bodies, so each is destroyed, and its file closed, before
    // this member is.
    testing_support::TempFolder folder;
};

TEST_F(SettingsStoreTest, ValuesSurviveClosingAndReopening) {
    {
        // The inner scope destroys this store before the second one opens the same file, so the
        // later reads can come only from disk.
        auto store = Open();
        store->SetString("AlreadyMadeRegister", "Wait");
        store->SetString("UserName", "Ana Lúcia");
        store->SetInt("ALLOWED_DEVICES", 1);
        store->SetString("ShoppingCenter", "");
        store->SetString("Gone", "x");
        store->DeleteKey("Gone");
    }
    auto store = Open();
    EXPECT_EQ(store->File(), StoreFile());
    EXPECT_EQ(store->GetString("AlreadyMadeRegister"), "Wait");
    EXPECT_EQ(store->GetString("UserName"), "Ana Lúcia");
    EXPECT_EQ(store->GetInt("ALLOWED_DEVICES"), 1);
    // GetString would give "" for a missing key too, so only HasKey can show that the empty value
    // was kept.
    EXPECT_TRUE(store->HasKey("ShoppingCenter"));
    EXPECT_FALSE(store->HasKey("Gone"));
}

TEST_F(SettingsStoreTest, AWriteIsCommittedWhenTheCallReturns) {
    auto store = Open();
    store->SetString("PASSWORD_USED", "ABC123");

    // A second connection sees the row while the store is still open: nothing waits in an
    // open transaction or a buffer.
    sqlite3* other = nullptr;
    // Without the create flag a missing file fails here instead of becoming a new empty database.
    ASSERT_EQ(sqlite3_open_v2(StoreFile().c_str(), &other, SQLITE_OPEN_READONLY, nullptr),
              SQLITE_OK);
    sqlite3_stmt* select = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(other, "SELECT value FROM settings WHERE key = 'PASSWORD_USED'",
                                 -1, &select, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(select), SQLITE_ROW);
    // The text pointer belongs to the statement and dies with it, so the bytes are copied into a
    // string before the finalize.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(sqlite3_column_text(select, 0))), "ABC123");
    // The statement goes first: sqlite3_close refuses with SQLITE_BUSY and leaves the connection
    // open while a statement is unfinalized.
    sqlite3_finalize(select);
    sqlite3_close(other);
}

// One write sequence on the key "k" and what each of the three reads must give afterwards. A read
// of the wrong type gives the same "" or 0 as a missing key, so expectedHasKey is what tells the
// two apart.
struct TypedReadCase {
    const char* name;
    std::function<void(SettingsStore&)> write;
    std::string expectedText;
    int expectedInt;
    bool expectedHasKey;
};
// Test names show the case's name, not its bytes.
void PrintTo(const TypedReadCase& c, std::ostream* out) { *out << c.name; }

class SettingsTypedReads : public ::testing::TestWithParam<TypedReadCase> {};

// This suite does not derive from the fixture above, so it makes its own folder and puts the store
// file directly in it.
TEST_P(SettingsTypedReads, ReadsFollowTheTypeOfTheLastWrite) {
    testing_support::TempFolder folder;
    SettingsStore store(folder / SettingsStore::FILE_NAME);
    GetParam().write(store);
    EXPECT_EQ(store.GetString("k"), GetParam().expectedText);
    EXPECT_EQ(store.GetInt("k"), GetParam().expectedInt);
    EXPECT_EQ(store.HasKey("k"), GetParam().expectedHasKey);
}

// A key holds one value of one type, and the last write decides both: after SetInt 7 and SetString
// "seven", GetInt gives 0, not the old 7. Text is never converted, so "42" read as an int is 0 as
// well. The string with the NUL passes its length of 7 because a plain literal would end after the
// fifth byte and never test what follows the NUL.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsTypedReads,
    ::testing::Values(
        TypedReadCase{"Absent", [](SettingsStore&) {}, "", 0, false},
        TypedReadCase{"TextReadAsInt", [](SettingsStore& s) { s.SetString("k", "42"); }, "42", 0,
                      true},
        TypedReadCase{"IntReadAsText", [](SettingsStore& s) { s.SetInt("k", 42); }, "", 42, true},
        TypedReadCase{"EmptyTextIsPresent", [](SettingsStore& s) { s.SetString("k", ""); }, "", 0,
                      true},
        TypedReadCase{"IntReplacedByText",
                      [](SettingsStore& s) {
                          s.SetInt("k", 7);
                          s.SetString("k", "seven");
                      },
                      "seven", 0, true},
        TypedReadCase{"TextReplacedByInt",
                      [](SettingsStore& s) {
                          s.SetString("k", "seven");
                          s.SetInt("k", -7);
                      },
                      "", -7, true},
        TypedReadCase{"SmallestInt", [](SettingsStore& s) { s.SetInt("k", INT_MIN); }, "", INT_MIN,
                      true},
        TypedReadCase{"LargestInt", [](SettingsStore& s) { s.SetInt("k", INT_MAX); }, "", INT_MAX,
                      true},
        TypedReadCase{"TextWithQuotesAndNul",
                      [](SettingsStore& s) { s.SetString("k", std::string("a'b\"c\0d", 7)); },
                      std::string("a'b\"c\0d", 7), 0, true},
        TypedReadCase{"DeletedKey",
                      [](SettingsStore& s) {
                          s.SetInt("k", 1);
                          s.DeleteKey("k");
                      },
                      "", 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsStoreTest, KeysThatLookLikeSqlAreJustKeys) {
    auto store = Open();
    const std::string key = "x'); DELETE FROM settings; --";
    // This row is the witness. It is stored first, so if the key's text ever ran as SQL, its
    // DELETE would have a row to remove and the last check would fail.
    store->SetString("other", "kept");
    store->SetString(key, "value");
    EXPECT_EQ(store->GetString(key), "value");
    store->DeleteKey(key);
    EXPECT_FALSE(store->HasKey(key));
    EXPECT_EQ(store->GetString("other"), "kept");
}

TEST_F(SettingsStoreTest, DeleteAllEmptiesTheStoreForGood) {
    {
        auto store = Open();
        store->SetString("a", "1");
        store->SetInt("b", 2);
        EXPECT_TRUE(store->DeleteAll());
        // Checked in the open store and again after reopening, since clearing only a copy in
        // memory would pass here and fail there.
        EXPECT_FALSE(store->HasKey("a"));
    }
    auto store = Open();
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_FALSE(store->HasKey("b"));
}

TEST_F(SettingsStoreTest, ObserversHearEveryWriteAfterItIsStored) {
    auto store = Open();
    std::vector<std::string> heard;
    store->OnWrite([&](const SettingsWrite& write) {
        const char* kind = write.Type == SettingsWrite::Kind::TEXT  ? "text"
                           : write.Type == SettingsWrite::Kind::INT ? "int"
                                                                    : "deleted";
        // The value must already be readable from the store when the observer runs.
        bool stored = write.Type == SettingsWrite::Kind::DELETED ? !store->HasKey(write.Key)
                                                                 : store->HasKey(write.Key);
        // Key and value are copied into the line, so it stays valid after the callback returns.
        // The suffix turns a notice sent too early into a text mismatch below.
        heard.push_back(std::string(kind) + " " + std::string(write.Key) + "=" +
                        std::string(write.Value) + (stored ? "" : " (not stored yet)"));
    });
    store->SetString("UserName", "Ana");
    store->SetInt("ALLOWED_DEVICES", 0);
    // Deleting a key that does not exist changes nothing and must send no notice.
    store->DeleteKey("absent");
    store->DeleteKey("UserName");
    store->SetString("a", "1");
    // DeleteAll sends one deleted notice for each key still there, here ALLOWED_DEVICES and a.
    // UserName was deleted earlier and is not announced twice.
    store->DeleteAll();
    // ElementsAre compares count and order, so an extra line such as "deleted absent=" fails just
    // like a missing one. Int values arrive as text, and deletions carry an empty value.
    EXPECT_THAT(heard, ElementsAre("text UserName=Ana", "int ALLOWED_DEVICES=0",
                                   "deleted UserName=", "text a=1",
                                   "deleted ALLOWED_DEVICES=", "deleted a="));
}

TEST_F(SettingsStoreTest, AnObserverRemovedDuringAWriteIsNotCalledAgain) {
    auto store = Open();
    int first = 0;
    int second = 0;
    // Declared before the first observer because that lambda captures it by reference; it gets its
    // real id below, before any write runs.
    int secondId = 0;
    store->OnWrite([&](const SettingsWrite&) {
        ++first;
        store->RemoveWriteObserver(secondId);
    });
    secondId = store->OnWrite([&](const SettingsWrite&) { ++second; });
    // The first observer removes the second in the middle of this write, and the second must be
    // skipped already, not just from the next write on. The second write removes the same id
    // again, which must do no harm.
    store->SetInt("a", 1);
    store->SetInt("a", 2);
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 0);
}

// A store file that is not a usable store: what breaks it is written over a good store.
struct BrokenStoreCase {
    const char* name;
    // Runs on the file of a closed store, so the store cannot write over the damage.
    std::function<void(const fs::path&)> breakFile;
};
// Test names show the case's name, not its bytes.
void PrintTo(const BrokenStoreCase& c, std::ostream* out) { *out << c.name; }

class SettingsBrokenFile : public ::testing::TestWithParam<BrokenStoreCase> {};

TEST_P(SettingsBrokenFile, IsMovedAsideKeptAndReplacedByAFreshStore) {
    testing_support::TempFolder folder;
    const fs::path file = folder / SettingsStore::FILE_NAME;
    {
        // 200 values of 100 bytes come to 20,000 bytes before keys and overhead, enough to reach
        // well past the pages that the damage case overwrites.
        SettingsStore store(file);
        for (int i = 0; i < 200; ++i)
            store.SetString("key" + std::to_string(i), std::string(100, 'v'));
    }
    GetParam().breakFile(file);
    // Read before the store opens the file again, as the reference for the check that the moved
    // file is unchanged.
    const auto brokenBytes = FileSystem::ReadAllBytes(file);
    ASSERT_TRUE(brokenBytes);

    testing_support::LogCapture log;
    SettingsStore store(file);

    std::vector<fs::path> aside;
    for (const auto& entry : fs::directory_iterator(folder.Path())) {
        const std::string name = entry.path().filename().string();
        // SQLite may keep "-wal" and "-shm" files beside a database; counting them would make one
        // moved store look like several.
        if (name.starts_with(std::string(SettingsStore::FILE_NAME) + ".broken-") &&
            !name.ends_with("-wal") && !name.ends_with("-shm"))
            aside.push_back(entry.path());
    }
    // Must stop the test on failure, because the lines below index aside[0].
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(FileSystem::ReadAllBytes(aside[0]), brokenBytes)
        << "the broken file is kept as it was";
    // None of these cases leaves a row that can be rescued, so the move is the only error. It has
    // to name both the old and the new path, so that a user can find the data.
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_THAT(log.Errors()[0], HasSubstr(file.string()));
    EXPECT_THAT(log.Errors()[0], HasSubstr(aside[0].string()));

    // A store that fell back to memory reports an empty path, so this also shows that the
    // replacement lives on disk.
    EXPECT_EQ(store.File(), file);
    EXPECT_FALSE(store.HasKey("key1"));
    EXPECT_TRUE(store.SetString("AlreadyMadeRegister", "Ok"));
    EXPECT_EQ(store.GetString("AlreadyMadeRegister"), "Ok");
}

// Replaces bytes in place. Opening for output alone would truncate the file; with the input flag
// added, the rest of the file stays and a missing file is not created. The stream closes on
// return, so the bytes are written out before a store opens the file.
void Overwrite(const fs::path& file, std::streamoff offset, const std::string& bytes) {
    std::fstream out(file, std::ios::in | std::ios::out | std::ios::binary);
    out.seekp(offset);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// With pages of 4096 bytes, the damage case overwrites bytes 4096 to 12287, which are pages 2 and
// 3. Losing the table's root on page 2 makes all its rows unreachable, unlike the single lost leaf
// in the next test.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsBrokenFile,
    ::testing::Values(BrokenStoreCase{"GarbageBytes",
                                      [](const fs::path& file) {
                                          FileSystem::WriteAllText(
                                              file,
                                              "this is not a database, just some garbage bytes");
                                      }},
                      BrokenStoreCase{"DamagedPages",
                                      [](const fs::path& file) {
                                          // Page 1 stays valid, so the file opens; the table's
                                          // pages do not.
                                          Overwrite(file, 4096, std::string(8192, '\xff'));
                                      }},
                      BrokenStoreCase{"SomeoneElsesDatabase",
                                      [](const fs::path& file) {
                                          // The old file has to go first, or CREATE TABLE would
                                          // fail on the settings table already in it. The new one
                                          // is a valid database with a table of the right name, so
                                          // only its columns give it away.
                                          fs::remove(file);
                                          sqlite3* db = nullptr;
                                          sqlite3_open(file.c_str(), &db);
                                          sqlite3_exec(
                                              db, "CREATE TABLE settings(name TEXT, data BLOB);",
                                              nullptr, nullptr, nullptr);
                                          sqlite3_close(db);
                                      }}),
    [](const auto& info) { return std::string(info.param.name); });

// A value long enough that 200 of them fill several pages.
std::string Value(int i) { return "value" + std::to_string(i) + std::string(100, 'v'); }

// Pages count from 1, so page 4 starts at byte 3 * 4096 = 12288. The root on page 2 stays whole
// and still leads to the leaves on either side of the damage.
TEST(SettingsStoreDamaged, RowsStillReadableMoveIntoTheNewStore) {
    testing_support::TempFolder folder;
    const fs::path file = folder / SettingsStore::FILE_NAME;
    {
        SettingsStore store(file);
        for (int i = 0; i < 200; ++i) store.SetString("key" + std::to_string(i), Value(i));
        store.SetInt("Counter", 7);
    }
    // Page 2 is the table's root; page 4 one of its leaves, whose rows are lost.
    Overwrite(file, 3 * 4096, std::string(4096, '\xff'));

    testing_support::LogCapture log;
    {
        // This opening does the rescue and then closes, so the store opened next shows that the
        // rescued rows were committed to disk.
        SettingsStore store(file);
        EXPECT_EQ(store.File(), file);
    }
    SettingsStore reopened(file);
    int kept = 0;
    for (int i = 0; i < 200; ++i) {
        std::string key = "key" + std::to_string(i);
        // A row may be lost, but one that is present must have its full value.
        if (!reopened.HasKey(key)) continue;
        ++kept;
        EXPECT_EQ(reopened.GetString(key), Value(i)) << key;
    }
    // A row needs at least 110 bytes for key and value, so one page holds at most 37 of the 200.
    // The loose bound of 100 spares the test from knowing the exact layout; the upper bound proves
    // that the damage did hit rows.
    EXPECT_GT(kept, 100) << "rows on both sides of the damaged page are kept";
    EXPECT_LT(kept, 200);
    EXPECT_EQ(reopened.GetInt("Counter"), 7);
    // The capture spans both openings, so two lines also mean that the rescued store reopened
    // without a complaint.
    ASSERT_EQ(log.Errors().size(), 2u);
    EXPECT_THAT(log.Errors()[1], HasSubstr("settings could still be read"));
}

TEST(SettingsStoreUnwritable, FallsBackToMemoryWithAnErrorLine) {
    testing_support::TempFolder folder;
    // A file where the store's folder should be: neither the folder nor the store can be made.
    FileSystem::WriteAllText(folder / "blocked", "a file, not a folder");
    const fs::path file = folder / "blocked" / SettingsStore::FILE_NAME;

    testing_support::LogCapture log;
    SettingsStore store(file);
    // An empty path is how the store tells callers that nothing will be saved.
    EXPECT_TRUE(store.File().empty());
    ASSERT_FALSE(log.Errors().empty());
    EXPECT_THAT(log.Errors().back(), HasSubstr("in memory"));
    EXPECT_EQ(FileSystem::ReadAllText(folder / "blocked"), "a file, not a folder");

    // Writes still succeed and read back in memory, so callers need no special path for this
    // state.
    EXPECT_TRUE(store.SetInt("ALLOWED_DEVICES", 1));
    EXPECT_EQ(store.GetInt("ALLOWED_DEVICES"), 1);
}

}  // namespace
}  // namespace engine
