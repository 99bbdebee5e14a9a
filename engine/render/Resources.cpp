/*
 * Finds pictures and texts by extensionless paths below one root folder and keeps what it loads in
 * a cache shared by all callers. A load checks the path, searches the folder for a matching file,
 * and then returns the cached asset or reads the file into a new entry. Textures and sprites come
 * from the same entry, so both kinds of load share one picture. UnloadUnusedAssets drops entries
 * nobody else holds and releases the pixels of idle pictures, while SetRoot empties the cache.
 */
#include "engine/render/Resources.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"
#include "engine/render/QualitySettings.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view TEXTURE_TYPE = "engine::Texture";
constexpr std::string_view TEXT_TYPE = "engine::TextAsset";

// What one file of the folder was loaded as.
struct Entry {
    // The MasterTextureLimit the picture was loaded at; a different current limit makes the entry
    // stale.
    int Limit = 0;
    std::shared_ptr<Texture> Picture;
    uint64_t ReadsSeen = 0;  // the picture's reads at the last unloading
    std::vector<std::shared_ptr<Sprite>> Sprites;
    std::shared_ptr<TextAsset> Text;

    // Nothing but this cache (and the cached sprites, for the texture) holds the assets.
    bool Unused() const {
        for (auto& sprite : Sprites)
            if (sprite.use_count() > 1) return false;
        // The entry holds the picture once and each cached sprite holds it once more, so with one
        // sprite a count of 2 means unused and 3 means a caller still has it.
        if (Picture && Picture.use_count() > 1 + static_cast<long>(Sprites.size())) return false;
        return !Text || Text.use_count() == 1;
    }
};

struct State {
    std::optional<fs::path> Root;
    std::map<std::string, Entry> Cache;  // by file path below the root
};

// A function-local static is built on first call, so loading also works while other static objects
// are still being initialised.
State& Folder() {
    static State state;
    return state;
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

std::string_view TypeOfFile(const fs::path& file) {
    std::string ext = file.extension().string();
    // The extension comes with its dot, which AssetTypeNameOf does not expect. The returned view
    // points at a constant, not at the local string, so it may outlive this call.
    return Resources::AssetTypeNameOf(ext.empty() ? ext : ext.substr(1));
}

bool IsPicture(const fs::path& file) { return TypeOfFile(file) == TEXTURE_TYPE; }

bool IsText(const fs::path& file) { return TypeOfFile(file) == TEXT_TYPE; }

fs::path DefaultRoot() {
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv(Resources::ENV_VARIABLE); env && *env) return env;
    std::error_code error;
    fs::path exe = fs::read_symlink("/proc/self/exe", error);
    if (error) return fs::current_path() / "Resources";
    // Two levels up from the executable: /opt/game/bin/app gives /opt/game/Resources.
    return exe.parent_path().parent_path() / "Resources";
}

// The folder below the root that a resources path names; refused (with a line) when it
// would leave the root.
std::optional<fs::path> Below(std::string_view path) {
    fs::path relative;
    // An empty path names the root itself, which LoadAll can list but FindFile never matches.
    if (path.empty()) return relative;
    for (size_t start = 0;;) {
        size_t slash = path.find('/', start);
        std::string_view part = path.substr(start, slash - start);
        // An empty part comes from a leading, trailing or doubled slash, so "icons//coin" is
        // refused just as "../coin" is.
        if (part.empty() || part == "." || part == ".." ||
            part.find('\\') != std::string_view::npos) {
            Debug::LogError("[Resources] Refused path \"" + std::string(path) +
                            "\": use names separated by \"/\" below the resources folder");
            return std::nullopt;
        }
        relative /= std::string(part);
        if (slash == std::string_view::npos) return relative;
        start = slash + 1;
    }
}

// The file at a resources path (any extension that test accepts), as a path below the root.
template <class Accept>
std::optional<fs::path> FindFile(const fs::path& relative, Accept accept) {
    if (relative.empty()) return std::nullopt;
    fs::path folder = Resources::Root() / relative.parent_path();
    std::string stem = relative.filename().string();
    std::error_code error;
    std::vector<fs::path> found;
    for (auto it = fs::directory_iterator(folder, error); !error && it != fs::directory_iterator();
         it.increment(error)) {
        const fs::path& file = it->path();
        // The stem drops only the last extension, so "coin.v2" finds coin.v2.png. A folder that
        // cannot be opened leaves the loop unentered and counts as nothing found.
        if (file.stem() == stem && it->is_regular_file(error) && accept(file))
            found.push_back(file);
    }
    if (found.empty()) return std::nullopt;
    // Directory order is unspecified; sorting makes the choice repeatable when several extensions
    // match, with coin.jpg winning over coin.png.
    std::sort(found.begin(), found.end());
    return relative.parent_path() / found.front().filename();
}

// The size a PNG file's header gives, or nothing for other files.
std::optional<std::pair<int, int>> PngSize(const fs::path& file) {
    static constexpr uint8_t SIGNATURE[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    uint8_t header[24] = {};
    std::ifstream in(file, std::ios::binary);
    // Files shorter than 24 bytes fail here and are handled as not PNG.
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return std::nullopt;
    if (!std::equal(std::begin(SIGNATURE), std::end(SIGNATURE), header) ||
        !std::equal(header + 12, header + 16, "IHDR"))
        return std::nullopt;
    // PNG stores numbers with the high byte first: bytes 0, 0, 1, 0 give 256. Widening before the
    // shift keeps a high top byte out of the sign bit of int.
    auto number = [&header](int at) {
        return static_cast<uint32_t>(header[at]) << 24 |
               static_cast<uint32_t>(header[at + 1]) << 16 |
               static_cast<uint32_t>(header[at + 2]) << 8 | header[at + 3];
    };
    const uint32_t width = number(16);
    const uint32_t height = number(20);
    // A size of zero or above 32768 gives no result, which sends OpenPicture down the path that
    // decodes at once.
    if (width == 0 || height == 0 || width > 1u << 15 || height > 1u << 15) return std::nullopt;
    return std::pair{static_cast<int>(width), static_cast<int>(height)};
}

// A picture file at the given limit. A PNG file is decoded only when its pixels are first read,
// and again after the folder released them; others are decoded now.
std::shared_ptr<Texture> OpenPicture(const fs::path& path, int limit) {
    std::optional<std::pair<int, int>> size = PngSize(path);
    if (!size) {
        std::shared_ptr<Texture> texture = Texture::LoadFile(path);
        if (texture && limit > 0)
            texture = texture->Scaled(texture->Width() >> limit, texture->Height() >> limit);
        return texture;
    }
    // Runs long after this function has returned, hence the copies of path and limit. It keeps the
    // limit the texture was created with, even if the quality setting changes later.
    auto source = [path, limit]() -> std::optional<std::vector<uint8_t>> {
        std::shared_ptr<Texture> texture = Texture::LoadFile(path);
        if (texture && limit > 0)
            texture = texture->Scaled(texture->Width() >> limit, texture->Height() >> limit);
        if (!texture) return std::nullopt;
        return std::move(texture->Pixels());
    };
    // The header alone supplies the size, so it is known before any decoding. Each limit step
    // halves it: 1024 at limit 2 becomes 256, and 5 at limit 3 would reach 0 but is held at 1.
    return std::make_shared<Texture>(path.stem().string(), std::max(1, size->first >> limit),
                                     std::max(1, size->second >> limit), std::move(source));
}

Entry* LoadPicture(const fs::path& file) {
    State& state = Folder();
    std::string key = file.generic_string();
    int limit = QualitySettings::MasterTextureLimit();
    auto cached = state.Cache.find(key);
    if (cached != state.Cache.end() && cached->second.Picture && cached->second.Limit == limit)
        return &cached->second;
    std::shared_ptr<Texture> texture = OpenPicture(Resources::Root() / file, limit);
    // Returning before the cache is touched leaves an older entry, loaded at another limit, in
    // place.
    if (!texture) return nullptr;
    Entry entry;
    entry.Limit = limit;
    // The sprite must be made before the move below empties texture.
    entry.Sprites.push_back(Sprite::Covering(texture));
    entry.Picture = std::move(texture);
    // Replaces a stale entry; callers holding its old texture keep that one. Map nodes do not move
    // on insertion, so the pointer stays good until the entry is erased by unloading or SetRoot.
    return &(state.Cache[key] = std::move(entry));
}

void Missing(std::string_view path) {
    Debug::LogError("[Resources] Nothing at \"" + std::string(path) + "\" in " +
                    Resources::Root().string());
}

Entry* LoadPictureAt(std::string_view path) {
    std::optional<fs::path> relative = Below(path);
    if (!relative) return nullptr;
    std::optional<fs::path> file = FindFile(*relative, IsPicture);
    Entry* entry = file ? LoadPicture(*file) : nullptr;
    // Only a file that was not found is reported here; Below has already logged a refused path.
    if (!file) Missing(path);
    return entry;
}

}  // namespace

fs::path Resources::Root() {
    State& state = Folder();
    // Chosen on first use and then kept, so later changes to the environment variable have no
    // effect.
    if (!state.Root) state.Root = DefaultRoot();
    return *state.Root;
}

void Resources::SetRoot(fs::path root) {
    State& state = Folder();
    state.Root = std::move(root);
    // Keys are relative to the root, so an old entry could otherwise answer for a different file
    // under the new one. Assets already handed out live on with their holders.
    state.Cache.clear();
}

template <>
std::shared_ptr<Texture> Resources::Load<Texture>(std::string_view path) {
    Entry* entry = LoadPictureAt(path);
    return entry ? entry->Picture : nullptr;
}

template <>
std::shared_ptr<Sprite> Resources::Load<Sprite>(std::string_view path) {
    Entry* entry = LoadPictureAt(path);
    // LoadPicture puts one sprite in every entry it stores, so front() has something to return.
    return entry ? entry->Sprites.front() : nullptr;
}

template <>
std::shared_ptr<TextAsset> Resources::Load<TextAsset>(std::string_view path) {
    std::optional<fs::path> relative = Below(path);
    if (!relative) return nullptr;
    std::optional<fs::path> file = FindFile(*relative, IsText);
    if (!file) {
        Missing(path);
        return nullptr;
    }
    // Keys include the extension, so coin.txt and coin.png have separate entries.
    Entry& entry = Folder().Cache[file->generic_string()];
    if (entry.Text) return entry.Text;
    std::ifstream in(Root() / *file, std::ios::binary);
    if (!in) {
        Debug::LogError("[Resources] Cannot read " + (Root() / *file).string());
        return nullptr;
    }
    std::stringstream text;
    text << in.rdbuf();
    entry.Text = std::make_shared<TextAsset>(TextAsset{file->stem().string(), text.str()});
    return entry.Text;
}

template <>
std::vector<std::shared_ptr<Sprite>> Resources::LoadAll<Sprite>(std::string_view path) {
    std::vector<std::shared_ptr<Sprite>> sprites;
    std::optional<fs::path> relative = Below(path);
    if (!relative) return sprites;
    // A picture file takes precedence over a folder of the same name: with icons.png beside
    // icons/, only the file's sprites are returned.
    if (std::optional<fs::path> file = FindFile(*relative, IsPicture)) {
        if (Entry* entry = LoadPicture(*file)) sprites = entry->Sprites;
        return sprites;
    }
    std::error_code error;
    fs::path folder = Root() / *relative;
    if (!fs::is_directory(folder, error)) {
        Missing(path);
        return sprites;
    }
    std::vector<fs::path> files;
    for (auto it = fs::recursive_directory_iterator(folder, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error))
        if (it->is_regular_file(error) && IsPicture(it->path()))
            files.push_back(fs::relative(it->path(), Root()));
    // Sorting by path keeps the sprite order independent of how the file system lists entries.
    std::sort(files.begin(), files.end());
    for (auto& file : files)
        if (Entry* entry = LoadPicture(file))
            sprites.insert(sprites.end(), entry->Sprites.begin(), entry->Sprites.end());
    return sprites;
}

int Resources::UnloadUnusedAssets() {
    // Erasing comes first, so the loop below visits only pictures still in use. The result counts
    // erased entries, not pictures that merely had their pixels released.
    const int freed = static_cast<int>(
        std::erase_if(Folder().Cache, [](const auto& item) { return item.second.Unused(); }));
    for (auto& [path, entry] : Folder().Cache) {
        if (!entry.Picture) continue;
        // An unchanged count means no reads since the previous call: 5 then and 5 now releases the
        // pixels, while 7 now keeps them and records 7 for next time.
        if (entry.Picture->Reads() == entry.ReadsSeen) entry.Picture->Release();
        entry.ReadsSeen = entry.Picture->Reads();
    }
    return freed;
}

std::string_view Resources::AssetTypeNameOf(std::string_view extension) {
    // Expects no leading dot: "PNG" matches, ".png" gives an empty view.
    std::string ext = Lower(extension);
    if (ext == "png" || ext == "jpg" || ext == "jpeg") return TEXTURE_TYPE;
    if (ext == "json" || ext == "txt") return TEXT_TYPE;
    return {};
}

// Accepts exactly the names AssetTypeNameOf returns, case included; the type_info objects last for
// the whole program, so the pointer needs no owner.
const std::type_info* Resources::FindAssetType(std::string_view typeName) {
    if (typeName == TEXTURE_TYPE) return &typeid(Texture);
    if (typeName == TEXT_TYPE) return &typeid(TextAsset);
    return nullptr;
}

}  // namespace engine
