#include <gtest/gtest.h>

#include "engine/core/Redraw.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

class RedrawTest : public testing_support::TestWorld {
protected:
    RedrawTest() { StartEmptyScene(); }

    // Whether the action marked the screen for drawing again.
    template <typename Action>
    bool Marks(Action action) {
        const uint64_t before = RedrawMarks();
        action();
        return RedrawMarks() != before;
    }
};

// A still screen is drawn no more: only what changes something drawn asks for a drawing, and
// setting a value that is already there does not.
TEST_F(RedrawTest, ChangesToWhatIsDrawnMarkTheScreenAndRepeatsDoNot) {
    GameObject& object = Engine().CreateObject("Label");
    auto& label = object.AddComponent<Text>();
    label.SetText("Olá");
    Transform& transform = object.GetTransform();
    transform.SetLocalPosition({1, 2, 3});

    EXPECT_TRUE(Marks([&] { transform.SetLocalPosition({1, 2, 4}); }));
    EXPECT_FALSE(Marks([&] { transform.SetLocalPosition({1, 2, 4}); }));
    EXPECT_TRUE(Marks([&] { transform.SetLocalEulerAngles({0, 0, 30}); }));
    EXPECT_FALSE(Marks([&] { transform.SetLocalEulerAngles({0, 0, 30}); }));
    EXPECT_TRUE(Marks([&] { label.SetText("Oi"); }));
    EXPECT_FALSE(Marks([&] { label.SetText("Oi"); }));
    EXPECT_TRUE(Marks([&] { label.SetColor({1, 0, 0, 1}); }));
    EXPECT_TRUE(Marks([&] { object.SetActive(false); }));
    EXPECT_TRUE(Marks([&] { object.SetActive(true); }));
    EXPECT_TRUE(Marks([&] { object.AddComponent<Image>(); }));
    EXPECT_TRUE(Marks([&] { Destroy(object); }));
    StepFrames(1);  // the object goes
    EXPECT_FALSE(Marks([&] { StepFrames(3); })) << "an empty scene that stands still";
}

}  // namespace
