// The safety warning of the capture and photo scenes: before a switch from the 3D view to
// augmented reality it shows its panel, and only the player's agreement lets the switch start.
// The modes find it among the loaded scene's components.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/common/ArViewSwitch.h"

namespace game {

class SafetyWarningController : public engine::Behaviour {
public:
    // Editor-set value: the warning panel.
    engine::Ref<engine::GameObject> Advise;
    std::vector<engine::RequiredReference> RequiredReferences() const override {
        return {{"Advise", Advise}};
    }

    // Hides the panel.
    void Awake() override;

    void Show(bool show);
    // The capture scene asks for the warning before its switch.
    void ShowOnCapture();
    // The photo mode asks for the warning before its switch.
    void ShowOnTakePicture();
    // The panel's agreement control: hides the panel and starts the switch of the mode that
    // asked (the capture first, once it has asked), when that mode is live.
    void SendAgreedClick();

    bool IsFromCapture() const { return isFromCapture; }
    bool IsFromTakePicture() const { return isFromTakePicture; }

private:
    void StartSwitch(ArViewSwitch::Mode mode);

    bool isFromCapture = false;
    bool isFromTakePicture = false;
};

}  // namespace game
