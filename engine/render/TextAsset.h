// A text file of the resources folder (JSON indexes, tables), loaded whole.
#pragma once

#include <string>

namespace engine {

struct TextAsset {
    std::string Name;
    std::string Text;
};

}  // namespace engine
