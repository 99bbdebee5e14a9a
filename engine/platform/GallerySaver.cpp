/*
 * Stores a picture as a PNG file named after the wall clock and tells listeners where it went.
 * WriteTimedPng makes the folder, encodes, picks a free name and writes, and reports a failed step
 * by a log line and an empty path. The gallery's save relies on that empty path to raise its event
 * for stored pictures alone.
 */
#include "engine/platform/GallerySaver.h"

#include <cstdio>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/core/WallClock.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/Folders.h"

namespace engine {

std::filesystem::path WriteTimedPng(const Texture& picture, const std::filesystem::path& folder,
                                    const std::string& prefix, const std::string& area) {
    if (!FileSystem::CreateDirectory(folder)) {
        Debug::LogError("[" + area + "] Cannot make the folder " + folder.string());
        return {};
    }
    // Encoding precedes naming and writing, so a picture that cannot be encoded leaves no file,
    // though its folder may by then exist.
    const std::vector<uint8_t> png = picture.EncodeToPNG();
    if (png.empty()) {
        Debug::LogError("[" + area + "] Cannot encode the picture \"" + picture.Name + "\"");
        return {};
    }
    const LocalDateTime now = Clock().Now();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d_%02d%02d%02d", now.Year, now.Month, now.Day,
                  now.Hour, now.Minute, now.Second);
    const std::string base = prefix + stamp;
    std::filesystem::path file = folder / (base + ".png");
    // The first name carries no number, so counting starts at 2: IMG_20261223_100000.png, then
    // IMG_20261223_100000_2.png within the same second.
    for (int copy = 2; FileSystem::FileExists(file); ++copy)
        file = folder / (base + "_" + std::to_string(copy) + ".png");
    if (!FileSystem::WriteAllBytes(file, png)) {
        Debug::LogError("[" + area + "] Cannot write " + file.string());
        return {};
    }
    return file;
}

std::filesystem::path FolderGallerySaver::SaveImageToGallery(const Texture& picture) {
    const std::filesystem::path target =
        folder.empty() ? std::filesystem::path(AppFolders().PersistentDataPath()) / FOLDER : folder;
    std::filesystem::path file = WriteTimedPng(picture, target, "IMG_", "Gallery");
    if (!file.empty()) saved.Raise(file);
    return file;
}

GallerySaver& Gallery() {
    if (GallerySaver* gallery = Services::Find<GallerySaver>()) return *gallery;
    return Services::Set<GallerySaver>(std::make_unique<FolderGallerySaver>());
}

}  // namespace engine
