// The game's persistent key-value store of integers and texts, an SQLite file in the
// persistent data folder. Every write is on disk when the call returns.
//
// A key holds one value of one type. Reading it as the other type gives that type's default
// (GetInt of a text reads 0, GetString of an integer reads ""), as an absent key does;
// HasKey is true either way and a write of the other type replaces the value.
// Use from the main thread only.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// One change of the store, as reported to write observers.
struct SettingsWrite {
    enum class Kind { TEXT, INT, DELETED };
    std::string_view Key;
    std::string_view Value;  // the new value as text (integers in decimal); "" when deleted
    Kind Type;
};

class SettingsStore {
public:
    using WriteObserver = std::function<void(const SettingsWrite&)>;

    // File name of the store inside the persistent data folder.
    static constexpr const char* FILE_NAME = "settings.sqlite3";
    // Connection settings of the store file (write-ahead log, a sync on every commit).
    static constexpr const char* PRAGMAS = "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;";

    // Opens (or creates) the store file, creating its folder. A file that is not a usable
    // store is renamed aside with a time suffix (kept, with an error line naming both paths)
    // and a new store is made in its place, holding the rows that can still be read from the
    // old one (one more error line says how many); if even that fails the store lives in memory for
    // this run, with an error line.
    explicit SettingsStore(const std::filesystem::path& file);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // The text under key, or "" when absent or an integer.
    std::string GetString(std::string_view key) const;
    // The integer under key, or 0 when absent or a text.
    int GetInt(std::string_view key) const;
    // True when key holds a value of either type.
    bool HasKey(std::string_view key) const;

    // Stores a text under key; true once it is on disk. Failures write an error line.
    bool SetString(std::string_view key, std::string_view value);
    // Stores an integer under key; true once it is on disk. Failures write an error line.
    bool SetInt(std::string_view key, int value);
    // Removes key (absent keys are fine); true once on disk.
    bool DeleteKey(std::string_view key);
    // Removes every key; observers hear one DELETED write per removed key.
    bool DeleteAll();

    // Adds an observer of every successful write, called after the write is on disk; returns
    // an id for RemoveWriteObserver.
    int OnWrite(WriteObserver observer);
    void RemoveWriteObserver(int id);

    // The file in use; empty when the store fell back to memory.
    const std::filesystem::path& File() const { return file; }

private:
    bool Open(const std::filesystem::path& path, std::string& failure, bool& busy);
    // Copies the settings still readable in a damaged store file into this one; how many.
    int Salvage(const std::filesystem::path& damaged);
    void Close();
    bool Step(sqlite3_stmt* statement, std::string_view key, std::string_view action);
    void Notify(const SettingsWrite& write);

    std::filesystem::path file;
    sqlite3* db = nullptr;
    sqlite3_stmt* selectValue = nullptr;
    sqlite3_stmt* upsertValue = nullptr;
    sqlite3_stmt* deleteValue = nullptr;
    std::vector<std::pair<int, WriteObserver>> observers;
    int nextObserverId = 1;
};

// The installed settings store.
SettingsStore& Settings();

}  // namespace engine
