/*
 * Writes the picture to a file and only then records its path and raises the event, so a failed
 * write, signalled by an empty path, leaves the list and the listeners untouched.
 */
#include "engine/platform/ShareSheet.h"

#include <memory>

#include "engine/core/Services.h"
#include "engine/platform/GallerySaver.h"
#include "engine/storage/Folders.h"

namespace engine {

bool FolderShareSheet::Share(const Texture& picture) {
    std::filesystem::path file =
        WriteTimedPng(picture, std::filesystem::path(AppFolders().PersistentDataPath()) / FOLDER,
                      "SHARE_", "Share");
    if (file.empty()) return false;
    files.push_back(file);
    shared.Raise(file);
    return true;
}

ShareSheet& Shares() {
    if (ShareSheet* sheet = Services::Find<ShareSheet>()) return *sheet;
    return Services::Set<ShareSheet>(std::make_unique<FolderShareSheet>());
}

}  // namespace engine
