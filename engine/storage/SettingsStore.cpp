/*
 * Keeps settings as rows of one SQLite table, read and written through three statements that Open
 * prepares once and Close releases. The constructor tries the given file, then a fresh file after
 * moving an unusable one aside and salvaging its rows, then memory. Each use of a prepared
 * statement binds, steps and resets it, and only after that does a successful write reach the
 * observers through Notify. If no store could be opened the statements stay null, and reads give
 * defaults while writes return false.
 */
#include "engine/storage/SettingsStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/Services.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

// The value column has no declared type, so SQLite keeps an integer an integer and a text a text.
// GetInt and GetString rely on that when they test the stored type; a TEXT column would turn 5
// into "5" and GetInt would read 0.
constexpr const char* SCHEMA =
    "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;";
// How long SQLite keeps retrying a locked file before it reports busy.
constexpr int BUSY_TIMEOUT_MS = 2000;

// Resets a statement when a call is done with it, whatever path it leaves by.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : statement(statement) {}
    ~StatementUse() {
        // A SELECT that has returned a row keeps its read transaction open until the reset.
        // Clearing the bindings then drops the pointers to the caller's text.
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    sqlite3_stmt* statement;
};

void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    // SQLITE_STATIC means SQLite does not copy the text, so it must stay alive until the
    // StatementUse of the same scope clears it. The length is passed because a string_view need
    // not end in a zero.
    sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

std::string TimeSuffix() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// Renames the store file (and its write-ahead log, which belongs to it) to a free name with a
// time suffix; returns the new path of the store file, or empty when it could not be moved.
fs::path MoveAside(const fs::path& file) {
    std::error_code error;
    if (!fs::is_regular_file(file, error)) return {};
    std::string base = file.string() + ".broken-" + TimeSuffix();
    fs::path aside = base;
    // If the name is taken, "-2", "-3" and so on are tried, so an earlier file set aside is not
    // overwritten.
    for (int n = 2; fs::exists(aside, error); ++n) aside = base + "-" + std::to_string(n);
    fs::rename(file, aside, error);
    if (error) return {};
    for (const char* companion : {"-wal", "-shm"}) {
        fs::path from = file.string() + companion;
        std::error_code ignored;
        // SQLite finds the log by the store's name plus "-wal". Moving it along keeps commits not
        // yet merged into the old file readable by Salvage, and keeps the new store from meeting a
        // log that is not its own.
        if (fs::exists(from, ignored)) fs::rename(from, aside.string() + companion, ignored);
    }
    return aside;
}

}  // namespace

SettingsStore::SettingsStore(const fs::path& path) {
    std::error_code error;
    if (!path.parent_path().empty()) fs::create_directories(path.parent_path(), error);

    std::string failure;
    bool busy = false;
    if (Open(path, failure, busy)) {
        // Set only once a file has opened, so File() stays empty when the store ends up in memory.
        file = path;
        return;
    }
    if (busy) {
        // Another program holds the file: leave it alone rather than move a live store.
        Debug::LogError("[Settings] The settings store " + path.string() +
                        " is locked by another program (" + failure +
                        "); settings of this run are kept in memory only.");
    } else {
        // Open has closed its connection before it returns false, so the file is no longer held
        // here when it is renamed.
        fs::path aside = MoveAside(path);
        if (!aside.empty()) {
            Debug::LogError("[Settings] The settings store " + path.string() +
                            " could not be used (" + failure + "); it was moved to " +
                            aside.string() + " and a new store was created.");
            if (Open(path, failure, busy)) {
                file = path;
                if (int kept = Salvage(aside); kept > 0)
                    Debug::LogError("[Settings] " + std::to_string(kept) +
                                    " settings could still be read from " + aside.string() +
                                    " and were kept.");
                return;
            }
        }
        Debug::LogError("[Settings] Cannot create the settings store " + path.string() + " (" +
                        failure + "); settings of this run are kept in memory only.");
    }
    if (!Open(":memory:", failure, busy))
        Debug::LogError("[Settings] Cannot open an in-memory store (" + failure + ").");
}

SettingsStore::~SettingsStore() { Close(); }

// Leaves either a connection with all three statements ready, or, through Close, everything null
// so that the next attempt starts afresh. The table is created before the statements are prepared,
// because preparing them fails without it; the first step that fails ends the chain with its code.
bool SettingsStore::Open(const fs::path& path, std::string& failure, bool& busy) {
    busy = false;
    int code =
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto fail = [&](int rc) {
        // The message belongs to the connection, so it is copied before Close destroys it.
        failure = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        // The low byte of an extended code is its primary code: 261 (busy during recovery) & 0xff
        // gives 5, SQLITE_BUSY.
        int primary = rc & 0xff;
        busy = primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
        Close();
        return false;
    };
    if (code != SQLITE_OK) return fail(code);
    sqlite3_busy_timeout(db, BUSY_TIMEOUT_MS);

    // A file whose pages are damaged still opens; the check finds it before a read fails.
    sqlite3_stmt* check = nullptr;
    code = sqlite3_prepare_v2(db, "PRAGMA quick_check;", -1, &check, nullptr);
    if (code != SQLITE_OK) return fail(code);
    code = sqlite3_step(check);
    // A sound file answers with the single row "ok"; otherwise the first row describes a problem.
    bool healthy =
        code == SQLITE_ROW &&
        std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
    // Finalized before the results are judged, because Close does not know this statement and
    // SQLite refuses to close a connection that still has one.
    sqlite3_finalize(check);
    if (code != SQLITE_ROW) return fail(code);
    if (!healthy) {
        // busy stays false here, which lets the constructor move the file aside.
        failure = "the database is damaged";
        Close();
        return false;
    }

    // The table's shape is checked (by preparing the statements) before the journal mode is
    // set, so a file that turns out not to be ours is moved aside exactly as it was.
    if ((code = sqlite3_exec(db, SCHEMA, nullptr, nullptr, nullptr)) != SQLITE_OK ||
        (code = sqlite3_prepare_v3(db, "SELECT value FROM settings WHERE key = ?1;", -1,
                                   SQLITE_PREPARE_PERSISTENT, &selectValue, nullptr)) !=
            SQLITE_OK ||
        (code = sqlite3_prepare_v3(
             db, "INSERT OR REPLACE INTO settings(key, value) VALUES(?1, ?2);", -1,
             SQLITE_PREPARE_PERSISTENT, &upsertValue, nullptr)) != SQLITE_OK ||
        (code = sqlite3_prepare_v3(db, "DELETE FROM settings WHERE key = ?1;", -1,
                                   SQLITE_PREPARE_PERSISTENT, &deleteValue, nullptr)) !=
            SQLITE_OK ||
        (code = sqlite3_exec(db, PRAGMAS, nullptr, nullptr, nullptr)) != SQLITE_OK)
        return fail(code);
    return true;
}

namespace {

// Copies the rows a scan of the damaged file reaches into the new store, stopping at the first
// damaged page; the count of rows copied.
int CopyRows(sqlite3* from, sqlite3_stmt* insert, const char* scan) {
    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(from, scan, -1, &select, nullptr) != SQLITE_OK) {
        sqlite3_finalize(select);
        return 0;
    }
    int copied = 0;
    // The end of the table and a damaged page both end the loop, and the rows copied until then
    // count.
    while (sqlite3_step(select) == SQLITE_ROW) {
        // Rows of other types are passed over, since neither getter could return them.
        int type = sqlite3_column_type(select, 1);
        if (sqlite3_column_type(select, 0) != SQLITE_TEXT ||
            (type != SQLITE_TEXT && type != SQLITE_INTEGER))
            continue;
        StatementUse use(insert);
        sqlite3_bind_value(insert, 1, sqlite3_column_value(select, 0));
        sqlite3_bind_value(insert, 2, sqlite3_column_value(select, 1));
        // An ignored duplicate also finishes with SQLITE_DONE, so the change count decides. With
        // four readable rows the first scan adds 4 and the second 0, giving 4 and not 8.
        if (sqlite3_step(insert) == SQLITE_DONE && sqlite3_changes(sqlite3_db_handle(insert)) > 0)
            ++copied;
    }
    sqlite3_finalize(select);
    return copied;
}

}  // namespace

int SettingsStore::Salvage(const fs::path& damaged) {
    sqlite3* from = nullptr;
    if (sqlite3_open_v2(damaged.c_str(), &from, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // A failed open can still hand back a connection that has to be released.
        sqlite3_close(from);
        return 0;
    }
    sqlite3_stmt* insert = nullptr;
    int kept = 0;
    if (sqlite3_prepare_v2(db, "INSERT OR IGNORE INTO settings(key, value) VALUES(?1, ?2);", -1,
                           &insert, nullptr) == SQLITE_OK) {
        // A scan stops at the first damaged page; one from each end reaches the rows on both
        // sides of it.
        sqlite3_exec(db, "BEGIN;", nullptr, nullptr, nullptr);
        // Both scans share one transaction, so the rows are synced to disk together instead of one
        // by one. If a damaged page lies between b and d in keys a to d, this scan brings a and b
        // and the next one d.
        kept += CopyRows(from, insert, "SELECT key, value FROM settings ORDER BY key ASC;");
        kept += CopyRows(from, insert, "SELECT key, value FROM settings ORDER BY key DESC;");
        sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
    }
    sqlite3_finalize(insert);
    sqlite3_close(from);
    return kept;
}

// Statements go first, because sqlite3_close refuses while any is left. Null pointers are accepted
// throughout, so this also serves a half-finished Open and a second call.
void SettingsStore::Close() {
    for (sqlite3_stmt** statement : {&selectValue, &upsertValue, &deleteValue}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    sqlite3_close(db);
    db = nullptr;
}

std::string SettingsStore::GetString(std::string_view key) const {
    if (!selectValue) return {};
    StatementUse use(selectValue);
    BindText(selectValue, 1, key);
    // The type is tested before the value is fetched, because sqlite3_column_text would convert an
    // integer 7 to "7" instead of leaving the default.
    if (sqlite3_step(selectValue) != SQLITE_ROW ||
        sqlite3_column_type(selectValue, 0) != SQLITE_TEXT)
        return {};
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(selectValue, 0));
    // The copy is made before the statement is reset, which would invalidate the pointer. Taking
    // the length from SQLite keeps zero bytes inside the text.
    return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(selectValue, 0)));
}

int SettingsStore::GetInt(std::string_view key) const {
    if (!selectValue) return 0;
    StatementUse use(selectValue);
    BindText(selectValue, 1, key);
    // A stored text "12" reads as 0, because SQLite's own conversion to 12 is not let through.
    if (sqlite3_step(selectValue) != SQLITE_ROW ||
        sqlite3_column_type(selectValue, 0) != SQLITE_INTEGER)
        return 0;
    return sqlite3_column_int(selectValue, 0);
}

bool SettingsStore::HasKey(std::string_view key) const {
    if (!selectValue) return false;
    StatementUse use(selectValue);
    BindText(selectValue, 1, key);
    return sqlite3_step(selectValue) == SQLITE_ROW;
}

bool SettingsStore::Step(sqlite3_stmt* statement, std::string_view key, std::string_view action) {
    if (!statement) return false;
    // The statements passed here return no rows, so SQLITE_DONE is their only success. Outside an
    // explicit transaction the change is committed by this step.
    if (sqlite3_step(statement) == SQLITE_DONE) return true;
    // Values are never logged: some settings hold what the player typed.
    Debug::LogError("[Settings] Cannot " + std::string(action) + " \"" + std::string(key) +
                    "\": " + sqlite3_errmsg(db));
    return false;
}

bool SettingsStore::SetString(std::string_view key, std::string_view value) {
    if (!upsertValue) return false;
    {
        // The inner scope resets the statement before observers run, so an observer may itself
        // call SetString or SetInt, which use the same statement.
        StatementUse use(upsertValue);
        BindText(upsertValue, 1, key);
        BindText(upsertValue, 2, value);
        if (!Step(upsertValue, key, "store")) return false;
    }
    // The write carries views of the caller's texts, so an observer that wants to keep them must
    // copy them.
    if (!observers.empty()) Notify({key, value, SettingsWrite::Kind::TEXT});
    return true;
}

bool SettingsStore::SetInt(std::string_view key, int value) {
    if (!upsertValue) return false;
    {
        StatementUse use(upsertValue);
        BindText(upsertValue, 1, key);
        sqlite3_bind_int(upsertValue, 2, value);
        if (!Step(upsertValue, key, "store")) return false;
    }
    // The temporary decimal text lives until Notify returns; -5 arrives as "-5".
    if (!observers.empty()) Notify({key, std::to_string(value), SettingsWrite::Kind::INT});
    return true;
}

bool SettingsStore::DeleteKey(std::string_view key) {
    if (!deleteValue) return false;
    {
        StatementUse use(deleteValue);
        BindText(deleteValue, 1, key);
        if (!Step(deleteValue, key, "delete")) return false;
        // Deleting an absent key succeeds but changed nothing, so observers are not called.
        if (sqlite3_changes(db) == 0) return true;
    }
    Notify({key, "", SettingsWrite::Kind::DELETED});
    return true;
}

bool SettingsStore::DeleteAll() {
    if (!db) return false;
    // Keys are collected and removed in one transaction so observers hear exactly what went.
    std::vector<std::string> keys;
    char* message = nullptr;
    auto collect = [](void* out, int, char** values, char**) {
        static_cast<std::vector<std::string>*>(out)->emplace_back(values[0] ? values[0] : "");
        return 0;
    };
    // IMMEDIATE takes the write lock at once, so no other connection can add a key between the
    // SELECT and the DELETE. Each later step runs only while the code is still OK, which keeps the
    // first failure's message.
    int code = sqlite3_exec(db, "BEGIN IMMEDIATE;", nullptr, nullptr, &message);
    if (code == SQLITE_OK)
        code = sqlite3_exec(db, "SELECT key FROM settings;", collect, &keys, &message);
    if (code == SQLITE_OK)
        code = sqlite3_exec(db, "DELETE FROM settings;", nullptr, nullptr, &message);
    if (code == SQLITE_OK) code = sqlite3_exec(db, "COMMIT;", nullptr, nullptr, &message);
    if (code != SQLITE_OK) {
        Debug::LogError(std::string("[Settings] Cannot delete all settings: ") +
                        (message ? message : sqlite3_errstr(code)));
        sqlite3_free(message);
        // If BEGIN itself failed there is nothing to roll back, and the error from this call is
        // ignored.
        sqlite3_exec(db, "ROLLBACK;", nullptr, nullptr, nullptr);
        return false;
    }
    // Runs after the commit from the collected copies, so an observer may read or write the store.
    for (const std::string& key : keys) Notify({key, "", SettingsWrite::Kind::DELETED});
    return true;
}

int SettingsStore::OnWrite(WriteObserver observer) {
    // Ids count up and are not reused, so an old id cannot remove a later observer.
    int id = nextObserverId++;
    observers.emplace_back(id, std::move(observer));
    return id;
}

void SettingsStore::RemoveWriteObserver(int id) {
    std::erase_if(observers, [id](const auto& entry) { return entry.first == id; });
}

void SettingsStore::Notify(const SettingsWrite& write) {
    // Walks a snapshot of ids: an observer may add or remove observers while being called;
    // removed ones are skipped, added ones hear the next write.
    std::vector<int> ids;
    ids.reserve(observers.size());
    for (const auto& entry : observers) ids.push_back(entry.first);
    for (int id : ids) {
        // Looked up afresh for each id, since a call may have changed the vector. With observers
        // 1, 2 and 3, if 1 removes 2 and adds 4, this write reaches 1 and 3 only.
        auto it = std::find_if(observers.begin(), observers.end(),
                               [id](const auto& entry) { return entry.first == id; });
        if (it == observers.end()) continue;
        // Called through a copy, so an observer that removes itself does not destroy the function
        // while it runs.
        WriteObserver observer = it->second;
        observer(write);
    }
}

SettingsStore& Settings() { return Services::Get<SettingsStore>(); }

}  // namespace engine
