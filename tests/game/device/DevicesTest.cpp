/*
 * Checks how a graphics processor name, a model name and the memory size are turned into a tier, a
 * power figure and a texture limit. Each test registers a made-up DeviceInfo as a service and then
 * asks Devices, whose first question classifies the device and stores the result in static fields.
 * Later questions reuse that result, so a new device counts only after Reset.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/DeviceInfo.h"
#include "engine/core/Services.h"
#include "game/device/Devices.h"
#include "support/TestWorld.h"

namespace {

using game::K7QGames::Devices;
using Tiers = Devices::Tiers;

class DevicesTest : public ::testing::Test {
protected:
    void SetUp() override { Devices::Reset(); }
    // Both the stored classification and the registered device are global, so they are cleared
    // here to keep them out of later tests.
    void TearDown() override {
        Devices::Reset();
        engine::Services::Clear();
    }
    // Replaces the registered device but does not reset Devices, which lets a test show that an
    // earlier classification stays.
    void UseDevice(const std::string& gpu, const std::string& model, int memory = 4096) {
        auto device = std::make_unique<engine::DeviceInfo>();
        device->GraphicsDeviceName = gpu;
        device->Model = model;
        device->SystemMemorySize = memory;
        engine::Services::Set(std::move(device));
    }
    testing_support::LogCapture log;
};

TEST_F(DevicesTest, GraphicsProcessorsAndModelsGiveTheirTierAndPower) {
    struct Case {
        const char* Gpu;
        const char* Model;
        Tiers Tier;
        float Power;
    };
    // The processor's letter case is ignored, but the model's is not. Some models override the
    // processor: with the same 540 processor, a name ending in "Pico G2" drops to tier 1, while
    // "pico g2" and "Pico G2 4K" stay at tier 3. A model can also give a tier to a processor that
    // is otherwise unknown.
    const Case cases[] = {
        {"Adreno (TM) 405", "SM-J500M", Tiers::Tier1_GalaxyS6, 0.9f},
        {"Mali-T760", "SM-N9150", Tiers::Tier1_GalaxyS6, 0.7f},
        {"Mali-T760", "SM-N910C", Tiers::Tier1_GalaxyS6, 0.7f},
        {"Mali-T760", "SM-G920F", Tiers::Tier1_GalaxyS6, 1.0f},
        {"Adreno (TM) 330", "SM-N9100", Tiers::Tier1_GalaxyS6, 0.7f},
        {"Adreno (TM) 420", "Nexus 6", Tiers::Tier1_GalaxyS6, 1.0f},
        {"Adreno (TM) 530", "SM-G930F", Tiers::Tier2_GalaxyS7, 1.15f},
        {"Mali-T880", "SM-G930F", Tiers::Tier2_GalaxyS7, 1.15f},
        {"Adreno (TM) 540", "Pico G2", Tiers::Tier1_GalaxyS6, 1.0f},
        {"Adreno (TM) 540", "Headset Pico G2", Tiers::Tier1_GalaxyS6, 1.0f},
        {"Adreno (TM) 540", "pico g2", Tiers::Tier3_GalaxyS8, 1.25f},
        {"Adreno (TM) 540", "Pico G2 4K", Tiers::Tier3_GalaxyS8, 1.25f},
        {"Mali-G71", "SM-G950F", Tiers::Tier3_GalaxyS8, 1.25f},
        {"Adreno (TM) 630", "SM-G960U", Tiers::Tier4_GalaxyS9, 1.35f},
        {"MALI-G72", "SM-G960F", Tiers::Tier4_GalaxyS9, 1.35f},
        {"Adreno (TM) 640", "SM-G973U", Tiers::Tier5_GalaxyS10, 1.45f},
        {"Mali-G76", "SM-G973F", Tiers::Tier5_GalaxyS10, 1.45f},
        {"PowerVR Rogue GE8320", "Oculus Quest", Tiers::Tier4_GalaxyS9, 1.35f},
        {"Adreno (TM) 640", "Oculus Pacific", Tiers::Tier3_GalaxyS8, 1.25f},
    };
    for (const Case& c : cases) {
        Devices::Reset();
        // 512 MB would give an unknown processor limit 2, so the 0 expected below shows that
        // memory plays no part for known ones.
        UseDevice(c.Gpu, c.Model, 512);
        // This call has to come first: it runs the classification that fills the two fields read
        // next.
        EXPECT_FLOAT_EQ(Devices::GetGPUPower(), c.Power) << c.Gpu << " / " << c.Model;
        EXPECT_EQ(Devices::CurrentTier, c.Tier) << c.Gpu << " / " << c.Model;
        EXPECT_FALSE(Devices::UnknowDevice) << c.Gpu << " / " << c.Model;
        EXPECT_EQ(Devices::MasterTextureLimit(), 0) << "a known processor keeps full textures";
    }
}

TEST_F(DevicesTest, UnknownProcessorsGetTheDefaultPowerAndALimitByMemory) {
    struct Case {
        const char* Gpu;
        const char* Model;
        int Memory;
        int Limit;
    };
    // Memory borders lie at 1024 and 2048 MB: 1023 gives limit 2, 1024 and 2047 give 1, 2048 gives
    // 0. A known name with a suffix, as in "Mali-G72 MP3", does not count as known.
    const Case cases[] = {
        {"PowerVR Rogue GE8320", "moto e6", 512, 2},
        {"PowerVR Rogue GE8320", "moto e6", 1023, 2},
        {"PowerVR Rogue GE8320", "moto e6", 1024, 1},
        {"Mali-G72 MP3", "SM-A750F", 2047, 1},
        {"Adreno (TM) 610", "oculus quest", 2048, 0},
        {"Software renderer", "Linux desktop", 8192, 0},
    };
    for (const Case& c : cases) {
        Devices::Reset();
        UseDevice(c.Gpu, c.Model, c.Memory);
        EXPECT_EQ(Devices::MasterTextureLimit(), c.Limit) << c.Gpu << ", " << c.Memory << " MB";
        EXPECT_FLOAT_EQ(Devices::GetGPUPower(), 0.9f);
        EXPECT_TRUE(Devices::UnknowDevice);
        EXPECT_EQ(Devices::CurrentTier, Tiers::None);
    }
}

TEST_F(DevicesTest, LogLinesNameModelProcessorPowerAndTier) {
    UseDevice("Mali-G71", "SM-G950F");
    Devices::GetGPUPower();
    Devices::Reset();
    UseDevice("Adreno (TM) 540", "Pico G2");
    Devices::GetGPUPower();
    Devices::Reset();
    UseDevice("PowerVR Rogue GE8320", "moto e6", 1024);
    Devices::GetGPUPower();
    // The whole log is compared, so an extra line fails too. The model is printed as given, the
    // processor in lower case, and a power of 1.0 as '1'.
    EXPECT_EQ(
        log.All(),
        (std::vector<std::string>{
            "[RS] GPU Power '1.25' and Tier 'Tier3_GalaxyS8' found for 'SM-G950F (mali-g71)'.",
            "[RS] GPU Power '1' and Tier 'Tier1_GalaxyS6' found for 'Pico G2 (adreno (tm) 540)'.",
            "[RS] GPU Power NOT found for 'moto e6 (powervr rogue ge8320)', using default '0.9'.",
        }));
}

TEST_F(DevicesTest, TheClassificationRunsOncePerRun) {
    UseDevice("PowerVR Rogue GE8320", "moto e6", 900);
    EXPECT_EQ(Devices::MasterTextureLimit(), 2);
    // With no Reset in between, this known processor, worth limit 0 and power 1.35, must change
    // nothing.
    UseDevice("Mali-G72", "SM-G960F", 4096);
    EXPECT_EQ(Devices::MasterTextureLimit(), 2);
    EXPECT_FLOAT_EQ(Devices::GetGPUPower(), 0.9f);
    EXPECT_EQ(log.Count("[RS] GPU Power NOT found"), 1u);
    EXPECT_EQ(log.Count("[RS] Already got GPU Power: 0.9"), 1u);
    // Three questions, two lines: the first logs the classification, the repeated limit logs
    // nothing, and GetGPUPower reports the stored value.
    EXPECT_EQ(log.Lines().size(), 2u);
}

}  // namespace
