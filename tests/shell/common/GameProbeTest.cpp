#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiRect.h"
#include "game/common/MessageManager.h"
#include "shell/common/GameProbe.h"
#include "support/GameWorld.h"

namespace {

class GameProbeTest : public testing_support::GameWorld {
protected:
    // A button with its picture and label on a canvas of its own, counting its clicks.
    engine::Button& MakeButton(engine::GameObject& canvas, const std::string& name,
                               engine::UiBox box) {
        engine::GameObject& object = canvas.AddChild(name);
        object.AddComponent<engine::UiRect>(box.X, box.Y, box.Width, box.Height);
        object.AddComponent<engine::Image>();
        auto& button = object.AddComponent<engine::Button>();
        button.OnClick().Subscribe([this, name] { ++clicks[name]; });
        object.AddChild("Label").AddComponent<engine::Text>("OK");
        return button;
    }
    void TapAt(glm::vec2 at) {
        engine::Input::Of(Engine()).FeedTouchDown(0, at);
        StepFrames(1);
        engine::Input::Of(Engine()).FeedTouchUp(0, at);
        StepFrames(1);
    }

    std::map<std::string, int> clicks;
};

// The controls a finger can tap, where they show and whether a tap there reaches them: a
// button's own label is no cover, a picture over a button is, a switched-off button and one
// off the screen are not listed. What the probe says of each agrees with a real tap there.
TEST_F(GameProbeTest, ControlsSayWhereATapLandsAndWhetherItReaches) {
    StartEmptyScene();
    Engine().CreateObject("EventSystem").AddComponent<engine::UiEventSystem>();
    engine::GameObject& canvas = Engine().CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    MakeButton(canvas, "Open", {100, 100, 300, 120});
    MakeButton(canvas, "Under", {100, 400, 300, 120});
    canvas.AddChild("Cover").AddComponent<engine::UiRect>(50, 350, 400, 220);
    engine::FindObject("Cover")->AddComponent<engine::Image>();
    MakeButton(canvas, "Off", {100, 700, 300, 120}).SetInteractable(false);
    MakeButton(canvas, "Away", {-2000, 100, 300, 120});
    StepFrames(1);

    const shell::GameProbe probe(Engine());
    const std::map<std::string, shell::ControlSpot> controls = probe.TappableControls();
    ASSERT_EQ(controls.size(), 2u);
    ASSERT_TRUE(controls.contains("Open"));
    ASSERT_TRUE(controls.contains("Under"));
    EXPECT_TRUE(controls.at("Open").Reaches);
    EXPECT_EQ(controls.at("Open").Top->Name, "Label");
    EXPECT_FALSE(controls.at("Under").Reaches);
    EXPECT_EQ(controls.at("Under").Top->Name, "Cover");
    for (const auto& [name, spot] : controls) {
        TapAt(spot.At);
        EXPECT_EQ(clicks[name], spot.Reaches ? 1 : 0) << name;
    }
}

// The menu as the probe reads it, and a pop-up on show there, gone again once its time is up.
TEST_F(GameProbeTest, ReadsTheMenuAndThePopUpsOnShow) {
    BootToMenu();
    const shell::GameProbe probe(Engine());
    EXPECT_EQ(probe.State(), "MENU");
    EXPECT_FALSE(probe.InTransition());
    ASSERT_TRUE(probe.Screens());
    EXPECT_EQ(probe.Screens()->Current, "MENU");
    EXPECT_EQ(probe.Scene(), "Main");
    EXPECT_TRUE(probe.TappableControls().contains("HuntButton"));
    EXPECT_EQ(probe.Captured("krazzo"), false);
    EXPECT_EQ(probe.Captured("nobody"), std::nullopt);
    EXPECT_TRUE(shell::GameProbe::MatchOver());
    EXPECT_TRUE(probe.Snapshot()["arenaAim"].is_null());

    game::MessageManager::Instance->ShowMessageError("Ops", "Algo deu errado", 3);
    StepSeconds(1);
    const std::vector<shell::MessageRecord> showing = probe.ShowingMessages();
    ASSERT_EQ(showing.size(), 1u);
    EXPECT_EQ(showing[0].Panel, "error");
    EXPECT_EQ(showing[0].Title, "Ops");
    EXPECT_EQ(showing[0].Body, "Algo deu errado");
    StepSeconds(4);
    EXPECT_TRUE(probe.ShowingMessages().empty());
}

}  // namespace
