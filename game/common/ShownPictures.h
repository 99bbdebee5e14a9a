// The downloaded pictures the game shows, each in a fixed place of its screen, with the size
// of that place in the screens' reference units (1080 x 1920): the content places them so, a
// download is decoded no larger than its place on the phone's screen, and a picture file larger
// than its place on the densest screen (twice the reference) is more than the game shows.
#pragma once

#include "engine/render/PictureDecoder.h"

namespace game {

struct ShownPicture {
    int Width = 0;   // reference units
    int Height = 0;  // reference units

    // Screen pixels a reference unit holds on the densest screen a picture file is made for.
    static constexpr int LARGEST_SCALE = 2;

    // Where the picture shows on this phone's screen (the screen held upright), and the largest
    // PNG taken for it: its place at LARGEST_SCALE.
    engine::PictureFit OnThisScreen() const;
};

struct ShownPictures {
    // A destination's thumbnail, on the route screen.
    static constexpr ShownPicture THUMBNAIL{700, 500};
    // The event's banner, on the banner screen.
    static constexpr ShownPicture BANNER{1000, 1300};
};

}  // namespace game
