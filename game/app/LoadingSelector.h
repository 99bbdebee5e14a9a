// Puts one of the loading pictures, chosen at random, on the loading screen. The loading
// picture's content calls ChangeImage each time it comes up.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"

namespace game {

class LoadingSelector : public engine::Behaviour {
public:
    // Editor-set values.
    std::vector<std::shared_ptr<engine::Sprite>> PossibleSprites;
    engine::Ref<engine::Image> Image;
    std::vector<engine::RequiredReference> RequiredReferences() const override {
        return {{"Image", Image}};
    }

    LoadingSelector();
    // Shows the quality-set version of a picture picked uniformly from PossibleSprites and
    // releases the pixels of the picture it replaces.
    void ChangeImage();
};

}  // namespace game
