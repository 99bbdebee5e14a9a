// The platform's share sheet: hands a picture on to whatever application the player picks.
// In our build it writes the PNG it would hand on into the "Shared" folder of the persistent
// data folder and keeps a list of them. Shells and tests may install another with
// Services::Set<ShareSheet>(...); the game reaches it through Shares().
#pragma once

#include <filesystem>
#include <vector>

#include "engine/core/Event.h"
#include "engine/render/Texture.h"

namespace engine {

class ShareSheet {
public:
    virtual ~ShareSheet() = default;
    // Encodes the picture as PNG and offers it for sharing; false (and a "[Share]" error line)
    // when it could not be handed on. There is no word of what the player then does with it.
    virtual bool Share(const Texture& picture) = 0;
    // Raised with the file handed on, for every share.
    Event<const std::filesystem::path&>& SharedEvent() { return shared; }

protected:
    Event<const std::filesystem::path&> shared;
};

class FolderShareSheet : public ShareSheet {
public:
    static constexpr const char* FOLDER = "Shared";

    bool Share(const Texture& picture) override;
    // The files handed on so far, oldest first.
    const std::vector<std::filesystem::path>& Shared() const { return files; }

private:
    std::vector<std::filesystem::path> files;
};

// The installed share sheet; when none is installed, a FolderShareSheet is installed and returned.
ShareSheet& Shares();

}  // namespace engine
