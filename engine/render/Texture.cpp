#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <png.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <atomic>
#include <cassert>
#include <csetjmp>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <new>

#include "engine/core/Log.h"
#include "engine/core/Redraw.h"

namespace engine {

namespace {

// Pixel buffers are megabytes each and come and go with the screens. glibc would move its
// threshold for mapping blocks of their own up to their size after the first is freed, and
// serve the later ones from the heap, which keeps what was freed in its arenas; a fixed
// threshold keeps them mapped, so that freeing one gives its memory back to the system.
void KeepLargeBlocksMapped() {
#if defined(__GLIBC__)
    static std::once_flag once;
    std::call_once(once, [] { mallopt(M_MMAP_THRESHOLD, 1 << 20); });
#endif
}

void InitImageCodecs() {
    static std::once_flag once;
    std::call_once(once, [] { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); });
}

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// A surface that reads the texture's pixels in place (the texture outlives it).
SurfacePtr Wrap(const Texture& t) {
    return SurfacePtr(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(t.Pixels().data()),
                                                         t.Width(), t.Height(), 32, t.Width() * 4,
                                                         SDL_PIXELFORMAT_RGBA32));
}

std::shared_ptr<Texture> FromSurface(SDL_Surface* surface, std::string name) {
    // Pictures with alpha decode as RGBA already; only others pay for a converted copy.
    SurfacePtr converted;
    SDL_Surface* rgba = surface;
    if (surface->format->format != SDL_PIXELFORMAT_RGBA32) {
        converted.reset(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0));
        if (!converted) return nullptr;
        rgba = converted.get();
    }
    std::vector<uint8_t> pixels(static_cast<size_t>(rgba->w) * rgba->h * 4);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(pixels.data() + static_cast<size_t>(y) * rgba->w * 4,
                    static_cast<uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                    static_cast<size_t>(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    return std::make_shared<Texture>(std::move(name), rgba->w, rgba->h, std::move(pixels));
}

// PNG bytes being read by libpng.
struct PngInput {
    std::span<const uint8_t> Bytes;
    size_t At = 0;
};

void ReadPngBytes(png_structp png, png_bytep into, size_t count) {
    auto* input = static_cast<PngInput*>(png_get_io_ptr(png));
    if (input->Bytes.size() - input->At < count) png_error(png, "the file ends early");
    std::memcpy(into, input->Bytes.data() + input->At, count);
    input->At += count;
}

void IgnorePngWarning(png_structp, png_const_charp) {}

uint32_t BigEndian(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
           static_cast<uint32_t>(p[2]) << 8 | p[3];
}

// Decodes a PNG file of 8-bit RGBA rows, not interlaced (what the game's art is), straight into
// the pixels, so a picture never has a second copy while it is decoded; libpng reads such rows
// as they are stored, as SDL_image does. False for other files and on any failure, which
// leave the pixels empty.
bool DecodeRgbaPng(std::span<const uint8_t> bytes, int& width, int& height,
                   std::vector<uint8_t>& pixels) {
    static constexpr size_t IHDR_END = 29;
    if (bytes.size() < IHDR_END || png_sig_cmp(bytes.data(), 0, 8) != 0 ||
        std::memcmp(bytes.data() + 12, "IHDR", 4) != 0)
        return false;
    const uint32_t w = BigEndian(bytes.data() + 16);
    const uint32_t h = BigEndian(bytes.data() + 20);
    const int depth = bytes[24];
    const int colour = bytes[25];
    const int interlace = bytes[28];
    if (depth != 8 || colour != PNG_COLOR_TYPE_RGB_ALPHA || interlace != PNG_INTERLACE_NONE ||
        w == 0 || h == 0 || w > 1u << 15 || h > 1u << 15)
        return false;
    pixels.assign(static_cast<size_t>(w) * h * 4, 0);
    std::vector<png_bytep> rows(h);
    for (uint32_t y = 0; y < h; ++y) rows[y] = pixels.data() + static_cast<size_t>(y) * w * 4;
    PngInput input{bytes, 0};
    png_structp png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, IgnorePngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports failures by a long jump back here; nothing with a destructor is made
    // between this point and the jumps.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::vector<uint8_t>().swap(pixels);
        return false;
    }
    png_set_read_fn(png, &input, ReadPngBytes);
    png_read_info(png, info);
    if (png_get_image_width(png, info) != w || png_get_image_height(png, info) != h ||
        png_get_rowbytes(png, info) != static_cast<size_t>(w) * 4)
        png_error(png, "unexpected layout");
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

// An SDL stream that appends whatever is written to a byte vector.
SDL_RWops* VectorWriter(std::vector<uint8_t>& out) {
    SDL_RWops* rw = SDL_AllocRW();
    rw->hidden.unknown.data1 = &out;
    rw->size = [](SDL_RWops* ctx) -> Sint64 {
        return static_cast<Sint64>(
            static_cast<std::vector<uint8_t>*>(ctx->hidden.unknown.data1)->size());
    };
    rw->seek = [](SDL_RWops* ctx, Sint64, int) -> Sint64 {
        return static_cast<Sint64>(
            static_cast<std::vector<uint8_t>*>(ctx->hidden.unknown.data1)->size());
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* ctx, const void* data, size_t size, size_t count) -> size_t {
        auto* bytes = static_cast<std::vector<uint8_t>*>(ctx->hidden.unknown.data1);
        const auto* p = static_cast<const uint8_t*>(data);
        bytes->insert(bytes->end(), p, p + size * count);
        return count;
    };
    rw->close = [](SDL_RWops* ctx) -> int {
        SDL_FreeRW(ctx);
        return 0;
    };
    return rw;
}

}  // namespace

Texture::Texture(std::string name, int width, int height)
    : Name(std::move(name)), width(width), height(height) {
    KeepLargeBlocksMapped();
    pixels.assign(static_cast<size_t>(width) * height * 4, 0);
}

Texture::Texture(std::string name, int width, int height, std::vector<uint8_t> rgba)
    : Name(std::move(name)), width(width), height(height), pixels(std::move(rgba)) {
    assert(pixels.size() == static_cast<size_t>(width) * height * 4);
}

Texture::Texture(std::string name, int width, int height, PixelSource source)
    : Name(std::move(name)),
      width(width),
      height(height),
      resident(false),
      source(std::move(source)) {}

const std::vector<uint8_t>& Texture::Pixels() const {
    if (!resident) Restore();
    // Only textures over a source count, so others stay safe to read from several threads.
    if (source) ++reads;
    return pixels;
}

namespace {
std::atomic<uint64_t> nextTextureId{1};
}

Texture::UniqueId::UniqueId() : Value(nextTextureId++) {}

Texture::UniqueId::UniqueId(const UniqueId&) : Value(nextTextureId++) {}

Texture::UniqueId& Texture::UniqueId::operator=(const UniqueId&) {
    Value = nextTextureId++;
    return *this;
}

std::vector<uint8_t>& Texture::Pixels() {
    if (!resident) Restore();
    ++reads;
    ++version;
    MarkRedraw();
    source = nullptr;
    return pixels;
}

bool Texture::Release() {
    if (!source || !resident) return false;
    std::vector<uint8_t>().swap(pixels);
    resident = false;
    return true;
}

void Texture::Restore() const {
    const size_t size = static_cast<size_t>(width) * height * 4;
    std::optional<std::vector<uint8_t>> restored = source ? source() : std::nullopt;
    if (restored && restored->size() == size) {
        pixels = std::move(*restored);
    } else {
        Debug::LogError("[Texture] Cannot read the pixels of \"" + Name +
                        "\"; it shows transparent");
        pixels.assign(size, 0);
    }
    resident = true;
}

std::shared_ptr<Texture> Texture::Decode(std::span<const uint8_t> bytes, std::string name) {
    std::string error;
    std::shared_ptr<Texture> texture = TryDecode(bytes, name, error);
    if (!texture) Debug::LogError("[Texture] Cannot decode \"" + name + "\": " + error);
    return texture;
}

std::shared_ptr<Texture> Texture::TryDecode(std::span<const uint8_t> bytes, std::string name,
                                            std::string& error) {
    try {
        KeepLargeBlocksMapped();
        int width = 0;
        int height = 0;
        std::vector<uint8_t> pixels;
        if (DecodeRgbaPng(bytes, width, height, pixels))
            return std::make_shared<Texture>(std::move(name), width, height, std::move(pixels));
        // The format's own decoder, chosen by the file's first bytes. SDL_image's guessing
        // loader would hand bytes that start as a JPEG but do not read as one to whichever of
        // its other decoders (SVG, say) recognises something further in.
        const bool png = bytes.size() >= 8 && png_sig_cmp(bytes.data(), 0, 8) == 0;
        const bool jpeg =
            bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
        if (!png && !jpeg) {
            error = "not a PNG or JPEG picture";
            return nullptr;
        }
        InitImageCodecs();
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        SurfacePtr surface(rw ? (png ? IMG_LoadPNG_RW(rw) : IMG_LoadJPG_RW(rw)) : nullptr);
        if (rw) SDL_RWclose(rw);
        std::shared_ptr<Texture> texture = surface ? FromSurface(surface.get(), name) : nullptr;
        if (!texture) error = SDL_GetError();
        return texture;
    } catch (const std::bad_alloc&) {
        error = "not enough memory for the picture";
        return nullptr;
    }
}

std::shared_ptr<Texture> Texture::LoadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Debug::LogError("[Texture] Cannot read " + file.string());
        return nullptr;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    return Decode(bytes, file.stem().string());
}

std::vector<uint8_t> Texture::EncodeToPNG() const {
    InitImageCodecs();
    std::vector<uint8_t> out;
    SurfacePtr surface = Wrap(*this);
    if (!surface || IMG_SavePNG_RW(surface.get(), VectorWriter(out), 1) != 0) {
        Debug::LogError("[Texture] Cannot encode \"" + Name + "\" as PNG: " + SDL_GetError());
        out.clear();
    }
    return out;
}

std::vector<uint8_t> Texture::EncodeToJPG(int quality) const {
    InitImageCodecs();
    std::vector<uint8_t> out;
    SurfacePtr surface = Wrap(*this);
    if (!surface ||
        IMG_SaveJPG_RW(surface.get(), VectorWriter(out), 1, std::clamp(quality, 1, 100)) != 0) {
        Debug::LogError("[Texture] Cannot encode \"" + Name + "\" as JPEG: " + SDL_GetError());
        out.clear();
    }
    return out;
}

std::shared_ptr<Texture> Texture::Scaled(int newWidth, int newHeight) const {
    newWidth = std::max(1, newWidth);
    newHeight = std::max(1, newHeight);
    auto result = std::make_shared<Texture>(Name, newWidth, newHeight);
    SurfacePtr from = Wrap(*this);
    SurfacePtr to = Wrap(*result);
    SDL_Rect fromRect{0, 0, width, height};
    SDL_Rect toRect{0, 0, newWidth, newHeight};
    if (!from || !to || SDL_SoftStretchLinear(from.get(), &fromRect, to.get(), &toRect) != 0)
        Debug::LogError("[Texture] Cannot scale \"" + Name + "\": " + SDL_GetError());
    return result;
}

}  // namespace engine
