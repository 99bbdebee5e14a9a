#include <gtest/gtest.h>

#include "engine/storage/SettingsStore.h"
#include "game/common/StoredKeys.h"
#include "support/GameWorld.h"

namespace {

class StoredKeysTest : public testing_support::GameWorld {};

// What each typed value is on the phone: the texts and integers stored files already hold.
TEST_F(StoredKeysTest, EachValueIsStoredInTheFormPhonesHold) {
    using game::Registration;
    using game::StoredKeys::ALREADY_MADE_REGISTER;
    struct Case {
        Registration Value;
        const char* Stored;
    };
    for (const Case& c : {Case{Registration::WAIT, "Wait"}, Case{Registration::OK, "Ok"},
                          Case{Registration::NONE, ""}}) {
        SCOPED_TRACE(c.Stored);
        ASSERT_TRUE(ALREADY_MADE_REGISTER.Write(c.Value));
        EXPECT_EQ(Setting("AlreadyMadeRegister"), c.Stored);
        EXPECT_EQ(ALREADY_MADE_REGISTER.Read(), c.Value);
    }

    const game::StoredKey<game::CaptureMark> captured{"CAPTURE_PREFIXkrazzo"};
    captured.Write(game::CaptureMark::CAPTURED);
    EXPECT_EQ(Setting("CAPTURE_PREFIXkrazzo"), "1");
    captured.Write(game::CaptureMark::NONE);
    EXPECT_EQ(Setting("CAPTURE_PREFIXkrazzo"), "");
    EXPECT_TRUE(engine::Settings().HasKey("CAPTURE_PREFIXkrazzo"));

    game::StoredKeys::ALLOWED_DEVICES.Write(true);
    EXPECT_EQ(engine::Settings().GetInt("ALLOWED_DEVICES"), 1);
    game::StoredKeys::ALLOWED_DEVICES.Write(false);
    EXPECT_EQ(engine::Settings().GetInt("ALLOWED_DEVICES"), 0);
    EXPECT_TRUE(engine::Settings().HasKey("ALLOWED_DEVICES"));
}

// Absent keys read as their defaults; a stored text that a key never holds is read safely.
TEST_F(StoredKeysTest, AbsentAndForeignValuesReadSafely) {
    EXPECT_EQ(game::StoredKeys::ALREADY_MADE_REGISTER.Read(), game::Registration::NONE);
    EXPECT_FALSE(game::StoredKeys::ALLOWED_DEVICES.Read());
    EXPECT_EQ(game::StoredKeys::CHOOSEN_CHARACTER.Read(), "");
    const game::StoredKey<game::CaptureMark> captured{"CAPTURE_PREFIXkrazzo"};
    EXPECT_EQ(captured.Read(), game::CaptureMark::NONE);

    // Any text but the empty one marks a capture, as the inventory has always read it.
    SetSetting("CAPTURE_PREFIXkrazzo", "yes");
    EXPECT_EQ(captured.Read(), game::CaptureMark::CAPTURED);
    // A registration state the game never writes is no registration, and says so.
    SetSetting("AlreadyMadeRegister", "Maybe");
    EXPECT_EQ(game::StoredKeys::ALREADY_MADE_REGISTER.Read(), game::Registration::NONE);
    EXPECT_EQ(Log.Count("\"AlreadyMadeRegister\" holds \"Maybe\""), 1u);
}

}  // namespace
