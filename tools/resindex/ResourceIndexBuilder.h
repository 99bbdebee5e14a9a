// Builds the resource index of a resources folder: every folder and file below it, each
// folder listed before its contents, in name order; hidden entries and the index itself left
// out.
#pragma once

#include <filesystem>
#include <memory>

#include "game/device/ResourceDB.h"

namespace tools {

// The index of that folder, with its file and folder counts.
std::unique_ptr<game::ResourceDB> BuildIndex(const std::filesystem::path& root,
                                             const std::filesystem::path& indexFile);

}  // namespace tools
