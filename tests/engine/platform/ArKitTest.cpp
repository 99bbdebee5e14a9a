/*
 * Checks how AR cameras, the kit behind engine::Ar() and trackable targets act on one another: a
 * running camera starts the kit, which calls its registered listeners and lets targets accept
 * status reports. Most tests build objects in an empty scene through the fixture's helpers, switch
 * cameras on or off or report statuses by hand, then compare what listeners and recorders wrote
 * down, or what was logged. Set-up order carries meaning, since registering before or after a
 * camera starts, or stepping a frame in between, changes which calls are expected. The dataset
 * tests write small XML files into temporary folders and load those.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/DeviceInfo.h"
#include "engine/core/Engine.h"
#include "engine/core/Services.h"
#include "engine/platform/ArCamera.h"
#include "engine/platform/ArKit.h"
#include "engine/platform/TrackableBehaviour.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/Folders.h"
#include "support/TempFolder.h"
#include "support/TestWorld.h"

namespace {

using engine::ArCameraDevice;
using engine::ArKit;
using engine::TrackableBehaviour;
using FocusMode = ArCameraDevice::FocusMode;
using Status = TrackableBehaviour::Status;
using StatusInfo = TrackableBehaviour::StatusInfo;

// Writes down what the kit called, in order.
struct Calls {
    std::vector<std::string> Names;
};

// Reacts to nothing by itself. It serves as the owner that a kit registration is tied to, and as a
// plain component whose enabled flag a test can watch.
class Listener : public engine::Behaviour {
public:
    // Set by AddListener. The callbacks from ListenToBoth dereference it unchecked, so a listener
    // added straight through AddComponent must not be passed there.
    Calls* Out = nullptr;
    std::string Label;
};

// Records every status change it hears.
class Recorder : public engine::Behaviour, public engine::ITrackableEventHandler {
public:
    std::vector<std::pair<Status, Status>> Heard;
    // Runs after the change is stored, so a hook that alters registrations still finds it in
    // Heard.
    std::function<void()> OnHeard;
    void OnTrackableStateChanged(Status previous, Status newStatus) override {
        Heard.emplace_back(previous, newStatus);
        if (OnHeard) OnHeard();
    }
};

class ArKitTest : public testing_support::TestWorld {
protected:
    // GoogleTest builds a new fixture for each test, so each one begins with its own empty scene
    // and empty call list.
    ArKitTest() { StartEmptyScene(); }

    // Built as scene content is, so a camera built off never runs.
    engine::ArCamera& AddCamera(bool running) {
        // Filled inside the lambda; the dereference at the end relies on BuildDeferred having run
        // it before returning.
        engine::ArCamera* camera = nullptr;
        Engine().BuildDeferred([&] {
            camera = &Engine().CreateObject("ARCamera").AddComponent<engine::ArCamera>();
            camera->SetEnabled(running);
        });
        return *camera;
    }
    Listener& AddListener(const std::string& label) {
        auto& l = Engine().CreateObject(label).AddComponent<Listener>();
        l.Out = &calls;
        l.Label = label;
        return l;
    }
    void ListenToBoth(Listener& l) {
        // The lambdas copy this pointer and outlive the call, so they are valid only while the
        // listener exists. Passing l as the owner is what ties them to its lifetime.
        Listener* self = &l;
        // Registered before the started callback because a kit that is already running calls back
        // during registration; swapping the two would swap the names a late listener records.
        engine::Ar().RegisterInitializedCallback(
            l, [self] { self->Out->Names.push_back(self->Label + " initialized"); });
        engine::Ar().RegisterStartedCallback(
            l, [self] { self->Out->Names.push_back(self->Label + " started"); });
    }
    TrackableBehaviour& AddTarget(const std::string& name) {
        // The same text names the object and the trackable, which is why the dataset errors show
        // it twice, as in "Stranger on Stranger".
        auto& t = Engine().CreateObject(name).AddComponent<TrackableBehaviour>();
        t.TrackableName = name;
        return t;
    }

    // Shared by all listeners from AddListener, so the order of calls across them shows. Tests
    // clear it to look at one start alone.
    Calls calls;
};

TEST_F(ArKitTest, InitialisesOnceAndStartsAtEveryCameraStart) {
    Listener& early = AddListener("early");
    ListenToBoth(early);
    engine::ArCamera& camera = AddCamera(false);
    EXPECT_FALSE(engine::Ar().IsInitialized());
    EXPECT_TRUE(calls.Names.empty());

    camera.SetEnabled(true);
    EXPECT_EQ(calls.Names, (std::vector<std::string>{"early initialized", "early started"}));

    // A second camera while one runs does not start the kit again; stopping one keeps it.
    engine::ArCamera& other = AddCamera(true);
    camera.SetEnabled(false);
    EXPECT_TRUE(engine::Ar().IsStarted());
    // The last running camera goes off here, so the kit stops but stays initialised. That is why
    // the restart below adds only "early started".
    other.SetEnabled(false);
    EXPECT_FALSE(engine::Ar().IsStarted());
    EXPECT_TRUE(engine::Ar().IsInitialized());

    calls.Names.clear();
    camera.SetEnabled(true);
    EXPECT_EQ(calls.Names, (std::vector<std::string>{"early started"}));
}

TEST_F(ArKitTest, LateRegistrationsAreCalledAtOnceWhenTheKitIsAlreadyThere) {
    engine::ArCamera& camera = AddCamera(true);
    Listener& late = AddListener("late");
    // No frame is stepped and no camera is switched before the comparison, so both names must come
    // from the registration calls themselves.
    ListenToBoth(late);
    EXPECT_EQ(calls.Names, (std::vector<std::string>{"late initialized", "late started"}));

    // Initialised is a one-time event; started repeats.
    calls.Names.clear();
    camera.SetEnabled(false);
    camera.SetEnabled(true);
    EXPECT_EQ(calls.Names, (std::vector<std::string>{"late started"}));
}

TEST_F(ArKitTest, RegistrationsEndWithTheirOwnerOrOnRequest) {
    // One owner per outcome: the first is destroyed with both callbacks registered, the second
    // lives on but has its registration withdrawn by id, and the third is left alone to prove that
    // the start did call someone.
    Listener& destroyed = AddListener("destroyed");
    Listener& ended = AddListener("ended");
    Listener& kept = AddListener("kept");
    ListenToBoth(destroyed);
    Listener* self = &ended;
    int id = engine::Ar().RegisterStartedCallback(
        ended, [self] { self->Out->Names.push_back("ended started"); });
    engine::Ar().RegisterStartedCallback(kept, [this] { calls.Names.push_back("kept started"); });

    engine::Destroy(destroyed.Owner());  // marked: already skipped before the end of the frame
    engine::Ar().UnregisterCallback(id);
    engine::ArCamera& camera = AddCamera(true);
    EXPECT_EQ(calls.Names, (std::vector<std::string>{"kept started"}));

    StepFrames(1);  // the destroyed listener is freed now
    calls.Names.clear();
    // This second start comes after the free, when the pointer captured for the destroyed listener
    // would dangle if its callback were still run.
    camera.SetEnabled(false);
    camera.SetEnabled(true);
    EXPECT_EQ(calls.Names, (std::vector<std::string>{"kept started"}));
}

TEST_F(ArKitTest, TheCameraDeviceExistsWhileACameraRunsAndKeepsItsFocusMode) {
    engine::ArCamera& camera = AddCamera(false);
    EXPECT_EQ(engine::Ar().CameraDevice(), nullptr);
    camera.SetEnabled(true);
    // Used only until the camera goes off. After that the device is fetched again, as
    // CameraDevice() is null in between and the old pointer must not be relied on.
    ArCameraDevice* device = engine::Ar().CameraDevice();
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->CurrentFocusMode(), FocusMode::NORMAL);

    // NORMAL is the mode already set, so it is tried last, where it is a real change from MACRO.
    for (FocusMode mode : {FocusMode::CONTINUOUSAUTO, FocusMode::TRIGGERAUTO, FocusMode::INFINITE,
                           FocusMode::MACRO, FocusMode::NORMAL}) {
        EXPECT_TRUE(device->SetFocusMode(mode)) << engine::FocusModeName(mode);
        EXPECT_EQ(device->CurrentFocusMode(), mode);
    }
    // Moves off NORMAL first, so a refused MACRO that fell back to the default would not pass for
    // one that left the mode alone.
    device->SetFocusMode(FocusMode::CONTINUOUSAUTO);
    device->SetFocusModeSupported(FocusMode::MACRO, false);
    EXPECT_FALSE(device->SetFocusMode(FocusMode::MACRO));
    EXPECT_EQ(device->CurrentFocusMode(), FocusMode::CONTINUOUSAUTO);
    EXPECT_TRUE(Log.Contains("[AR] Focus mode CONTINUOUSAUTO"));

    camera.SetEnabled(false);
    EXPECT_EQ(engine::Ar().CameraDevice(), nullptr);
    camera.SetEnabled(true);
    // The mode was CONTINUOUSAUTO when the camera stopped, so NORMAL here shows that a restart
    // does not carry it over.
    EXPECT_EQ(engine::Ar().CameraDevice()->CurrentFocusMode(), FocusMode::NORMAL);
}

TEST_F(ArKitTest, FusionProviderIsTheDevicesWhenTheKitKnowsIt) {
    // The reference stays usable after ownership is handed over, so the loop changes the installed
    // object in place. ActiveFusionProvider must therefore read the value afresh on each call.
    auto& device = engine::Services::Set(std::make_unique<engine::DeviceInfo>());
    // The value 3 equals 1 | 2 and is still expected to be invalid, so values are matched whole
    // and not as combined bits.
    const std::vector<std::pair<int, int>> cases = {
        {1, ArKit::FUSION_VISION_ONLY},     {2, ArKit::FUSION_SENSOR},
        {4, ArKit::FUSION_PLATFORM_SENSOR}, {0, ArKit::FUSION_INVALID},
        {3, ArKit::FUSION_INVALID},         {-1, ArKit::FUSION_INVALID},
    };
    for (auto [profile, expected] : cases) {
        device.FusionProvider = profile;
        EXPECT_EQ(engine::Ar().ActiveFusionProvider(), expected) << "profile value " << profile;
    }
}

TEST_F(ArKitTest, StatusChangesReachLiveHandlersWithPreviousAndNewStatus) {
    AddCamera(true);
    TrackableBehaviour& target = AddTarget("RavokTarget");
    EXPECT_EQ(target.CurrentStatus(), Status::NO_POSE);
    EXPECT_EQ(target.CurrentStatusInfo(), StatusInfo::UNKNOWN);
    auto& first = Engine().CreateObject("first").AddComponent<Recorder>();
    auto& second = Engine().CreateObject("second").AddComponent<Recorder>();
    target.RegisterTrackableEventHandler(first);
    target.RegisterTrackableEventHandler(first);  // kept once
    target.RegisterTrackableEventHandler(second);

    using Change = std::pair<Status, Status>;
    EXPECT_TRUE(target.ReportStatus(Status::TRACKED));
    // True means the report was accepted, not that the status moved: this repeat updates the
    // status info but adds nothing to Heard.
    EXPECT_TRUE(target.ReportStatus(Status::TRACKED, StatusInfo::EXCESSIVE_MOTION));  // no change
    EXPECT_EQ(target.CurrentStatusInfo(), StatusInfo::EXCESSIVE_MOTION);
    target.UnregisterTrackableEventHandler(second);
    // The second recorder has just left, so it keeps its one change while the first reaches two:
    // NO_POSE to TRACKED, then TRACKED to LIMITED.
    target.ReportStatus(Status::LIMITED);
    EXPECT_EQ(first.Heard, (std::vector<Change>{{Status::NO_POSE, Status::TRACKED},
                                                {Status::TRACKED, Status::LIMITED}}));
    EXPECT_EQ(second.Heard, (std::vector<Change>{{Status::NO_POSE, Status::TRACKED}}));

    // A handler marked for destruction is skipped at once, and once freed it is never touched.
    engine::Destroy(first.Owner());
    // Writing to first is still allowed because the object is only marked until the frame ends.
    // The next report tests that marked state, and the one after StepFrames tests the freed one,
    // when this reference must no longer be used.
    first.OnHeard = [] { ADD_FAILURE() << "a destroyed handler was called"; };
    target.ReportStatus(Status::NO_POSE);
    StepFrames(1);
    target.ReportStatus(Status::DETECTED);
    EXPECT_EQ(target.CurrentStatus(), Status::DETECTED);
}

TEST_F(ArKitTest, ATargetsContentIsDrawnOnlyWhileTheTargetIsFound) {
    AddCamera(true);
    TrackableBehaviour& target = AddTarget("GarageTarget");
    engine::GameObject& scene = target.Owner().AddChild("GarageScene");
    // The renderers sit two levels below the target, so switching has to reach past its direct
    // children.
    auto& mesh = scene.AddChild("Platform").AddComponent<engine::MeshRenderer>();
    engine::GameObject& parked = scene.AddChild("Drevik");
    auto& sprite = parked.AddComponent<engine::SpriteRenderer>();
    auto& game = scene.AddComponent<Listener>();
    parked.SetActive(false);
    // Gives the target a frame without any report; the content is expected to be hidden by then.
    StepFrames(1);

    // Each status in turn, and whether the content shows afterwards.
    const struct {
        // Rows run in order, each starting from the status the row before left. LIMITED comes
        // first as a change that must not reveal anything, and later NO_POSE and LIMITED each have
        // to hide content that was showing.
        Status Reported;
        bool Shown;
    } steps[] = {{Status::LIMITED, false}, {Status::DETECTED, true},
                 {Status::TRACKED, true},  {Status::EXTENDED_TRACKED, true},
                 {Status::NO_POSE, false}, {Status::TRACKED, true},
                 {Status::LIMITED, false}};
    EXPECT_FALSE(mesh.Enabled());  // nothing is in view before the first report
    for (const auto& step : steps) {
        target.ReportStatus(step.Reported);
        SCOPED_TRACE(engine::StatusName(step.Reported));
        EXPECT_EQ(mesh.Enabled(), step.Shown);
        EXPECT_EQ(sprite.Enabled(), step.Shown);  // inactive objects' renderers follow too
        // Only renderers are switched: objects and the game's components stay as they were.
        EXPECT_TRUE(scene.ActiveSelf());
        EXPECT_FALSE(parked.ActiveSelf());
        EXPECT_TRUE(game.Enabled());
    }
}

TEST_F(ArKitTest, AHandlerRemovedDuringARoundIsNotCalledInIt) {
    AddCamera(true);
    TrackableBehaviour& target = AddTarget("GarageTarget");
    auto& remover = Engine().CreateObject("remover").AddComponent<Recorder>();
    auto& later = Engine().CreateObject("later").AddComponent<Recorder>();
    // Runs while the target is still going through its handlers. The remover is registered first,
    // and the test relies on handlers being called in that order, so the other recorder is still
    // waiting its turn when it is removed.
    remover.OnHeard = [&] { target.UnregisterTrackableEventHandler(later); };
    target.RegisterTrackableEventHandler(remover);
    target.RegisterTrackableEventHandler(later);
    target.ReportStatus(Status::TRACKED);
    EXPECT_EQ(remover.Heard.size(), 1u);
    EXPECT_TRUE(later.Heard.empty());  // removed during the round, so not called in it
}

TEST_F(ArKitTest, ReportsAreRefusedWhileNoCameraRuns) {
    engine::ArCamera& camera = AddCamera(false);
    TrackableBehaviour& target = AddTarget("ComputerTarget");
    auto& recorder = Engine().CreateObject("handler").AddComponent<Recorder>();
    target.RegisterTrackableEventHandler(recorder);
    EXPECT_FALSE(target.ReportStatus(Status::TRACKED));
    EXPECT_EQ(target.CurrentStatus(), Status::NO_POSE);
    EXPECT_TRUE(recorder.Heard.empty());
    // The whole error list is compared, so the refused report must log exactly this one message
    // and nothing else may log an error.
    EXPECT_EQ(Log.Errors(),
              (std::vector<std::string>{
                  "[AR] Status TRACKED of ComputerTarget ignored: no AR camera is running"}));
    camera.SetEnabled(true);
    // The refused report left the status at NO_POSE, so the same report now counts as a change and
    // reaches the recorder.
    EXPECT_TRUE(target.ReportStatus(Status::TRACKED));
    EXPECT_EQ(recorder.Heard.size(), 1u);
}

TEST_F(ArKitTest, TrackablesAreFoundByNameAmongInactiveObjectsToo) {
    TrackableBehaviour& shown = AddTarget("RavokTarget");
    TrackableBehaviour& hidden = AddTarget("UniformTarget");
    hidden.Owner().SetActive(false);
    EXPECT_EQ(TrackableBehaviour::Find("RavokTarget"), &shown);
    EXPECT_EQ(TrackableBehaviour::Find("UniformTarget"), &hidden);
    EXPECT_EQ(TrackableBehaviour::Find("Nothing"), nullptr);
    // No frame is stepped afterwards, so the object is only marked for destruction, and Find must
    // already pass over it.
    engine::Destroy(shown.Owner());
    EXPECT_EQ(TrackableBehaviour::Find("RavokTarget"), nullptr);
}

TEST_F(ArKitTest, StatusNamesReadBackAndUnknownNamesAreRefused) {
    for (Status s : {Status::NO_POSE, Status::LIMITED, Status::DETECTED, Status::TRACKED,
                     Status::EXTENDED_TRACKED})
        EXPECT_EQ(engine::ParseStatus(engine::StatusName(s)), s);
    // Matching is exact: lower case or a trailing space is refused just like an unknown word.
    for (const char* bad : {"", "tracked", "FOUND", "TRACKED "})
        EXPECT_EQ(engine::ParseStatus(bad), std::nullopt) << '"' << bad << '"';
    EXPECT_STREQ(engine::StatusInfoName(StatusInfo::INSUFFICIENT_FEATURES),
                 "INSUFFICIENT_FEATURES");
}

TEST_F(ArKitTest, TheInstalledDatasetNamesTheTargetsAndStrangersAreReported) {
    testing_support::TempFolder data, assets;
    std::filesystem::create_directories(data / "ARDataset");
    std::filesystem::create_directories(assets / "ARDataset");
    // The folder service and both files are in place before the camera starts, because the target
    // names are expected right after that, with no frame in between.
    auto& folders = engine::Services::Set(std::make_unique<engine::Folders>(data.Path()));
    folders.SetStreamingAssetsPath(assets.Path());
    // Names a target that the persistent copy lacks, so merging the two files or reading the wrong
    // one would show in DatasetTargets().
    engine::FileSystem::WriteAllText(
        assets / "ARDataset" / "Set.xml",
        "<ImageTargetDataset><ImageTarget name=\"Packaged\" width=\"0.2\" height=\"0.3\"/>"
        "</ImageTargetDataset>");
    // The persistent copy wins over the packaged one.
    engine::FileSystem::WriteAllText(
        data / "ARDataset" / "Set.xml",
        "<ImageTargetDataset>"
        "<ImageTarget name=\"RavokTarget\" width=\"0.2\" height=\"0.3\"/>"
        "<ImageTarget name=\"GarageTarget\" width=\"0.4\" height=\"0.3\"/>"
        "</ImageTargetDataset>");
    AddTarget("RavokTarget");
    AddTarget("Stranger");
    StepFrames(1);
    AddCamera(true);
    EXPECT_EQ(engine::Ar().DatasetTargets(),
              (std::vector<std::string>{"RavokTarget", "GarageTarget"}));
    // Added once the kit is running, so names must be checked for newcomers as well as for targets
    // present at the start. RavokTarget is listed and logs nothing, and neither does GarageTarget,
    // which is listed but has no object in the scene.
    AddTarget("Latecomer");
    StepFrames(1);
    EXPECT_EQ(Log.Errors(), (std::vector<std::string>{
                                "[AR] Trackable Stranger on Stranger is not in the dataset",
                                "[AR] Trackable Latecomer on Latecomer is not in the dataset"}));
}

TEST_F(ArKitTest, ABrokenDatasetIsRefusedAndChecksNothing) {
    testing_support::TempFolder folder;
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"not xml", "<ImageTargetDataset><ImageTarget"},
        {"wrong root", "<Targets><ImageTarget name=\"A\"/></Targets>"},
        {"nameless target", "<ImageTargetDataset><ImageTarget width=\"1\"/></ImageTargetDataset>"},
    };
    for (auto& [label, text] : cases) {
        // A fresh kit per case, separate from engine::Ar(), so no result can come from an earlier
        // load.
        ArKit kit;
        engine::FileSystem::WriteAllText(folder / "d.xml", text);
        // Cleared just before loading, so the count of one error below belongs to this case alone.
        Log.Clear();
        EXPECT_FALSE(kit.LoadDataset(folder / "d.xml")) << label;
        EXPECT_FALSE(kit.HasDataset()) << label;
        // Without a dataset any name counts as known, so a broken file turns the name check off
        // instead of reporting each target as a stranger.
        EXPECT_TRUE(kit.IsKnownTarget("Anything")) << label;
        EXPECT_EQ(Log.Errors().size(), 1u) << label;
    }
    ArKit kit;
    // A file that cannot be read fails like a malformed one, with false and a log entry naming it.
    EXPECT_FALSE(kit.LoadDataset(folder / "missing.xml"));
    EXPECT_TRUE(Log.Contains("missing.xml unreadable"));
}

}  // namespace
