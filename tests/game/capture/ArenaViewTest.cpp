#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/Figures.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/render/WorldRenderer.h"
#include "engine/ui/UiRect.h"
#include "game/capture/Target.h"
#include "tests/game/capture/CaptureWorld.h"

namespace {

class ArenaViewTest : public testing_support::CaptureWorld {
public:
    using CaptureWorld::Any;

protected:
    // Opens the AR arena straight after the 3D one, as the switch does, and lets it fade in.
    void EnterArArena(const std::string& villain) {
        EnterCapture(villain, false);
        engine::SceneManager::LoadScene(game::CaptureState::AR_SCENE_NAME);
        ASSERT_TRUE(StepUntilHolds([] { return game::CaptureScene::InAR(); }, 1));
        StepSeconds(FADE_SECONDS);
    }
    engine::Texture Draw() {
        engine::Texture picture("Screen", 180, 320);
        engine::WorldRenderer::DrawScreen(picture);
        return picture;
    }
};

// Pixels that differ between two pictures in rows [from, to) of their height (0 top, 1 bottom),
// as a share of those rows.
double ChangedShare(const engine::Texture& a, const engine::Texture& b, double from, double to) {
    const int first = static_cast<int>(from * a.Height());
    const int last = static_cast<int>(to * a.Height());
    int changed = 0;
    for (int y = first; y < last; ++y)
        for (int x = 0; x < a.Width(); ++x) {
            const size_t i = (static_cast<size_t>(y) * a.Width() + x) * 4;
            if (a.Pixels()[i] != b.Pixels()[i] || a.Pixels()[i + 1] != b.Pixels()[i + 1] ||
                a.Pixels()[i + 2] != b.Pixels()[i + 2])
                ++changed;
        }
    return static_cast<double>(changed) / (static_cast<double>(last - first) * a.Width());
}

TEST_F(ArenaViewTest, TheArenaShowsTheCagedVillainItsTargetAndTheHerosArms) {
    EnterCapture("krazzo");
    const engine::Texture full = Draw();

    // Each part of the view, taken away, leaves its mark where the player should see it.
    const struct {
        const char* Object;
        double From;
        double To;
        double AtLeast;
    } parts[] = {
        {"Cage_krazzo", 0.15, 0.8, 0.2},   // villain and bars fill the middle of the view
        {"Cage", 0.15, 0.8, 0.05},         // the bars alone
        {"Figure", 0.25, 0.75, 0.05},      // the villain inside
        {"TargetSlide", 0.4, 0.6, 0.005},  // the target crossing the line of fire
        {"Arms_ravok", 0.6, 1.0, 0.03},    // the chosen hero's arms at the bottom
    };
    for (const auto& part : parts) {
        SCOPED_TRACE(part.Object);
        engine::GameObject* object = Any(part.Object);
        ASSERT_NE(object, nullptr);
        ASSERT_TRUE(object->ActiveInHierarchy());
        object->SetActive(false);
        EXPECT_GE(ChangedShare(full, Draw(), part.From, part.To), part.AtLeast);
        object->SetActive(true);
    }
}

TEST_F(ArenaViewTest, TheHerosArmsShowAtTheBottomOfTheArArena) {
    EnterArArena("krazzo");
    engine::GameObject* arms = Any("Arms_ravok");
    ASSERT_NE(arms, nullptr);
    ASSERT_TRUE(arms->ActiveInHierarchy());
    const engine::Texture full = Draw();
    arms->SetActive(false);
    EXPECT_GE(ChangedShare(full, Draw(), 0.6, 1.0), 0.03);
}

// Colour distance of two colours, 0 for equal ones, about 1.7 for black and white.
float Distance(const engine::Color& a, const engine::Color& b) {
    return std::sqrt((a.R - b.R) * (a.R - b.R) + (a.G - b.G) * (a.G - b.G) +
                     (a.B - b.B) * (a.B - b.B));
}

TEST_F(ArenaViewTest, EachVillainsTargetsStandOutFromItsCostume) {
    EnterCapture("doutorferrugem");
    ASSERT_FALSE(Targets().TargetMaterials.empty());
    for (const auto& entry : Targets().TargetMaterials) {
        game::TargetMaterial* dress = entry.Get();
        ASSERT_NE(dress, nullptr);
        SCOPED_TRACE(dress->CharacterID);
        EXPECT_GT(Distance(dress->Material.MainColor, game::CharacterColour(dress->CharacterID)),
                  0.5f);
    }
}

// The pop-up that drops in from the top (as the one saying the phone has no AR does) leaves the
// resistance bar and every button of the arena uncovered, and the villain's name stands in the
// middle of the screen.
void ExpectHudClearOfPopUps(ArenaViewTest& world) {
    engine::GameObject* popUp = world.Any("ErrorMessage");
    ASSERT_NE(popUp, nullptr);
    const engine::UiBox covered = engine::CanvasBoxOf(*popUp);
    for (const char* control : {"ProgressBar", "ShotButton", "CaptureBackButton", "RAButton"}) {
        engine::GameObject* object = world.Any(control);
        ASSERT_NE(object, nullptr) << control;
        const engine::UiBox overlap = engine::CanvasBoxOf(*object).Intersect(covered);
        EXPECT_TRUE(overlap.Width <= 0 || overlap.Height <= 0) << control;
    }
    engine::GameObject* name = world.Any("CharacterName");
    ASSERT_NE(name, nullptr);
    EXPECT_FLOAT_EQ(engine::CanvasBoxOf(*name).Center().x, 540.0f);
    EXPECT_EQ(name->GetComponent<engine::Text>()->Alignment(), engine::TextAnchor::MIDDLE_CENTER);
}

TEST_F(ArenaViewTest, PopUpsLeaveTheArenasControlsUncoveredAndTheNameIsCentred) {
    EnterCapture("krazzo");
    ExpectHudClearOfPopUps(*this);
}

TEST_F(ArenaViewTest, PopUpsLeaveTheArArenasControlsUncoveredAndTheNameIsCentred) {
    EnterArArena("krazzo");
    ExpectHudClearOfPopUps(*this);
}

}  // namespace
