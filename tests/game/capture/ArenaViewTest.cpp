#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/render/WorldRenderer.h"
#include "tests/game/capture/CaptureWorld.h"

namespace {

class ArenaViewTest : public testing_support::CaptureWorld {
protected:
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

}  // namespace
