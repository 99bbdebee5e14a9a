/*
 * Finds known pictures in a camera frame by matching binary descriptors and fitting one homography
 * per target. The constructor flattens the database's features into arrays that are quick to scan.
 * Detect then extracts features from a small frame pyramid, gives each one to at most one target,
 * and turns each target's pairs into a map that must pass a plausibility check. Detect changes no
 * member, so one call leaves nothing behind for the next.
 */
#include "engine/vision/TargetDetector.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace engine::vision {

// Copies descriptors and points once, while the database itself stays referenced. targetBits
// shares its indices with Targets(), so targets without features get an empty entry too, and a
// database changed later would no longer match these copies.
TargetDetector::TargetDetector(const TargetDatabase& database, DetectorOptions options)
    : database(database), options(options) {
    for (const Target& target : database.Targets()) {
        TargetBits bits;
        for (const Feature& f : target.Features) {
            bits.Bits.push_back(f.Bits);
            bits.Points.push_back({f.Point.X, f.Point.Y});
        }
        targetBits.push_back(std::move(bits));
    }
}

std::vector<Detection> TargetDetector::Detect(const GreyImage& frame, std::int32_t frameNumber,
                                              std::uint32_t wanted) const {
    std::vector<Detection> found;
    const std::vector<Target>& targets = database.Targets();
    std::vector<int> searched;
    // wanted has 32 bits and a shift by 32 or more is undefined, so t stops at 31.
    for (int t = 0; t < static_cast<int>(targets.size()) && t < 32; ++t)
        if ((wanted >> t & 1u) && !targets[static_cast<std::size_t>(t)].Features.empty())
            searched.push_back(t);
    if (searched.empty() || frame.Empty()) return found;

    // The frame's features, shared out over its levels as their areas are.
    FeatureOptions perLevel;
    // With the defaults the areas sum to 1 + 0.64 = 1.64, so level 0 may have 600 / 1.64 = 365
    // features and level 1 365 * 0.64 = 233. The floor of 20 below can push the total past
    // FrameFeatures when levels get small.
    double areaSum = 0;
    for (int l = 0; l < options.FrameLevels; ++l)
        areaSum += std::pow(options.FrameScaleStep, 2.0 * l);
    perLevel.MaxFeatures = static_cast<int>(options.FrameFeatures / areaSum);
    std::vector<Feature> features;
    {
        float scale = 1.0f;
        for (int l = 0; l < options.FrameLevels; ++l) {
            FeatureOptions o = perLevel;
            o.MaxFeatures = std::max(20, static_cast<int>(perLevel.MaxFeatures * scale * scale));
            std::vector<Feature> level = FindFeatures(
                l == 0 ? frame
                       : Resize(frame, static_cast<int>(std::lround(frame.Width * scale)),
                                static_cast<int>(std::lround(frame.Height * scale))),
                1, 1.0f, o);
            // Uses the rounded size the level really has, not the nominal scale. Pixel centres lie
            // at half positions, hence the shift by 0.5: from a 512 wide level of a 640 wide
            // frame, x = 10 goes back to 10.5 * 1.25 - 0.5 = 12.625.
            const float backX = frame.Width / std::round(frame.Width * scale);
            const float backY = frame.Height / std::round(frame.Height * scale);
            for (Feature& f : level) {
                f.Point.X = (f.Point.X + 0.5f) * backX - 0.5f;
                f.Point.Y = (f.Point.Y + 0.5f) * backY - 0.5f;
                // FindFeatures was asked for a single level, so the frame's own level is set here.
                f.Level = l;
                features.push_back(f);
            }
            scale *= options.FrameScaleStep;
        }
    }

    // Brute force: for each frame feature the nearest reference feature, and the nearest one
    // from another place (another target, or far enough on the same one) for the ratio test.
    // Nearly every distance is beyond the second nearest so far: the choice is rarely made.
    std::vector<std::vector<PointPair>> pairs(targets.size());
    const float samePlace2 = options.SamePlace * options.SamePlace;
    for (const Feature& f : features) {
        int best = INT_MAX, second = INT_MAX;
        int bestTarget = -1;
        Point2 bestPoint;
        for (int t : searched) {
            const TargetBits& bits = targetBits[static_cast<std::size_t>(t)];
            const std::size_t n = bits.Bits.size();
            const Descriptor* b = bits.Bits.data();
            for (std::size_t i = 0; i < n; ++i) {
                const int d = HammingDistance(f.Bits, b[i]);
                // best never exceeds second, so a distance this large can change neither.
                if (d >= second) continue;
                const Point2 at = bits.Points[i];
                const bool samePlace =
                    bestTarget == t && (bestPoint.X - at.X) * (bestPoint.X - at.X) +
                                               (bestPoint.Y - at.Y) * (bestPoint.Y - at.Y) <
                                           samePlace2;
                if (d < best) {
                    // The old best becomes the runner-up only if it lies elsewhere. After 40 at
                    // one place and 30 at another, second is 40; a 25 close to the 30 replaces
                    // best and leaves second at 40. Otherwise neighbouring features of one spot
                    // would fail each other in the ratio test.
                    if (!samePlace) second = best;
                    best = d;
                    bestTarget = t;
                    bestPoint = at;
                } else if (!samePlace) {
                    second = d;
                }
            }
        }
        if (bestTarget < 0 || best > options.MaxDistance) continue;
        // With second at 40 and a ratio of 0.9, a best of 35 passes and 37 is dropped. If no other
        // place was seen, there is nothing to compare with and MaxDistance alone decides.
        if (second != INT_MAX && best >= options.Ratio * second) continue;
        // Reference point first, frame point second: this order gives the fitted map its
        // direction.
        pairs[static_cast<std::size_t>(bestTarget)].push_back({bestPoint, {f.Point.X, f.Point.Y}});
    }

    for (int t : searched) {
        const std::vector<PointPair>& candidates = pairs[static_cast<std::size_t>(t)];
        // Fewer pairs than MinInliers could never yield enough inliers, so the fit is spared.
        if (static_cast<int>(candidates.size()) < options.MinInliers) continue;
        const Target& target = targets[static_cast<std::size_t>(t)];
        // The seed comes from the frame number and target index, so repeating a frame repeats the
        // seed.
        const std::optional<RobustFit> fit = FitHomographyRobust(
            candidates, options.Threshold, options.MinInliers, options.MaxIterations,
            0x9e3779b9u ^ static_cast<std::uint32_t>(frameNumber * 31 + t));
        if (!fit) continue;
        if (!IsPlausibleView(fit->Map, target.Picture.Width, target.Picture.Height, frame.Width,
                             frame.Height))
            continue;
        Detection d;
        d.Target = t;
        d.Frame = frameNumber;
        d.Inliers = static_cast<std::int32_t>(fit->Inliers.size());
        d.Matches = static_cast<std::int32_t>(candidates.size());
        d.Map = fit->Map;
        found.push_back(d);
    }
    return found;
}

}  // namespace engine::vision
