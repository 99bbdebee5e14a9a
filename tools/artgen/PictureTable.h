// Every picture the content uses: where it goes below a resolution set, its size in the 1x set
// and how it is drawn.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Canvas.h"

namespace artgen {

struct Picture {
    std::string Path;  // below Sprites/<set>/, without the ".png"
    int Width;         // in 1x pixels; the 2x and 4x sets multiply it
    int Height;
    std::string Shows;  // what a content author sees, for the picture list
    std::function<void(Canvas&)> Draw;
};

// The resolution sets: folder marker and pixels per 1x pixel.
struct ResolutionSet {
    const char* Marker;
    int Scale;
};
inline constexpr ResolutionSet RESOLUTION_SETS[] = {{"1x", 1}, {"2x", 2}, {"4x", 4}};

// The game's icons for a phone's home screen and a browser's tab, square, in the sizes browsers
// ask for: NAME.png of Size pixels; a maskable one fills its square to the edges (a launcher
// cuts its own shape out of it), the others have transparent corners.
struct AppIcon {
    const char* Name;
    int Size;
    bool Maskable;
};
inline constexpr AppIcon APP_ICONS[] = {
    {"icon-32", 32, false},           {"icon-192", 192, false},
    {"icon-512", 512, false},         {"icon-maskable-192", 192, true},
    {"icon-maskable-512", 512, true}, {"icon-apple-180", 180, true},
};

// The full list, in a stable order.
std::vector<Picture> AllPictures();

// Empty when the list can be written as resolution sets, else what is wrong: a path that holds a
// set marker (the game rewrites every occurrence), two pictures with one file name (the game
// finds a picture by name alone), or a size that is not positive.
std::string CheckPictures(const std::vector<Picture>& pictures);

// The list as a Markdown table (path, 1x size, what it shows) for the README.
std::string PictureListMarkdown(const std::vector<Picture>& pictures);

}  // namespace artgen
