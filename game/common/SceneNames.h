// The names of the game's scenes, which the states load and the modes switch between (the
// capture match between its 3D and AR arenas, the photo mode between its three variants).
#pragma once

namespace game::SceneNames {

inline constexpr const char* MAIN = "Main";
inline constexpr const char* HUNT = "Hunt";
inline constexpr const char* CAPTURE = "Capture";
inline constexpr const char* CAPTURE_AR = "CaptureAR";
inline constexpr const char* TAKE_PICTURE = "TakePicture";
inline constexpr const char* TAKE_PICTURE_AR = "TakePictureAR";
inline constexpr const char* TAKE_PICTURE_AR_GROUND_PLANE = "TakePictureARGroundPlane";
inline constexpr const char* CAVE = "Cave";

}  // namespace game::SceneNames
