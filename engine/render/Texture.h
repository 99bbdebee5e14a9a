// A picture in memory: a name, a size and RGBA pixels (8 bits a channel, rows from the top,
// as image files store them). Decoded from and encoded to PNG and JPEG.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class Texture {
public:
    // A texture of that size, every pixel transparent black.
    Texture(std::string name, int width, int height);
    // A texture over the given pixels; rgba must hold width * height * 4 bytes.
    Texture(std::string name, int width, int height, std::vector<uint8_t> rgba);

    std::string Name;

    int Width() const { return width; }
    int Height() const { return height; }
    const std::vector<uint8_t>& Pixels() const { return pixels; }
    std::vector<uint8_t>& Pixels() { return pixels; }

    // Decodes PNG or JPEG bytes; nullptr and a "[Texture]" error line when they are no picture.
    static std::shared_ptr<Texture> Decode(std::span<const uint8_t> bytes, std::string name);
    // Reads and decodes a picture file, named after the file without its extension; nullptr
    // and a "[Texture]" error line on failure.
    static std::shared_ptr<Texture> LoadFile(const std::filesystem::path& file);
    // The picture as PNG bytes.
    std::vector<uint8_t> EncodeToPNG() const;
    // The picture as JPEG bytes at that quality (1 to 100); alpha is dropped.
    std::vector<uint8_t> EncodeToJPG(int quality = 75) const;
    // A copy resampled (bilinear) to that size, same name; sizes below 1 become 1.
    std::shared_ptr<Texture> Scaled(int newWidth, int newHeight) const;

private:
    int width;
    int height;
    std::vector<uint8_t> pixels;
};

}  // namespace engine
