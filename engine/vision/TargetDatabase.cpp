/*
 * Turns the dataset's pictures into targets with mips and features, all in the constructor, and
 * afterwards only looks them up. Targets keep the order of the input, so an index means the same
 * in both.
 */
#include "engine/vision/TargetDatabase.h"

namespace engine::vision {

TargetDatabase::TargetDatabase(std::vector<TargetPicture> pictures) {
    FeatureOptions options;
    options.MaxFeatures = REFERENCE_FEATURES_PER_LEVEL;
    options.GridColumns = 8;
    options.GridRows = 8;
    for (TargetPicture& picture : pictures) {
        Target target;
        target.Name = std::move(picture.Name);
        target.WidthMetres = picture.WidthMetres;
        target.HeightMetres = picture.HeightMetres;
        target.Picture = std::move(picture.Picture);
        if (!target.Picture.Empty()) {
            target.Mips.push_back(target.Picture);
            // The test is on the last level made, so the smallest may fall below 16: 640x480 ends
            // at 20x15.
            while (target.Mips.back().Width >= 16 && target.Mips.back().Height >= 16)
                target.Mips.push_back(HalfSize(target.Mips.back()));
            target.Features =
                FindFeatures(target.Picture, REFERENCE_LEVELS, REFERENCE_SCALE_STEP, options);
        }
        targets.push_back(std::move(target));
    }
}

// Exact comparison, in order; of duplicate names the first wins.
int TargetDatabase::Find(const std::string& name) const {
    for (std::size_t i = 0; i < targets.size(); ++i)
        if (targets[i].Name == name) return static_cast<int>(i);
    return -1;
}

}  // namespace engine::vision
