// The device gallery: pictures the player takes are stored there as PNG. In our build the
// gallery is the "Gallery" folder of the persistent data folder. Shells and tests may install
// another with Services::Set<GallerySaver>(...); the game reaches it through Gallery().
#pragma once

#include <filesystem>
#include <string>

#include "engine/core/Event.h"
#include "engine/render/Texture.h"

namespace engine {

class GallerySaver {
public:
    virtual ~GallerySaver() = default;
    // Stores the picture as PNG in the gallery; the file it went to, or empty (and a
    // "[Gallery]" error line) when it could not be stored.
    virtual std::filesystem::path SaveImageToGallery(const Texture& picture) = 0;
    // Raised with the file of every picture stored.
    Event<const std::filesystem::path&>& Saved() { return saved; }

protected:
    Event<const std::filesystem::path&> saved;
};

// Writes each picture as "<folder>/IMG_<date>_<time>.png" after the wall clock, with "_2",
// "_3", ... when that name is taken, so no picture replaces another.
class FolderGallerySaver : public GallerySaver {
public:
    static constexpr const char* FOLDER = "Gallery";

    // The gallery is FOLDER below the persistent data folder of the moment of each save.
    FolderGallerySaver() = default;
    // The gallery is that folder (tests).
    explicit FolderGallerySaver(std::filesystem::path folder) : folder(std::move(folder)) {}

    std::filesystem::path SaveImageToGallery(const Texture& picture) override;

private:
    std::filesystem::path folder;
};

// Writes the picture as PNG into the folder under a name of the wall clock's time with the
// prefix, never over an existing file; the file, or empty (and an error line naming the area).
std::filesystem::path WriteTimedPng(const Texture& picture, const std::filesystem::path& folder,
                                    const std::string& prefix, const std::string& area);

// The installed gallery; when none is installed, a FolderGallerySaver is installed and returned.
GallerySaver& Gallery();

}  // namespace engine
