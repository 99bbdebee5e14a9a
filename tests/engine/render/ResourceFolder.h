// A temporary resources folder for tests: tiny pictures written through the texture encoder,
// text files, and the resources root pointed at it while it lives (the earlier root comes back
// afterwards, so the tests that follow in the same process still find the game's art).
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/render/QualitySettings.h"
#include "engine/render/Resources.h"
#include "engine/render/Texture.h"

namespace testing_support {

class ResourceFolder {
public:
    ResourceFolder() : previousRoot(engine::Resources::Root()) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "ravok-resources-XXXXXX").string();
        root = mkdtemp(pattern.data());
        engine::Resources::SetRoot(root);
    }
    ~ResourceFolder() {
        engine::Resources::SetRoot(previousRoot);
        engine::QualitySettings::SetMasterTextureLimit(0);
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    ResourceFolder(const ResourceFolder&) = delete;
    ResourceFolder& operator=(const ResourceFolder&) = delete;

    const std::filesystem::path& Root() const { return root; }

    // Writes a picture of one colour at a file path below the root ("Sprites/1x/tick.png").
    void WritePicture(const std::string& file, int width, int height, uint8_t red = 200,
                      uint8_t green = 40, uint8_t blue = 40) {
        std::vector<uint8_t> pixels;
        for (int i = 0; i < width * height; ++i)
            pixels.insert(pixels.end(), {red, green, blue, 255});
        engine::Texture texture("picture", width, height, pixels);
        std::vector<uint8_t> png = texture.EncodeToPNG();
        ASSERT_FALSE(png.empty());
        WriteBytes(file, std::string(png.begin(), png.end()));
    }

    void WriteText(const std::string& file, const std::string& text) { WriteBytes(file, text); }

private:
    void WriteBytes(const std::string& file, const std::string& bytes) {
        std::filesystem::path path = root / file;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }

    std::filesystem::path previousRoot;
    std::filesystem::path root;
};

}  // namespace testing_support
