// The main scene's screens: one per state that has no scene of its own, each with its animator
// and the event that hides the screen shown before it, plus the hero choice and the inventory.
#pragma once

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace game {

// The objects of one screen: the root carries the animator, the panel is what shows, the
// shield keeps taps from the screens below while this one shows.
struct Screen {
    engine::GameObject& Root;
    engine::GameObject& Panel;
    engine::Animator& Animator;
    engine::GameObject& Shield;
};

// A screen below the canvas, hidden unless startsShown: "Show" plays its appearance, which
// calls HideScreen.Hide once played; "Hide" its disappearance.
Screen BuildScreen(engine::GameObject& canvas, const std::string& name, bool startsShown);

// Builds the canvas of screens with the screen manager and the screen controllers; the
// characters come from the roster below the live game controller's object.
void BuildScreens(engine::Scene& scene, engine::GameObject& controllerRoot);

}  // namespace game
