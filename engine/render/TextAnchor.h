// Where a text sits in its rectangle, vertically then horizontally: the UI's texts set it and
// the render device lays the text out by it.
#pragma once

namespace engine {

enum class TextAnchor {
    UPPER_LEFT,
    UPPER_CENTER,
    UPPER_RIGHT,
    MIDDLE_LEFT,
    MIDDLE_CENTER,
    MIDDLE_RIGHT,
    LOWER_LEFT,
    LOWER_CENTER,
    LOWER_RIGHT,
};

}  // namespace engine
