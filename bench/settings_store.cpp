// Cost of one settings-store write against the same write done straight with SQLite: an
// autocommit INSERT OR REPLACE of the same row, on the same file, with the same pragmas and a
// statement prepared once. The store should cost at most 1.2 times the raw write.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "engine/storage/SettingsStore.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* KEY = "UserName";
constexpr const char* VALUE = "Ana Lucia | Shopping Center Norte";

// The store file shared by both benchmarks, in a folder removed at exit.
struct BenchFolder {
    BenchFolder() {
        std::string pattern = (fs::temp_directory_path() / "ravok-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) folder = pattern;
    }
    ~BenchFolder() {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    fs::path File() const { return folder / engine::SettingsStore::FILE_NAME; }
    fs::path folder;
};

BenchFolder& Folder() {
    static BenchFolder folder;
    return folder;
}

void SettingsStoreWrite(benchmark::State& state) {
    engine::SettingsStore store(Folder().File());
    for (auto _ : state) benchmark::DoNotOptimize(store.SetString(KEY, VALUE));
}

void RawSqliteWrite(benchmark::State& state) {
    // Opened after the store made the file and its table, as a second connection to it.
    { engine::SettingsStore create(Folder().File()); }
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(Folder().File().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) !=
            SQLITE_OK ||
        sqlite3_exec(db, engine::SettingsStore::PRAGMAS, nullptr, nullptr, nullptr) != SQLITE_OK) {
        state.SkipWithError("cannot open the store file");
        sqlite3_close(db);
        return;
    }
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO settings(key, value) VALUES(?1, ?2);", -1,
                       &insert, nullptr);
    for (auto _ : state) {
        sqlite3_bind_text(insert, 1, KEY, -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 2, VALUE, -1, SQLITE_STATIC);
        benchmark::DoNotOptimize(sqlite3_step(insert));
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_close(db);
}

BENCHMARK(RawSqliteWrite)->MinTime(2.0);
BENCHMARK(SettingsStoreWrite)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
