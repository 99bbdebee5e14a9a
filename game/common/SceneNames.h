// The names of the game's scenes, which the states load and the modes switch between (the
// capture match between its 3D and AR arenas, the photo mode between its three variants).
#pragma once

namespace game {

struct SceneNames {
    static constexpr const char* MAIN = "Main";
    static constexpr const char* HUNT = "Hunt";
    static constexpr const char* CAPTURE = "Capture";
    static constexpr const char* CAPTURE_AR = "CaptureAR";
    static constexpr const char* TAKE_PICTURE = "TakePicture";
    static constexpr const char* TAKE_PICTURE_AR = "TakePictureAR";
    static constexpr const char* TAKE_PICTURE_AR_GROUND_PLANE = "TakePictureARGroundPlane";
    static constexpr const char* CAVE = "Cave";
};

}  // namespace game
