// The AR dataset as the tracker reads it from a folder: the description (RavokDatabase.xml:
// each target's name and printed size) and each target's grey reference picture beside it,
// named after the target (RavokTarget.png, ...).
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/vision/GreyImage.h"
#include "engine/vision/TargetDatabase.h"

namespace engine {

class Texture;

// The dataset description's file name inside a dataset folder.
inline constexpr const char* DATASET_DESCRIPTION = "RavokDatabase.xml";

// One target as the description lists it.
struct ImageTargetInfo {
    std::string Name;
    float WidthMetres = 0;  // printed size
    float HeightMetres = 0;
};

// The targets of a dataset description, in its order; nothing and why in error when the file
// is missing or malformed, or a target has no name, a repeated name or no positive size.
std::optional<std::vector<ImageTargetInfo>> ReadDatasetDescription(
    const std::filesystem::path& xmlFile, std::string& error);

// Where a target's reference picture lies in a dataset folder.
std::filesystem::path ReferencePicturePath(const std::filesystem::path& folder,
                                           std::string_view name);

// The picture of a PNG or JPEG file, in colour; nothing and why in error when it cannot be
// read.
std::shared_ptr<Texture> ReadPicture(const std::filesystem::path& file, std::string& error);
// The same picture in grey.
std::optional<vision::GreyImage> ReadGreyPicture(const std::filesystem::path& file,
                                                 std::string& error);

// Every target of the dataset folder with its reference picture, for vision::TargetDatabase;
// nothing and why in error when the description or a picture cannot be read.
std::optional<std::vector<vision::TargetPicture>> LoadDatasetPictures(
    const std::filesystem::path& folder, std::string& error);

}  // namespace engine
