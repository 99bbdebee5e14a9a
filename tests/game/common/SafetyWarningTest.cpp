/*
 * Checks that a safety panel stands between a mode and its scene switch: a Show call raises the
 * panel, and the agreement click runs a switch's ChangeScene coroutine. The fixture builds the
 * panel's controller and two switches, for CAPTURE and TAKE_PICTURE, and steps one frame before a
 * test body runs. The tests tell asking, starting and finishing apart by the panel's active flag
 * and the Started and Finished counters.
 */
#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "game/common/ArViewSwitch.h"
#include "game/common/SafetyWarningController.h"
#include "support/TestWorld.h"

using game::ArViewSwitch;
using game::SafetyWarningController;

namespace {

// A mode that counts the switches started, and finishes each a frame later.
class CountingSwitch : public engine::Behaviour, public ArViewSwitch {
public:
    explicit CountingSwitch(Mode mode) : mode(mode) {}
    Mode SwitchMode() const override { return mode; }
    engine::Task ChangeScene() override {
        // Counted before the first suspension, so a test sees the start right after the click
        // without stepping a frame; Finished needs one more frame.
        ++Started;
        co_await engine::NextFrame{};
        ++Finished;
    }
    int Started = 0;
    int Finished = 0;

private:
    Mode mode;
};

class SafetyWarningTest : public testing_support::TestWorld {
protected:
    SafetyWarningTest() {
        StartEmptyScene();
        engine::GameObject& holder = Engine().CreateObject("SafetyWarning");
        advise = &holder.AddChild("Advise");
        Engine().BuildDeferred([&] {
            warning = &holder.AddComponent<SafetyWarningController>();
            warning->Advise = advise;
        });
        capture = &Engine().CreateObject("Capture").AddComponent<CountingSwitch>(
            ArViewSwitch::Mode::CAPTURE);
        photo = &Engine().CreateObject("Photo").AddComponent<CountingSwitch>(
            ArViewSwitch::Mode::TAKE_PICTURE);
        StepFrames(1);
    }

    engine::GameObject* advise = nullptr;
    SafetyWarningController* warning = nullptr;
    CountingSwitch* capture = nullptr;
    CountingSwitch* photo = nullptr;
};

TEST_F(SafetyWarningTest, OnlyTheAgreementStartsTheSwitchOfTheModeThatAsked) {
    EXPECT_FALSE(advise->ActiveSelf());  // hidden from creation

    warning->ShowOnTakePicture();
    EXPECT_TRUE(advise->ActiveSelf());
    // Closing the panel by other means leaves the mode in its 3D view.
    warning->Show(false);
    StepFrames(2);
    EXPECT_EQ(photo->Started, 0);

    warning->ShowOnTakePicture();
    warning->SendAgreedClick();
    EXPECT_FALSE(advise->ActiveSelf());
    EXPECT_EQ(photo->Started, 1);
    EXPECT_EQ(capture->Started, 0);
    StepFrames(1);
    EXPECT_EQ(photo->Finished, 1);  // the warning runs the switch to its end
}

TEST_F(SafetyWarningTest, AWarningThatServedTheCaptureNeverStartsThePhotoSwitch) {
    warning->ShowOnCapture();
    warning->SendAgreedClick();
    warning->ShowOnTakePicture();
    warning->SendAgreedClick();
    // The capture request outlives its agreement, so both flags are set at the second click and
    // the capture switch is chosen again: 1 + 1 starts.
    EXPECT_EQ(capture->Started, 2);
    EXPECT_EQ(photo->Started, 0);
    EXPECT_TRUE(warning->IsFromCapture());
    EXPECT_TRUE(warning->IsFromTakePicture());
}

TEST_F(SafetyWarningTest, WithoutAPanelOrALiveModeNothingHappens) {
    warning->Advise = nullptr;
    warning->ShowOnCapture();
    // With no panel to show, the request is not recorded either, so the click below has no mode to
    // start.
    EXPECT_FALSE(warning->IsFromCapture());
    warning->SendAgreedClick();
    EXPECT_EQ(capture->Started, 0);

    // The photo mode has gone (its scene was left): the agreement only hides the panel.
    warning->Advise = advise;
    // photo must not be read past this point; the remaining check looks at the panel alone.
    engine::Destroy(photo->Owner());
    StepFrames(1);
    warning->ShowOnTakePicture();
    warning->SendAgreedClick();
    EXPECT_FALSE(advise->ActiveSelf());
}

}  // namespace
