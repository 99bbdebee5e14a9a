// A behaviour that writes each callback it receives into a shared journal, to check order.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace testing_support {

class Recorder : public engine::Behaviour {
public:
    std::vector<std::string>* Journal = nullptr;
    std::string Label = "r";

    void Note(const std::string& what) {
        if (Journal) Journal->push_back(Label + "." + what);
    }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
};

}  // namespace testing_support
