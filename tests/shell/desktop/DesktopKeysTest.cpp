#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "shell/desktop/DesktopKeys.h"

namespace shell {
namespace {

using Kind = KeyAction::Kind;

TEST(DesktopKeysTest, PressesFasterThanFramesAreSpreadOverFramesAndNoneIsLost) {
    engine::Engine game;
    KeyFeed keys;
    // Three Backspaces and one Return typed between two frames.
    for (int i = 0; i < 3; ++i) {
        keys.Down(engine::KeyCode::BACKSPACE);
        keys.Up(engine::KeyCode::BACKSPACE);
    }
    keys.Down(engine::KeyCode::RETURN);
    keys.Up(engine::KeyCode::RETURN);
    std::vector<std::pair<bool, bool>> frames;  // Backspace pressed, Return pressed
    for (int frame = 0; frame < 4; ++frame) {
        keys.FeedFrame(engine::Input::Of(game));
        engine::Input::Of(game).BeginFrame();
        frames.emplace_back(engine::Input::GetKeyDown(engine::KeyCode::BACKSPACE),
                            engine::Input::GetKeyDown(engine::KeyCode::RETURN));
    }
    const std::vector<std::pair<bool, bool>> expected = {
        {true, true}, {true, false}, {true, false}, {false, false}};
    EXPECT_EQ(frames, expected);
    EXPECT_FALSE(engine::Input::GetKey(engine::KeyCode::BACKSPACE)) << "released at the end";
}

TEST(DesktopKeysTest, KeysThatTypeOnlyTypeWhileAFieldHasTheKeyboard) {
    // The kinds expected for one key when no field has the keyboard (Playing) and when one has it
    // (Typing).
    struct Case {
        DesktopKey Key;
        Kind Playing;
        Kind Typing;
    };
    // Digits and N would put a character in the field, so they do nothing else while typing.
    // Escape, Return, Backspace, the arrow and F12 type no character and keep their action.
    const Case cases[] = {
        {DesktopKey::ESCAPE, Kind::GAME_KEY, Kind::GAME_KEY},
        {DesktopKey::RETURN, Kind::GAME_KEY, Kind::GAME_KEY},
        {DesktopKey::BACKSPACE, Kind::GAME_KEY, Kind::GAME_KEY},
        {DesktopKey::UP, Kind::WALK, Kind::WALK},
        {DesktopKey::DIGIT1, Kind::CAVE_TARGET, Kind::NONE},
        {DesktopKey::DIGIT4, Kind::CAVE_TARGET, Kind::NONE},
        {DesktopKey::N, Kind::TOGGLE_NETWORK, Kind::NONE},
        {DesktopKey::F12, Kind::SCREENSHOT, Kind::SCREENSHOT},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ActionFor(c.Key, false).Type, c.Playing) << static_cast<int>(c.Key);
        EXPECT_EQ(ActionFor(c.Key, true).Type, c.Typing) << static_cast<int>(c.Key);
    }
}

TEST(DesktopKeysTest, GameKeysAreThePhonesAndOnlyBackspaceRepeats) {
    EXPECT_EQ(ActionFor(DesktopKey::ESCAPE, false).Key, engine::KeyCode::ESCAPE);
    EXPECT_EQ(ActionFor(DesktopKey::RETURN, true).Key, engine::KeyCode::RETURN);
    EXPECT_EQ(ActionFor(DesktopKey::BACKSPACE, true).Key, engine::KeyCode::BACKSPACE);
    EXPECT_TRUE(ActionFor(DesktopKey::BACKSPACE, true).Repeats);
    // A held back key is one press, not a run of them leaving screen after screen.
    EXPECT_FALSE(ActionFor(DesktopKey::ESCAPE, false).Repeats);
    EXPECT_FALSE(ActionFor(DesktopKey::N, false).Repeats);
}

TEST(DesktopKeysTest, NumberKeysNameTheirImageTarget) {
    // The target is the digit itself, counted from 1, not an index from 0.
    EXPECT_EQ(ActionFor(DesktopKey::DIGIT1, false).Target, 1);
    EXPECT_EQ(ActionFor(DesktopKey::DIGIT3, false).Target, 3);
    EXPECT_EQ(ActionFor(DesktopKey::DIGIT4, false).Target, 4);
}

TEST(DesktopKeysTest, HeldArrowsGiveTheBearingAndLettingGoStands) {
    // One key event, with what Press or Release must return and the bearing that must hold right
    // after it.
    struct Step {
        DesktopKey Arrow;
        bool Down;
        bool Changed;
        std::optional<double> Bearing;
    };
    // The rows are one running sequence, each starting from the arrows the row before left held.
    // Bearings are degrees clockwise from up, and two neighbouring arrows give the direction
    // between them: right (90) with down (180) gives 135. With left and right both held, adding up
    // leaves 0, since the pair cancels.
    const Step steps[] = {
        {DesktopKey::UP, true, true, 0.0},
        {DesktopKey::UP, true, false, 0.0},  // a second press of a held arrow changes nothing
        {DesktopKey::RIGHT, true, true, 45.0},
        {DesktopKey::UP, false, true, 90.0},
        {DesktopKey::DOWN, true, true, 135.0},
        {DesktopKey::RIGHT, false, true, 180.0},
        {DesktopKey::LEFT, true, true, 225.0},
        {DesktopKey::DOWN, false, true, 270.0},
        {DesktopKey::RIGHT, true, true, std::nullopt},  // opposite arrows cancel out
        {DesktopKey::UP, true, true, 0.0},
        {DesktopKey::UP, false, true, std::nullopt},
        {DesktopKey::LEFT, false, true, 90.0},
        {DesktopKey::RIGHT, false, true, std::nullopt},
        {DesktopKey::RIGHT, false, false, std::nullopt},
        {DesktopKey::N, true, false, std::nullopt},  // not an arrow
    };
    ArrowWalk walk;
    int index = 0;
    for (const Step& step : steps) {
        EXPECT_EQ(step.Down ? walk.Press(step.Arrow) : walk.Release(step.Arrow), step.Changed)
            << "step " << index;
        // Presence is compared first and stops the test on a mismatch, so the dereferences below
        // have a value.
        ASSERT_EQ(walk.Bearing().has_value(), step.Bearing.has_value()) << "step " << index;
        if (step.Bearing) {
            EXPECT_NEAR(*walk.Bearing(), *step.Bearing, 1e-9) << "step " << index;
        }
        ++index;
    }
}

TEST(DesktopKeysTest, LettingGoOfEverythingStopsAWalk) {
    ArrowWalk walk;
    // The result tells whether there was anything to let go of: false here, true once two arrows
    // are held.
    EXPECT_FALSE(walk.ReleaseAll());
    walk.Press(DesktopKey::LEFT);
    walk.Press(DesktopKey::DOWN);
    EXPECT_TRUE(walk.ReleaseAll());
    EXPECT_FALSE(walk.Bearing());
    // The key-up that arrives later changes nothing.
    EXPECT_FALSE(walk.Release(DesktopKey::LEFT));
}

}  // namespace
}  // namespace shell
