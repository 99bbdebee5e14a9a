/*
 * Checks how a device profile written in JSON becomes the DeviceInfo that a run uses as its
 * device. Parse, LoadFile and FromCommandLine answer with a result that tests true and holds a
 * Device, or tests false and holds an Error. The first tests parse text directly; the later ones
 * write profiles into a temporary folder and follow the choice between argument, environment and
 * default. Install then puts a parsed device where engine::Device() finds it. The environment
 * variable and the services belong to the whole process, so the fixture has to clear them for the
 * tests that follow.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Services.h"
#include "engine/platform/DeviceProfile.h"

namespace {

using engine::DeviceInfo;
using engine::DeviceProfile;

TEST(DeviceProfileTest, AScenarioDeviceSetsEveryField) {
    auto result = DeviceProfile::Parse(R"({
        "platform": "Android", "model": "SM-G960F", "gpu": "Mali-G72",
        "memory_mb": 3072, "screen": [1080, 1920], "dpi": 420,
        "gyroscope": true, "unique_id": "TEST-DEVICE-0001", "locale": "pt-BR",
        "fusion_provider": 2, "camera_fov": 66.5, "max_texture_size": 4096,
        "network": "carrier"})");
    // This check ends the test on failure, because the next line dereferences Device; the parser's
    // error is printed instead.
    ASSERT_TRUE(result) << result.Error;
    const DeviceInfo& d = *result.Device;
    EXPECT_EQ(d.Platform, engine::RuntimePlatform::ANDROID);
    EXPECT_EQ(d.Model, "SM-G960F");
    EXPECT_EQ(d.GraphicsDeviceName, "Mali-G72");
    EXPECT_EQ(d.SystemMemorySize, 3072);
    EXPECT_EQ(d.ScreenWidth, 1080);
    EXPECT_EQ(d.ScreenHeight, 1920);
    EXPECT_EQ(d.Dpi, 420);
    EXPECT_TRUE(d.SupportsGyroscope);
    EXPECT_EQ(d.UniqueIdentifier, "TEST-DEVICE-0001");
    EXPECT_EQ(d.Locale, "pt-BR");
    EXPECT_EQ(d.FusionProvider, 2);
    EXPECT_FLOAT_EQ(d.CameraFieldOfView, 66.5f);
    EXPECT_EQ(d.MaxTextureSize, 4096);
    EXPECT_EQ(d.Reachability, engine::NetworkReachability::REACHABLE_VIA_CARRIER);
}

TEST(DeviceProfileTest, AbsentKeysKeepTheDefaults) {
    // The key takes false for no network, besides names such as "carrier". These two keys are also
    // the two fields changed in expected below; the rest is compared with a fresh DeviceInfo, so a
    // changed default needs no change here.
    auto result = DeviceProfile::Parse(R"({"platform": "iPhone", "network": false})");
    ASSERT_TRUE(result) << result.Error;
    DeviceInfo expected;
    expected.Platform = engine::RuntimePlatform::IPHONE;
    expected.Reachability = engine::NetworkReachability::NOT_REACHABLE;
    const DeviceInfo& d = *result.Device;
    EXPECT_EQ(d.Platform, expected.Platform);
    EXPECT_EQ(d.Model, expected.Model);
    EXPECT_EQ(d.GraphicsDeviceName, expected.GraphicsDeviceName);
    EXPECT_EQ(d.SystemMemorySize, expected.SystemMemorySize);
    EXPECT_EQ(d.ScreenWidth, expected.ScreenWidth);
    EXPECT_EQ(d.Dpi, expected.Dpi);
    EXPECT_EQ(d.CameraFieldOfView, expected.CameraFieldOfView);
    EXPECT_EQ(d.Reachability, expected.Reachability);
}

TEST(DeviceProfileTest, MalformedProfilesAreRefusedNamingTheField) {
    struct Case {
        const char* Json;
        // Must follow "device profile: " in the error. It may be a bare field name, a field with
        // its index, or a field with the start of the reason.
        const char* Named;
    };
    // Several cases lie just past a limit, such as 16385 where a screen side may be at most 16384.
    // 1e400 is larger than a double can hold, about 1.8e308, and has to be reported under its
    // field's name and not as broken JSON. The last case is a key the profile does not know: it is
    // refused, so a misspelt key does not silently leave a default in place.
    const Case cases[] = {
        {R"({"platform": "Android",)", "not valid JSON"},
        {R"([1080, 1920])", "device"},
        {R"({"platform": "Windows Phone"})", "platform"},
        {R"({"platform": 1})", "platform"},
        {R"({"memory_mb": -1})", "memory_mb"},
        {R"({"memory_mb": "3072"})", "memory_mb"},
        {R"({"memory_mb": 3072.5})", "memory_mb"},
        {R"({"memory_mb": 99999999999})", "memory_mb"},
        {R"({"screen": [1080]})", "screen"},
        {R"({"screen": [-1080, 1920]})", "screen[0]"},
        {R"({"screen": [1080, 0]})", "screen[1]"},
        {R"({"screen": [16385, 1920]})", "screen[0]: must be at most 16384"},
        {R"({"screen": [1080, 1e400]})", "screen[1]: number out of range"},
        {R"({"dpi": -1e400})", "dpi: number out of range"},
        {R"({"dpi": -420})", "dpi"},
        {R"({"dpi": "420"})", "dpi"},
        {R"({"gyroscope": 1})", "gyroscope"},
        {R"({"fusion_provider": -2})", "fusion_provider"},
        {R"({"camera_fov": "62"})", "camera_fov"},
        {R"({"camera_fov": 180})", "camera_fov: must be 10 to 150 degrees"},
        {R"({"max_texture_size": 0})", "max_texture_size"},
        {R"({"network": "5g"})", "network"},
        {R"({"memory": 3072})", "memory"},
    };
    for (const Case& c : cases) {
        auto result = DeviceProfile::Parse(c.Json);
        EXPECT_FALSE(result) << c.Json;
        EXPECT_NE(result.Error.find(std::string("device profile: ") + c.Named), std::string::npos)
            << c.Json << " -> " << result.Error;
    }
}

class DeviceProfileFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "ravok-profile-XXXXXX").string();
        // mkdtemp creates the folder and writes its name over the six X in place, so it needs the
        // string's own writable buffer.
        folder = mkdtemp(pattern.data());
        // A variable set in the shell that runs the tests would otherwise decide the case that
        // expects the desktop's default.
        unsetenv(DeviceProfile::ENV_VARIABLE);
    }
    void TearDown() override {
        unsetenv(DeviceProfile::ENV_VARIABLE);
        std::filesystem::remove_all(folder);
        engine::Services::Clear();
    }
    std::string Write(const std::string& name, const std::string& text) {
        std::string path = (folder / name).string();
        // The stream is a temporary that closes at the end of this statement, so the text is in
        // the file before the path is returned.
        std::ofstream(path) << text;
        return path;
    }
    std::filesystem::path folder;
};

TEST_F(DeviceProfileFileTest, TheCommandLineWinsOverTheEnvironmentWhichWinsOverTheDesktop) {
    std::string phone = Write("phone.json", R"({"model": "From argument"})");
    std::string other = Write("other.json", R"({"model": "From environment"})");

    const char* none[] = {"ravok"};
    EXPECT_EQ(DeviceProfile::FromCommandLine(1, none).Device->Model, DeviceInfo{}.Model);

    // The variable stays set for the rest of the test, so the argument cases below really compete
    // with it.
    setenv(DeviceProfile::ENV_VARIABLE, other.c_str(), 1);
    EXPECT_EQ(DeviceProfile::FromCommandLine(1, none).Device->Model, "From environment");

    const char* separate[] = {"ravok", "--device", phone.c_str()};
    EXPECT_EQ(DeviceProfile::FromCommandLine(3, separate).Device->Model, "From argument");
    std::string joined = "--device=" + phone;
    // The joined form stands behind another argument, so the search must go past arguments that
    // are not its own.
    const char* together[] = {"ravok", "scenario.json", joined.c_str()};
    EXPECT_EQ(DeviceProfile::FromCommandLine(3, together).Device->Model, "From argument");

    // An option without its value is an error, even though the variable still names a usable
    // profile: there is no falling back.
    const char* dangling[] = {"ravok", "--device"};
    auto missing = DeviceProfile::FromCommandLine(2, dangling);
    EXPECT_FALSE(missing);
    EXPECT_NE(missing.Error.find("--device"), std::string::npos);
}

TEST_F(DeviceProfileFileTest, FileErrorsStartWithTheFile) {
    std::string bad = Write("bad.json", R"({"screen": [1080, "tall"]})");
    auto refused = DeviceProfile::LoadFile(bad);
    EXPECT_FALSE(refused);
    // Searching backwards from position 0 can match at position 0 alone, so this asks whether the
    // error starts with the path. The index is 1 because "tall" is the second entry of the screen
    // array.
    EXPECT_EQ(refused.Error.rfind(bad + ": device profile: screen[1]", 0), 0u) << refused.Error;

    auto absent = DeviceProfile::LoadFile(folder / "absent.json");
    EXPECT_FALSE(absent);
    EXPECT_NE(absent.Error.find("absent.json"), std::string::npos);
}

TEST_F(DeviceProfileFileTest, AnInstalledProfileIsTheRunsDevice) {
    auto result = DeviceProfile::Parse(R"({"model": "SM-G960F", "dpi": 420})");
    DeviceProfile::Install(*result.Device);
    EXPECT_EQ(engine::Device().Model, "SM-G960F");
    EXPECT_EQ(engine::Device().Dpi, 420);
}

}  // namespace
