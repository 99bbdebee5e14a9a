// Marks a UI element that reaches out to the edges of the screen: backgrounds, curtains, dims
// and full-screen pictures. On a screen longer or wider than the reference canvas (which is
// fitted inside it, Canvas.h), the element's rectangle grows on each side by the room the
// screen has beyond the canvas there; it is drawn and takes touches over the grown rectangle,
// and a picture on it keeps its proportions, cropped to that rectangle's shape. Its children
// are laid out on its own rectangle as ever, so the controls stay where the layout puts them.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class ScreenFill : public Component {};

}  // namespace engine
