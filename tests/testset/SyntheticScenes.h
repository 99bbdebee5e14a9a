// The tracker's generated test set: the printed targets seen by a 640x480 camera over
// photo-like rooms, each frame with the true homography of every target in it. Views are
// placed by distance, tilt and turn with the camera model the tracker uses; frames get blur,
// motion blur, noise, lighting changes, glare and occlusion; sequences move the camera as a
// hand, a walk towards the print and a fast pan do. Everything is drawn from a seed, so a
// frame is the same on every run.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/vision/CameraPose.h"
#include "engine/vision/GreyImage.h"
#include "engine/vision/Homography.h"
#include "engine/vision/TargetDatabase.h"

namespace testset {

using engine::vision::GreyImage;
using engine::vision::Homography;

// A picture to place in a scene: the print (or another poster) at full resolution, grey, with
// its mips for sampling at any scale, and its size in the world.
struct Print {
    std::string Name;
    float WidthMetres = 0;
    float HeightMetres = 0;
    std::vector<GreyImage> Mips;  // index 0 the print itself
};

// The prints of the dataset (from the printable art folder) and a few other posters.
struct Prints {
    std::vector<Print> Targets;        // in the dataset's order
    std::vector<Print> Others;         // pictures that are not targets
    std::vector<int> ReferenceWidths;  // of each target's reference picture, for the truth
    std::vector<int> ReferenceHeights;
};

// Reads the targets' prints (PRINTS/<name>.png) for the dataset folder's description and
// other posters from the given picture files; nothing and why in error when one is missing.
std::optional<Prints> LoadPrints(const std::filesystem::path& dataset,
                                 const std::filesystem::path& prints,
                                 const std::vector<std::filesystem::path>& others,
                                 std::string& error);

// Where a print hangs in front of the camera: its centre's distance along the view, its offset
// across the frame (fractions of the half frame), its tilt (degrees, about an axis in the print
// at angle tiltAxis) and its turn in the picture plane.
struct Placement {
    float Distance = 0.5f;
    float OffsetX = 0;
    float OffsetY = 0;
    float TiltDegrees = 0;
    float TiltAxisDegrees = 0;
    float TurnDegrees = 0;
};

struct Effects {
    float Blur = 0;         // Gaussian sigma, pixels
    float MotionBlur = 0;   // length, pixels
    float MotionAngle = 0;  // degrees
    float Noise = 0;        // sigma, grey levels
    float Gain = 1;         // lighting
    float Offset = 0;
    float Shade = 0;      // a light falling off across the frame, 0 none to 1 strong
    float Glare = 0;      // a bright spot's strength, 0 none to 1 saturating
    float Occlusion = 0;  // share of the first print hidden by a dark shape
};

// One print in one frame and its true map (reference picture pixels -> frame pixels).
struct Truth {
    int Target = -1;  // index among the targets, -1 for another poster
    Homography Map;
};

struct Frame {
    GreyImage Image;
    std::vector<Truth> Targets;      // targets only
    glm::quat Attitude{1, 0, 0, 0};  // the camera's, as a gyroscope in the room would give it
    double Seconds = 0;
};

// A scene: a room, and prints placed in it.
struct Shot {
    std::uint32_t Seed = 1;
    struct Placed {
        int Target = -1;  // index among the targets, or -(1 + index) among the others
        Placement Where;
    };
    std::vector<Placed> Pictures;
    Effects Look;
    glm::quat Camera{1, 0, 0, 0};  // the camera turned from its first view (sequences)
};

class SceneRenderer {
public:
    SceneRenderer(std::shared_ptr<const Prints> prints, engine::vision::CameraModel camera);

    Frame Render(const Shot& shot) const;
    // The map of a placement for target t (reference pixels -> frame pixels), camera turned by
    // turn.
    Homography TargetMap(int t, const Placement& where, const glm::quat& turn) const;
    // The print's longest side on screen over the frame's height: the "scale" of a view.
    float ScreenScale(int t, const Placement& where) const;
    const Prints& AllPrints() const { return *prints; }
    const engine::vision::CameraModel& Camera() const { return camera; }

private:
    Homography PrintMap(const Print& print, const Placement& where, const glm::quat& turn) const;

    std::shared_ptr<const Prints> prints;
    engine::vision::CameraModel camera;
};

// Single frames: each target at scales 0.2-1.0 and tilts 0-60 degrees, with the effects.
struct Still {
    Shot Scene;
    int Target = 0;
    float Scale = 0;  // ScreenScale of the view
    float Tilt = 0;
    std::string Kind;  // "clean", "blur", "motion", "noise", "light", "glare", "occluded"
};
std::vector<Still> StillShots(const SceneRenderer& renderer, int perTarget, std::uint32_t seed);
// Frames without a target: rooms alone and rooms with other posters.
std::vector<Shot> EmptyShots(const SceneRenderer& renderer, int count, std::uint32_t seed);

// Sequences of frames at 30 a second: "handheld" (held still by a hand at reading distance),
// "walkin" (from far to near), "fastpan" (the camera swept past the print and back).
std::vector<Frame> Sequence(const SceneRenderer& renderer, const std::string& kind, int target,
                            int frames, std::uint32_t seed);
inline const std::vector<std::string> SEQUENCE_KINDS = {"handheld", "walkin", "fastpan"};

// Writes frames as a Y4M video (4:2:0, grey chroma) at 30 frames a second; false on failure.
bool WriteY4m(const std::filesystem::path& file, const std::vector<Frame>& frames);

}  // namespace testset

namespace testset {

// The prints of this build: its dataset and printable art, and a few of its drawn pictures as
// the other posters (RAVOK_BUILD_DIR, the build folder the test set was compiled for).
std::optional<Prints> BuildPrints(std::string& error);
// The dataset folder of this build.
std::filesystem::path BuildDataset();

}  // namespace testset

namespace testset {

// How far corners lie from where the true map puts the w x h reference picture's corners:
// the mean, and each corner's offset (x, y).
float MeanCornerError(const std::array<engine::vision::Point2, 4>& corners, const Homography& truth,
                      int w, int h);
std::array<engine::vision::Point2, 4> CornerOffsets(
    const std::array<engine::vision::Point2, 4>& corners, const Homography& truth, int w, int h);

}  // namespace testset
