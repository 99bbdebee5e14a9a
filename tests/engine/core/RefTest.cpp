#include <gtest/gtest.h>

#include "Recorder.h"
#include "engine/core/Engine.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

class RefTest : public testing_support::TestWorld {};

// A handle to a freed component reads as absent; going through it anyway ends the run with a
// message naming the type, in a release build too, instead of touching freed memory.
TEST_F(RefTest, ADeadRefReadsAsAbsentAndEndsTheRunWhenUsed) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    StartEmptyScene();
    GameObject& object = Engine().CreateObject("a");
    Ref<testing_support::Recorder> ref(object.AddComponent<testing_support::Recorder>());
    Destroy(object);
    // Marked, not freed: still there until the end of the frame.
    EXPECT_TRUE(ref);
    StepFrames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_DEATH(ref->Label = "after", "Ref<testing_support::Recorder> used after its target");
    EXPECT_DEATH((void)*Ref<GameObject>(), "Ref<engine::GameObject> used after");
}

}  // namespace
