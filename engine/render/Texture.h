// A picture in memory: a name, a size and RGBA pixels (8 bits a channel, rows from the top,
// as image files store them). Decoded from and encoded to PNG and JPEG. A texture made over a
// pixel source (a picture file) holds its pixels only from their first read until Release.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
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
    // Where a texture's pixels come from again after a release: width * height * 4 bytes, or
    // nothing when they cannot be had.
    using PixelSource = std::function<std::optional<std::vector<uint8_t>>()>;
    // A texture of that size whose pixels the source gives when they are first read; pixels the
    // source cannot give read as transparent black, with a "[Texture]" error line.
    Texture(std::string name, int width, int height, PixelSource source);

    std::string Name;

    int Width() const { return width; }
    int Height() const { return height; }
    // The pixels, read from the source first when they are not in memory.
    const std::vector<uint8_t>& Pixels() const;
    // The pixels for writing; from then on the texture keeps them (Release does nothing).
    std::vector<uint8_t>& Pixels();

    // Tells textures apart for the caches of uploaded pictures: no two textures alive or dead
    // share one (a copy gets its own).
    uint64_t Id() const { return id.Value; }
    // Grows whenever the pixels are handed out for writing, so that an uploaded copy knows
    // it is out of date.
    uint64_t Version() const { return version; }

    // From now on the pixels can be released and read again from the source, which gives the
    // same ones; until they are written to.
    void SetPixelSource(PixelSource pixelSource) { source = std::move(pixelSource); }

    // Whether the pixels are in memory now.
    bool Resident() const { return resident; }
    // Frees the pixels of a texture that can read them again from its source and was not
    // written to; true when it freed them.
    bool Release();
    // How many times the pixels of a texture over a source were asked for; tells whether anyone
    // drew the picture lately. Such a texture is read on the main thread only.
    uint64_t Reads() const { return reads; }

    // Decodes PNG or JPEG bytes, each with its own decoder (the first bytes tell which); nullptr
    // and a "[Texture]" error line when they are no such picture, whatever else they hold.
    static std::shared_ptr<Texture> Decode(std::span<const uint8_t> bytes, std::string name);
    // The same without the error line: nullptr and why in error. Never throws (running out of
    // memory is a failure like another); safe to call from any thread.
    static std::shared_ptr<Texture> TryDecode(std::span<const uint8_t> bytes, std::string name,
                                              std::string& error);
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
    void Restore() const;

    struct UniqueId {
        UniqueId();
        UniqueId(const UniqueId&);
        UniqueId& operator=(const UniqueId&);
        uint64_t Value;
    };

    UniqueId id;
    uint64_t version = 0;
    int width;
    int height;
    mutable std::vector<uint8_t> pixels;
    mutable bool resident = true;
    mutable uint64_t reads = 0;
    PixelSource source;
};

}  // namespace engine
