/*
 * Judges a device against the server's list of allowed devices, online and offline, and follows
 * how the verdict is announced and stored. A check runs VerifyIsDeviceAllowed, and its answer
 * arrives through OnAllowedDevicesFound, which the fixture collects in Answers. Online the list
 * comes from the answer held by the Authorization; offline the stored ALLOWED_DEVICES setting
 * decides. A client that already holds an answer lets a check finish on that older one, so a test
 * that needs a fresh list rebuilds both objects or waits for the refresh.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/storage/SettingsStore.h"
#include "game/server/AllowedDevicesController.h"
#include "tests/game/server/AccountWorld.h"

namespace account_test {
namespace {

using game::AllowedDevicesController;

class AllowedDevicesControllerTest : public AccountWorld {
protected:
    // The base constructor has already added the Authorization, so it exists before the controller
    // does.
    AllowedDevicesControllerTest()
        : Devices(&Add<AllowedDevicesController>("AllowedDevicesController")) {
        Devices->OnAllowedDevicesFound.Subscribe(
            [this](bool allowed) { Answers.push_back(allowed); });
    }

    // One check to its end; the answer it announced.
    std::optional<bool> Check() {
        // Counting around the run makes silence and a double announcement both come back as
        // nullopt, which equals neither true nor false in the tests' comparisons.
        size_t before = Answers.size();
        EXPECT_TRUE(Run(*Devices, Devices->VerifyIsDeviceAllowed()));
        if (Answers.size() != before + 1) return std::nullopt;
        return Answers.back();
    }

    // A new main scene: a new client (holding no answer yet) and a new controller.
    void ReloadControllers() {
        // The frame lets the destroyed objects go first. A second Authorization removes itself
        // while another is alive, so adding the new one too early would leave Auth pointing at an
        // object about to vanish.
        engine::Destroy(Auth->Owner());
        engine::Destroy(Devices->Owner());
        StepFrames(1);
        Auth = &AddAuthorization();
        Devices = &Add<AllowedDevicesController>("AllowedDevicesController");
        Devices->OnAllowedDevicesFound.Subscribe(
            [this](bool allowed) { Answers.push_back(allowed); });
    }

    AllowedDevicesController* Devices;
    std::vector<bool> Answers;
};

TEST_F(AllowedDevicesControllerTest, OnlineAnswerComparesIdentifiersInAnyCaseAndIsStored) {
    struct Case {
        const char* Name;
        nlohmann::json List;
        bool Expected;
    };
    const Case cases[] = {
        {"SameIdentifierInLowerCase",
         {AllowedDevice(300, "OTHER-PHONE"), AllowedDevice(301, "test-device-0001")},
         true},
        {"ExactIdentifier", {AllowedDevice(301, "TEST-DEVICE-0001")}, true},
        {"OtherIdentifiersOnly", {AllowedDevice(300, "TEST-DEVICE-0002")}, false},
        {"EmptyList", nlohmann::json::array(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Seeds the opposite of the expected result: a case expecting true starts from 0, so the 1
        // read afterwards must have been written by this check.
        engine::Settings().SetInt(AllowedDevicesController::ALLOWED_DEVICES, c.Expected ? 0 : 1);
        Server.SetList("devices", c.List);
        ReloadControllers();
        EXPECT_EQ(Check(), c.Expected);
        EXPECT_EQ(engine::Settings().GetInt(AllowedDevicesController::ALLOWED_DEVICES),
                  c.Expected ? 1 : 0);
        EXPECT_EQ(AllowedDevicesController::IsAllowed(), c.Expected);
    }
    EXPECT_TRUE(Log.Contains("The same"));
    EXPECT_TRUE(Log.Contains("allowedDevices.info[i] = TEST-DEVICE-0001"));
}

TEST_F(AllowedDevicesControllerTest, OfflineUsesTheStoredAnswerAndStoresNothing) {
    network->SetReachable(false);
    // With nothing stored the offline answer is a refusal, and that default is not written back as
    // if it were a real verdict.
    EXPECT_EQ(Check(), false);
    EXPECT_FALSE(engine::Settings().HasKey(AllowedDevicesController::ALLOWED_DEVICES));

    engine::Settings().SetInt(AllowedDevicesController::ALLOWED_DEVICES, 1);
    EXPECT_EQ(Check(), true);
    EXPECT_TRUE(Server.Seen("GET", "/alloweddevicesravok").empty());
}

TEST_F(AllowedDevicesControllerTest, RemovedDeviceIsRefusedOnceTheListIsRefreshedAndThenOffline) {
    Server.SetList("devices", {AllowedDevice(301, DEVICE)});
    ASSERT_EQ(Check(), true);
    Server.SetList("devices", nlohmann::json::array());

    // The client still holds the earlier answer; this check's request refreshes it.
    EXPECT_EQ(Check(), true);
    // The refresh lands some frames after the check has ended. Waiting for the exact wrapped empty
    // list ensures that the next check judges the new answer.
    StepUntil([&] { return Auth->AllowedDevicesJson == "{ \"info\":[]}"; });
    EXPECT_EQ(Check(), false);
    EXPECT_EQ(engine::Settings().GetInt(AllowedDevicesController::ALLOWED_DEVICES), 0);

    // The refusal now comes from the 0 stored by the last online check, so going offline does not
    // bring the earlier permission back.
    network->SetReachable(false);
    EXPECT_EQ(Check(), false);
}

// Until the client holds any answer a check waits; the next successful request lets every
// waiting check finish, each announcing once.
TEST_F(AllowedDevicesControllerTest, ChecksWaitForTheFirstAnswer) {
    Server.SetList("devices", {AllowedDevice(301, DEVICE)});
    Server.Fail("devices", 500);
    engine::TaskHandle first = Devices->StartTask(Devices->VerifyIsDeviceAllowed());
    // The client has no task left, so its failed request is over, while the controller still has
    // one: the check that is waiting.
    StepUntil([&] { return Auth->RunningTaskCount() == 0 && Devices->RunningTaskCount() == 1; });
    StepFrames(10);
    EXPECT_TRUE(Log.Contains("Error downloading: HTTP 500"));
    EXPECT_FALSE(first.Done());
    EXPECT_TRUE(Answers.empty());
    EXPECT_FALSE(engine::Settings().HasKey(AllowedDevicesController::ALLOWED_DEVICES));

    // Code 0 clears the failure. The second check's request then brings the answer that releases
    // the first check too, giving one announcement from each.
    Server.Fail("devices", 0);
    engine::TaskHandle second = Devices->StartTask(Devices->VerifyIsDeviceAllowed());
    ASSERT_TRUE(StepUntil([&] { return first.Done() && second.Done(); }));
    EXPECT_EQ(Answers, (std::vector<bool>{true, true}));
}

}  // namespace
}  // namespace account_test
