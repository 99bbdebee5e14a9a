// A game started up to the point where the player has tapped a villain: the hunt has stored
// its ID and reset the clock, and the capture state loads the arena.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/app/GameController.h"
#include "game/app/states/CaptureState.h"
#include "game/app/states/CharacterState.h"
#include "game/capture/CaptureScene.h"
#include "game/capture/ShootingController.h"
#include "game/capture/TargetController.h"
#include "support/GameWorld.h"

namespace testing_support {

class CaptureWorld : public GameWorld {
protected:
    void SetUp() override {
        Device().SupportsGyroscope = true;
        StartGame();
        StepSeconds(4);
        SetSetting(game::CharacterState::CHOOSEN_CHARACTER, "ravok");
        Engine().SceneLoaded().Subscribe([this](engine::Scene& scene) {
            loadedScene = scene.Name();
            timerAtLoad = game::ShootingController::CurrentTimer();
        });
    }

    // The villain is tapped on the hunt map and the capture state takes over; returns once the
    // 3D arena has started and, unless told not to, once it has faded in (the fade takes taps
    // until then).
    void EnterCapture(const std::string& villain, bool fadedIn = true) {
        SetSetting(game::CaptureState::CURRENT_CHARACTER_TO_SAVE, villain);
        game::ShootingController::RestartCounter();
        game::ShootingController::ClearStaticItems();
        ChangeStateAndWait(game::GameStateEnum::CAPTURE);
        ASSERT_TRUE(game::CaptureScene::Instance);
        ASSERT_TRUE(game::ShootingController::Instance);
        ASSERT_TRUE(game::TargetController::Instance);
        if (fadedIn) StepSeconds(FADE_SECONDS);
    }

    static constexpr double FADE_SECONDS = 1.05;

    game::ShootingController& Match() { return *game::ShootingController::Instance; }
    game::TargetController& Targets() { return *game::TargetController::Instance; }
    // The object of the loaded scenes with that name, shown or not.
    engine::GameObject* Any(const std::string& name) {
        engine::GameObject* found = nullptr;
        Engine().ForEachObject(true, [&](engine::GameObject& object) {
            if (object.Name == name) found = &object;
            return found == nullptr;
        });
        return found;
    }
    std::string TextOf(const std::string& name) {
        engine::GameObject* object = Any(name);
        if (!object) return "<no " + name + ">";
        auto* text = object->GetComponentInChildren<engine::Text>(true);
        return text ? text->GetText() : "<no text in " + name + ">";
    }
    bool Shown(const std::string& name) {
        engine::GameObject* object = Engine().Find(name);
        return object && object->ActiveInHierarchy();
    }

    std::string loadedScene;
    float timerAtLoad = 0;
};

}  // namespace testing_support
