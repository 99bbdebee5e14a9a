#include "engine/render/Resources.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/render/QualitySettings.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view TEXTURE_TYPE = "engine::Texture";
constexpr std::string_view TEXT_TYPE = "engine::TextAsset";

// What one file of the folder was loaded as.
struct Entry {
    int Limit = 0;
    std::shared_ptr<Texture> Picture;
    std::vector<std::shared_ptr<Sprite>> Sprites;
    std::shared_ptr<TextAsset> Text;

    // Nothing but this cache (and the cached sprites, for the texture) holds the assets.
    bool Unused() const {
        for (auto& sprite : Sprites)
            if (sprite.use_count() > 1) return false;
        if (Picture && Picture.use_count() > 1 + static_cast<long>(Sprites.size())) return false;
        return !Text || Text.use_count() == 1;
    }
};

struct State {
    std::optional<fs::path> Root;
    std::map<std::string, Entry> Cache;  // by file path below the root
};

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
    return Resources::AssetTypeNameOf(ext.empty() ? ext : ext.substr(1));
}

bool IsPicture(const fs::path& file) { return TypeOfFile(file) == TEXTURE_TYPE; }

bool IsText(const fs::path& file) { return TypeOfFile(file) == TEXT_TYPE; }

fs::path DefaultRoot() {
    if (const char* env = std::getenv(Resources::ENV_VARIABLE); env && *env) return env;
    std::error_code error;
    fs::path exe = fs::read_symlink("/proc/self/exe", error);
    if (error) return fs::current_path() / "Resources";
    return exe.parent_path().parent_path() / "Resources";
}

// The folder below the root that a resources path names; refused (with a line) when it
// would leave the root.
std::optional<fs::path> Below(std::string_view path) {
    fs::path relative;
    if (path.empty()) return relative;
    for (size_t start = 0;;) {
        size_t slash = path.find('/', start);
        std::string_view part = path.substr(start, slash - start);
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
        if (file.stem() == stem && it->is_regular_file(error) && accept(file))
            found.push_back(file);
    }
    if (found.empty()) return std::nullopt;
    std::sort(found.begin(), found.end());
    return relative.parent_path() / found.front().filename();
}

Entry* LoadPicture(const fs::path& file) {
    State& state = Folder();
    std::string key = file.generic_string();
    int limit = QualitySettings::MasterTextureLimit();
    auto cached = state.Cache.find(key);
    if (cached != state.Cache.end() && cached->second.Picture && cached->second.Limit == limit)
        return &cached->second;
    std::shared_ptr<Texture> texture = Texture::LoadFile(Resources::Root() / file);
    if (!texture) return nullptr;
    if (limit > 0) texture = texture->Scaled(texture->Width() >> limit, texture->Height() >> limit);
    Entry entry;
    entry.Limit = limit;
    entry.Sprites.push_back(Sprite::Covering(texture));
    entry.Picture = std::move(texture);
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
    if (!file) Missing(path);
    return entry;
}

}  // namespace

fs::path Resources::Root() {
    State& state = Folder();
    if (!state.Root) state.Root = DefaultRoot();
    return *state.Root;
}

void Resources::SetRoot(fs::path root) {
    State& state = Folder();
    state.Root = std::move(root);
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
    std::sort(files.begin(), files.end());
    for (auto& file : files)
        if (Entry* entry = LoadPicture(file))
            sprites.insert(sprites.end(), entry->Sprites.begin(), entry->Sprites.end());
    return sprites;
}

int Resources::UnloadUnusedAssets() {
    return static_cast<int>(
        std::erase_if(Folder().Cache, [](const auto& item) { return item.second.Unused(); }));
}

std::string_view Resources::AssetTypeNameOf(std::string_view extension) {
    std::string ext = Lower(extension);
    if (ext == "png" || ext == "jpg" || ext == "jpeg") return TEXTURE_TYPE;
    if (ext == "json" || ext == "txt") return TEXT_TYPE;
    return {};
}

const std::type_info* Resources::FindAssetType(std::string_view typeName) {
    if (typeName == TEXTURE_TYPE) return &typeid(Texture);
    if (typeName == TEXT_TYPE) return &typeid(TextAsset);
    return nullptr;
}

}  // namespace engine
