// Base of every controller class of the game: one live instance per class, reached through
// Instance. A copy created while another lives (a reloaded scene brings one) removes itself.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"

namespace game {

template <class T>
class IController : public engine::Behaviour {
public:
    // The live instance of T, or empty; a destroyed instance reads as empty, so the first
    // controller of a newly loaded scene takes over without anyone clearing it.
    static inline engine::Ref<T> Instance;

    // Registers this component as the instance, or destroys it (the component only, not its
    // object) when a live instance exists. Subclasses that override Awake call this first and
    // stop when IsDestroyed() is true.
    void Awake() override {
        if (Instance.IsAlive()) {
            engine::Destroy(*this);
            return;
        }
        Instance = static_cast<T*>(this);
    }
};

}  // namespace game
