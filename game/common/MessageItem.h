// One pop-up panel: the icon, the title and the body it shows, and the animator that brings
// it up ("Show") and takes it away ("Hide").
#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

class MessageItem : public engine::Behaviour {
public:
    // Editor-set values.
    engine::Ref<engine::Image> Image;
    engine::Ref<engine::Text> TitleText;
    engine::Ref<engine::Text> MessageText;
    engine::Ref<engine::Animator> Animator;
    std::vector<engine::RequiredReference> RequiredReferences() const override {
        return {{"Image", Image},
                {"TitleText", TitleText},
                {"MessageText", MessageText},
                {"Animator", Animator}};
    }
};

}  // namespace game
