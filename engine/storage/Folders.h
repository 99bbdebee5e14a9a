// Where the game keeps its files: the persistent data folder (settings, the AR dataset copy,
// the picture cache) and the streaming assets folder (files packaged with the game).
#pragma once

#include <filesystem>
#include <string>

namespace engine {

class Folders {
public:
    // Persistent data in $XDG_DATA_HOME/ravok (or ~/.local/share/ravok), streaming assets as
    // DefaultStreamingAssetsPath says.
    Folders();
    // Persistent data in the given folder (the headless player's --data-dir, tests).
    explicit Folders(std::filesystem::path persistentDataPath);

    // The persistent data folder; created (with parents) when missing. Logs an error if it
    // cannot be created and still returns the path.
    std::string PersistentDataPath() const;
    void SetPersistentDataPath(std::filesystem::path path);

    // The folder of packaged assets; read-only for the game, never created.
    std::string StreamingAssetsPath() const;
    void SetStreamingAssetsPath(std::filesystem::path path);

    // $XDG_DATA_HOME/ravok when XDG_DATA_HOME is an absolute path, else ~/.local/share/ravok.
    static std::filesystem::path DefaultPersistentDataPath();
    // $RAVOK_STREAMING_ASSETS when set, else StreamingAssets beside the executable's folder
    // (<dir of the executable>/../StreamingAssets).
    static std::filesystem::path DefaultStreamingAssetsPath();

private:
    std::filesystem::path persistentDataPath;
    std::filesystem::path streamingAssetsPath;
};

// The installed folders service.
Folders& AppFolders();

}  // namespace engine
