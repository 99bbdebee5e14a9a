/*
 * Works out two folder paths when the object is built, from environment variables with fallbacks,
 * and hands them out as strings. The setters replace a path without touching the disk. Only
 * PersistentDataPath creates a folder, when it is asked for and missing. AppFolders reaches the
 * instance held by Services.
 */
#include "engine/storage/Folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Services.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

// An unset variable and an empty one look the same to the callers, which then take their fallback.
std::string EnvOrEmpty(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

fs::path HomeFolder() {
    std::string home = EnvOrEmpty("HOME");
    if (!home.empty()) return home;
    // Without HOME the user database is asked, and the current folder is the last resort.
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) return entry->pw_dir;
    std::error_code error;
    return fs::current_path(error);
}

}  // namespace

Folders::Folders() : Folders(DefaultPersistentDataPath()) {}

Folders::Folders(fs::path persistentDataPath)
    : persistentDataPath(std::move(persistentDataPath)),
      streamingAssetsPath(DefaultStreamingAssetsPath()) {}

std::string Folders::PersistentDataPath() const {
    std::error_code error;
    // Tested on each call, so a folder removed while the game runs is made again by the next call.
    if (!fs::is_directory(persistentDataPath, error)) {
        fs::create_directories(persistentDataPath, error);
        if (error)
            Debug::LogError("[Folders] Cannot create the data folder " +
                            persistentDataPath.string() + ": " + error.message());
    }
    return persistentDataPath.string();
}

void Folders::SetPersistentDataPath(fs::path path) { persistentDataPath = std::move(path); }

std::string Folders::StreamingAssetsPath() const { return streamingAssetsPath.string(); }

void Folders::SetStreamingAssetsPath(fs::path path) { streamingAssetsPath = std::move(path); }

fs::path Folders::DefaultPersistentDataPath() {
    // The XDG base directory rules ignore relative values.
    fs::path dataHome = EnvOrEmpty("XDG_DATA_HOME");
    if (dataHome.empty() || dataHome.is_relative()) dataHome = HomeFolder() / ".local" / "share";
    return dataHome / "ravok";
}

fs::path Folders::DefaultStreamingAssetsPath() {
    std::string fromEnv = EnvOrEmpty("RAVOK_STREAMING_ASSETS");
    if (!fromEnv.empty()) return fromEnv;
    std::error_code error;
    fs::path exe = fs::read_symlink("/proc/self/exe", error);
    if (error) return fs::path("StreamingAssets");
    // An executable at /opt/game/bin/player gives /opt/game/bin/../StreamingAssets, which is
    // shortened as text to /opt/game/StreamingAssets.
    return (exe.parent_path() / ".." / "StreamingAssets").lexically_normal();
}

Folders& AppFolders() { return Services::Get<Folders>(); }

}  // namespace engine
