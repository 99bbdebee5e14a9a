// The gallery and the share sheet of the browser build. Each picture is also kept in the
// persistent data folder (as on the desktop); the browser then gets it as a download (the
// gallery) or through Web Share with the file where the browser offers that, else as a
// download (the share sheet).
#pragma once

#include "engine/platform/GallerySaver.h"
#include "engine/platform/ShareSheet.h"

namespace shell {

class BrowserGallery : public engine::GallerySaver {
public:
    std::filesystem::path SaveImageToGallery(const engine::Texture& picture) override;
};

class BrowserShareSheet : public engine::ShareSheet {
public:
    bool Share(const engine::Texture& picture) override;
};

}  // namespace shell
