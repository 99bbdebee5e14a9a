// Tells the front ends when what the screen shows may have changed: whatever changes something
// drawn (a transform, an object switched on or off, a colour, a text, a sprite, a picture's
// pixels, particles in flight, a turned screen) marks it, and a front end draws again only
// when marks came since its last drawing, so that a still screen costs nothing.
#pragma once

#include <cstdint>

namespace engine {

// Something drawn changed; any thread.
void MarkRedraw();
// How many marks came so far; a front end keeps the count it last drew at.
uint64_t RedrawMarks();

}  // namespace engine
