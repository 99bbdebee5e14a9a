/*
 * Turns a dataset folder into the list of target pictures handed to the vision code.
 * LoadDatasetPictures first reads the XML description, then finds each target's PNG by its name,
 * decodes it and converts it to grey. Each step reports failure by an empty result and a message
 * in the caller's error string, which the outer steps pass on unchanged. On success error is not
 * written, so callers must test the result and not the string.
 */
#include "engine/platform/TargetDataset.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <pugixml.hpp>

#include "engine/render/PictureDecoder.h"
#include "engine/storage/FileSystem.h"

namespace engine {
namespace {

// Reference pictures and camera frames are a few hundred pixels a side; this refuses what no
// camera or dataset here makes before a byte is decoded.
constexpr PictureLimits FRAME_LIMITS{8192, 16 * 1024 * 1024};

}  // namespace

// Stops at the first bad entry and returns no partial list. A dataset element without any
// ImageTarget is not an error: it gives an empty list.
std::optional<std::vector<ImageTargetInfo>> ReadDatasetDescription(
    const std::filesystem::path& xmlFile, std::string& error) {
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_file(xmlFile.c_str());
    if (!parsed) {
        error = xmlFile.string() + " unreadable: " + parsed.description();
        return std::nullopt;
    }
    const pugi::xml_node dataset = document.child("ImageTargetDataset");
    if (!dataset) {
        error = xmlFile.string() + " has no <ImageTargetDataset>";
        return std::nullopt;
    }
    std::vector<ImageTargetInfo> targets;
    for (const pugi::xml_node node : dataset.children("ImageTarget")) {
        // A missing attribute reads as an empty name or a size of 0, and an unparsable size also
        // as 0, so the checks below catch absent values too.
        ImageTargetInfo target{node.attribute("name").as_string(),
                               node.attribute("width").as_float(),
                               node.attribute("height").as_float()};
        if (target.Name.empty()) {
            error = xmlFile.string() + ": an <ImageTarget> has no name";
            return std::nullopt;
        }
        // Names must be unique because the name alone selects the reference picture; two equal
        // names would share one file. The comparison is case-sensitive.
        for (const ImageTargetInfo& other : targets)
            if (other.Name == target.Name) {
                error = xmlFile.string() + ": target " + target.Name + " is listed twice";
                return std::nullopt;
            }
        // Written as !(x > 0) so that NaN is refused along with 0 and negative sizes, since every
        // comparison with NaN is false. Infinity passes that test and needs the isfinite check.
        if (!(target.WidthMetres > 0) || !(target.HeightMetres > 0) ||
            !std::isfinite(target.WidthMetres) || !std::isfinite(target.HeightMetres)) {
            error = xmlFile.string() + ": target " + target.Name + " has no positive printed size";
            return std::nullopt;
        }
        targets.push_back(std::move(target));
    }
    return targets;
}

std::filesystem::path ReferencePicturePath(const std::filesystem::path& folder,
                                           std::string_view name) {
    return folder / (std::string(name) + ".png");
}

std::shared_ptr<Texture> ReadPicture(const std::filesystem::path& file, std::string& error) {
    const std::optional<std::vector<std::uint8_t>> bytes = FileSystem::ReadAllBytes(file);
    if (!bytes) {
        error = file.string() + " cannot be read";
        return nullptr;
    }
    // The decoder's reason goes into a local string first, so that error can name the full path in
    // front of it; the decoder itself is given only the file name.
    std::string refusal;
    std::shared_ptr<Texture> picture =
        DecodeOutsidePicture(*bytes, file.filename().string(), FRAME_LIMITS, refusal);
    if (!picture) error = file.string() + ": " + refusal;
    return picture;
}

std::optional<vision::GreyImage> ReadGreyPicture(const std::filesystem::path& file,
                                                 std::string& error) {
    const std::shared_ptr<Texture> picture = ReadPicture(file, error);
    if (!picture) return std::nullopt;
    return vision::GreyFromRgba(picture->Pixels().data(), picture->Width(), picture->Height());
}

// All or nothing: one unreadable picture discards those already loaded. The result keeps the order
// of the description.
std::optional<std::vector<vision::TargetPicture>> LoadDatasetPictures(
    const std::filesystem::path& folder, std::string& error) {
    const std::optional<std::vector<ImageTargetInfo>> targets =
        ReadDatasetDescription(folder / DATASET_DESCRIPTION, error);
    if (!targets) return std::nullopt;
    std::vector<vision::TargetPicture> pictures;
    for (const ImageTargetInfo& target : *targets) {
        std::optional<vision::GreyImage> grey =
            ReadGreyPicture(ReferencePicturePath(folder, target.Name), error);
        if (!grey) return std::nullopt;
        // The grey image is moved, not copied, because grey is not used again in this pass.
        pictures.push_back(
            {target.Name, target.WidthMetres, target.HeightMetres, std::move(*grey)});
    }
    return pictures;
}

}  // namespace engine
