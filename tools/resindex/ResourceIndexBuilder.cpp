/*
 * Walks a resources folder depth first and records what it finds in a ResourceDB. BuildIndex
 * creates the index and starts Walk at the root with an empty path; Walk calls itself for
 * subfolders, adding to the same index and its counts.
 */
#include "tools/resindex/ResourceIndexBuilder.h"

#include <algorithm>
#include <vector>

#include "engine/render/Resources.h"

namespace tools {

namespace fs = std::filesystem;

namespace {

void Walk(const fs::path& folder, const std::string& path, const fs::path& indexFile,
          game::ResourceDB& index) {
    std::vector<fs::directory_entry> entries(fs::directory_iterator(folder), {});
    // Directory iteration order is unspecified; sorting makes the same tree give the same index.
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        return a.path().filename() < b.path().filename();
    });
    for (const auto& entry : entries) {
        std::string fileName = entry.path().filename().string();
        // Both sides are canonical, so the index file is recognised however its path was spelled.
        if (fileName.starts_with(".") || fs::weakly_canonical(entry.path()) == indexFile) continue;
        if (entry.is_directory()) {
            index.AddItem(game::ResourceItem(fileName, path, game::ResourceItem::Type::Folder, ""));
            ++index.FolderCount;
            Walk(entry.path(), path.empty() ? fileName : path + "/" + fileName, indexFile, index);
        } else if (entry.is_regular_file()) {
            std::string ext = entry.path().extension().string();
            // Drops the dot, ".png" to "png"; substr(1) would throw on an empty extension.
            std::string typeName(
                engine::Resources::AssetTypeNameOf(ext.empty() ? ext : ext.substr(1)));
            index.AddItem(
                game::ResourceItem(fileName, path, game::ResourceItem::Type::Asset, typeName));
            ++index.FileCount;
        }
    }
}

}  // namespace

std::unique_ptr<game::ResourceDB> BuildIndex(const fs::path& root, const fs::path& indexFile) {
    auto index = std::make_unique<game::ResourceDB>();
    Walk(root, "", fs::weakly_canonical(indexFile), *index);
    return index;
}

}  // namespace tools
