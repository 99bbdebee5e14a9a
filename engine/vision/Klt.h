// Following small patches: pyramidal Lucas-Kanade from one frame to the next, and the
// alignment of a given template (a patch of the reference picture warped into the frame) with
// a fitted gain and offset, so that lighting changes do not pull it off.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

#include "engine/vision/GreyImage.h"
#include "engine/vision/Homography.h"

namespace engine::vision {

// A frame halved again and again: index 0 the frame itself.
struct Pyramid {
    std::vector<GreyImage> Levels;

    // levels levels at most; halving stops before a level would be narrower than 32 pixels.
    static Pyramid Of(GreyImage frame, int levels);
};

inline constexpr int PATCH_HALF = 6;  // patches are (2 * PATCH_HALF + 1) pixels square

// A patch and its gradients, sampled around a centre, row by row.
struct Patch {
    static constexpr std::size_t AREA = (2 * PATCH_HALF + 1) * (2 * PATCH_HALF + 1);
    std::array<float, AREA> Values;
    std::array<float, AREA> Dx;
    std::array<float, AREA> Dy;
};

// Where the content at `at` in from has gone in to, starting the search at guess: nothing when
// the patch has too little texture to follow, leaves the frame or does not settle.
std::optional<Point2> FollowPoint(const Pyramid& from, const Pyramid& to, Point2 at, Point2 guess);

// The patch of the reference mips seen through map (reference -> frame) around the frame
// point centre, sampled from the mip level that matches the local scale, and smeared along
// blur (frame pixels the picture moved while the frame was exposed; none by default).
Patch WarpedPatch(const std::vector<GreyImage>& mips, const Homography& frameToReference,
                  Point2 centre, Point2 blur = {});

// Where in frame the template (centred on guess when the map was right) lies, with gain and
// offset fitted between the template and the frame: nothing when the patch has too little
// texture, leaves the frame, does not settle or still differs much after fitting.
std::optional<Point2> AlignPatch(const GreyImage& frame, const Patch& templ, Point2 guess);

}  // namespace engine::vision
