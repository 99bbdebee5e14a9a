/*
 * Runs coroutine tasks on behaviours and checks in which frame, and at which point inside it, they
 * resume, and what ends them early. A test starts a task on a Recorder, advances the engine with
 * StepFrames or StepSeconds, then reads what the task wrote through references and pointers to the
 * test's own locals. A frame lasts 0.02 s, so the expected frame numbers follow from the waits.
 * Where the order inside a frame matters, recorder and task write into one shared journal.
 */
#include <gtest/gtest.h>

#include "Recorder.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::Recorder;

namespace {

// Counts how many of its locals are alive, to see that a destroyed task frees them.
struct Guard {
    // Points at a counter in the test, which must outlive the task because the destructor writes
    // through it.
    int* live;
    explicit Guard(int* l) : live(l) { ++*live; }
    ~Guard() { --*live; }
};

class FrameTaskTest : public testing_support::TestWorld {
protected:
    void SetUp() override { StartEmptyScene(); }
    Recorder& MakeRecorder(const std::string& name = "owner") {
        // Journal is still null while AddComponent runs and Note then drops its line, so callbacks
        // made inside that call leave nothing in the journal.
        auto& r = Engine().CreateObject(name).AddComponent<Recorder>();
        r.Journal = &journal;
        r.Label = name;
        return r;
    }
    std::vector<std::string> journal;
};

// The suspended task keeps a reference to the vector, not a copy, so the vector must live until
// the last resumption.
Task Steps(std::vector<std::string>& out) {
    out.push_back("begin");
    co_await NextFrame{};
    out.push_back("frame " + std::to_string(Time::FrameCount()));
    co_await NextFrame{};
    out.push_back("frame " + std::to_string(Time::FrameCount()));
}

TEST_F(FrameTaskTest, RunsAtOnceToTheFirstWaitThenOncePerFrame) {
    auto& owner = MakeRecorder();
    // One frame passes before the start, so the two waits end in frames 2 and 3.
    StepFrames(1);
    std::vector<std::string> out;
    TaskHandle h = owner.StartTask(Steps(out));
    EXPECT_EQ(out, std::vector<std::string>{"begin"});
    EXPECT_FALSE(h.Done());
    StepFrames(2);
    EXPECT_EQ(out, (std::vector<std::string>{"begin", "frame 2", "frame 3"}));
    EXPECT_TRUE(h.Done());
}

Task WaitThenNote(double seconds, std::vector<double>& out) {
    co_await WaitSeconds{seconds};
    out.push_back(Time::GameTimeExact());
}

TEST_F(FrameTaskTest, SecondsAreScaledGameTime) {
    auto& owner = MakeRecorder();
    std::vector<double> out;
    owner.StartTask(WaitThenNote(1.0, out));
    // 0.98 s is 49 frames, one short of the wait; the 50th frame brings the game time to 1.0.
    StepSeconds(0.98);
    EXPECT_TRUE(out.empty());
    StepFrames(1);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_NEAR(out[0], 1.0, 1e-9);

    out.clear();
    // At half speed a wait of 1.0 needs 2.0 s of stepping: after 1.5 s only 0.75 has passed, and
    // the last 0.5 s completes it.
    Time::SetTimeScale(0.5f);
    owner.StartTask(WaitThenNote(1.0, out));
    StepSeconds(1.5);
    EXPECT_TRUE(out.empty());
    StepSeconds(0.5);
    EXPECT_EQ(out.size(), 1u);
}

Task GuardedWait(int* live, bool* resumed) {
    // Lives across the wait, so the count falls back only when the body ends or the suspended task
    // is destroyed.
    Guard g(live);
    co_await WaitSeconds{5};
    *resumed = true;
}

TEST_F(FrameTaskTest, DestroyingTheOwnerEndsItsTasksSilently) {
    auto& owner = MakeRecorder();
    int live = 0;
    bool resumed = false;
    owner.StartTask(GuardedWait(&live, &resumed));
    EXPECT_EQ(live, 1);
    Destroy(owner.Owner());
    // Destroy only marks the object; it is freed at the end of this frame and its tasks with it.
    // The 6 s that follow outlast the 5 s wait, so a surviving task would have set the flag.
    StepFrames(1);
    EXPECT_EQ(live, 0) << "the task's locals are destructed with its owner";
    StepSeconds(6);
    EXPECT_FALSE(resumed);
}

TEST_F(FrameTaskTest, DeactivatingTheObjectStopsTasksAndStartingOnInactiveIsRefused) {
    auto& owner = MakeRecorder();
    int live = 0;
    bool resumed = false;
    owner.StartTask(GuardedWait(&live, &resumed));
    owner.Owner().SetActive(false);
    StepSeconds(6);
    EXPECT_FALSE(resumed);
    EXPECT_EQ(live, 0);
    // An inactive object takes no new task: the caller gets an invalid handle and the log a
    // message, not an exception.
    TaskHandle refused = owner.StartTask(GuardedWait(&live, &resumed));
    EXPECT_FALSE(refused.IsValid());
    EXPECT_TRUE(Log.Contains("is inactive"));
}

Task Inner(std::vector<std::string>& out) {
    out.push_back("inner start");
    co_await WaitSeconds{0.1};
    out.push_back("inner end");
}

// Inner is awaited directly instead of going through StartTask, so both run under the one handle.
// The two waits of 0.1 s fit well within the second that is stepped.
Task Outer(std::vector<std::string>& out) {
    out.push_back("outer start");
    co_await Inner(out);
    out.push_back("outer after inner");
    co_await Inner(out);
    out.push_back("outer end");
}

TEST_F(FrameTaskTest, NestedTasksResumeTheirAwaiterWhenTheyEnd) {
    auto& owner = MakeRecorder();
    std::vector<std::string> out;
    TaskHandle h = owner.StartTask(Outer(out));
    StepSeconds(1);
    EXPECT_EQ(out, (std::vector<std::string>{"outer start", "inner start", "inner end",
                                             "outer after inner", "inner start", "inner end",
                                             "outer end"}));
    EXPECT_TRUE(h.Done());
}

Task AwaitHandle(TaskHandle other, uint64_t* resumedFrame) {
    co_await other;
    *resumedFrame = Time::FrameCount();
}

TEST_F(FrameTaskTest, AwaitingAnotherBehavioursTaskResumesInTheFrameItEnds) {
    auto& a = MakeRecorder("a");
    auto& b = MakeRecorder("b");
    std::vector<double> out;
    TaskHandle waited = a.StartTask(WaitThenNote(0.1, out));
    uint64_t resumedFrame = 0;
    b.StartTask(AwaitHandle(waited, &resumedFrame));
    StepSeconds(0.2);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(resumedFrame, 5u) << "0.1 s at 0.02 s a frame ends in frame 5";
}

TEST_F(FrameTaskTest, AwaitingATaskWhoseOwnerDiesNeverResumes) {
    auto& a = MakeRecorder("a");
    auto& b = MakeRecorder("b");
    std::vector<double> out;
    TaskHandle waited = a.StartTask(WaitThenNote(1.0, out));
    uint64_t resumedFrame = 0;
    b.StartTask(AwaitHandle(waited, &resumedFrame));
    // The awaited task still has its whole second to wait. Cancelling it does not count as an end
    // for the waiter, which therefore never writes its frame number.
    Destroy(a.Owner());
    StepSeconds(2);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(resumedFrame, 0u);
    EXPECT_TRUE(waited.Cancelled());
    EXPECT_EQ(b.RunningTaskCount(), 1u) << "the waiter stays suspended";
}

Task UntilThenEndOfFrame(bool* flag, std::vector<std::string>& journal) {
    // The lambda copies the pointer, not the value, so the condition sees the test change the flag
    // later.
    co_await WaitUntil([flag] { return *flag; });
    journal.push_back("until");
    co_await EndOfFrame{};
    journal.push_back("end of frame");
}

TEST_F(FrameTaskTest, WaitUntilResumesAfterUpdateAndEndOfFrameAfterLateUpdate) {
    auto& owner = MakeRecorder();
    StepFrames(1);
    bool flag = false;
    owner.StartTask(UntilThenEndOfFrame(&flag, journal));
    StepFrames(2);
    // Drops the frames in which the flag was still false; what remains is the single frame in
    // which both waits end.
    journal.clear();
    flag = true;
    StepFrames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"owner.FixedUpdate", "owner.Update", "until",
                                                 "owner.LateUpdate", "end of frame"}));
}

// Notes at the end of the frame whether the object is still there.
Task SeesAtTheEndOfTheFrame(Ref<GameObject> object, std::vector<std::string>& journal) {
    co_await EndOfFrame{};
    journal.push_back(object ? "there" : "gone");
    co_await NextFrame{};
    journal.push_back(object ? "there" : "gone");
}

// What is destroyed during a frame is freed last in it, after the tasks waiting for the end of
// the frame: they still find it; the next frame does not.
TEST_F(FrameTaskTest, DestroyedObjectsAreFreedAfterTheEndOfFrameTasks) {
    auto& watcher = MakeRecorder("watcher");
    GameObject& doomed = Engine().CreateObject("doomed");
    StepFrames(1);
    watcher.StartTask(SeesAtTheEndOfTheFrame(Ref<GameObject>(doomed), journal));
    // The task is already suspended at its first wait, so it sees the object marked in the coming
    // frame and freed in the one after.
    Destroy(doomed);
    journal.clear();
    StepFrames(2);
    EXPECT_EQ(journal, (std::vector<std::string>{
                           "watcher.FixedUpdate", "watcher.Update", "watcher.LateUpdate", "there",
                           "watcher.FixedUpdate", "watcher.Update", "gone", "watcher.LateUpdate"}));
}

Task StopsItself(Behaviour& self, int* live, bool* resumed) {
    Guard g(live);
    co_await NextFrame{};
    // The task is running when it is stopped, so it goes on to its next wait; from there it is
    // never resumed, and its guard is released.
    self.StopAllTasks();
    co_await NextFrame{};
    *resumed = true;
}

TEST_F(FrameTaskTest, ATaskMayStopItsOwnersTasksWhileItRuns) {
    auto& owner = MakeRecorder();
    int live = 0;
    bool resumed = false;
    owner.StartTask(StopsItself(owner, &live, &resumed));
    StepFrames(3);
    EXPECT_FALSE(resumed);
    EXPECT_EQ(live, 0);
}

Task NeverEnding() {
    for (;;) co_await NextFrame{};
}

TEST_F(FrameTaskTest, WaitingTasksDoNotGrowTheScheduler) {
    auto& owner = MakeRecorder();
    for (int i = 0; i < 10; ++i) owner.StartTask(NeverEnding());
    StepFrames(100);
    // Each task waits anew every frame, so entries left behind would add about 1000 over the 100
    // frames; one for each task must remain.
    EXPECT_EQ(Engine().Scheduler().WaitingCount(), 10u);
}

class Invoker : public Behaviour {
public:
    int Calls = 0;
    void Awake() override {
        // Invoke finds its target by this registered name, so a name that was not registered is
        // only reported in the log.
        RegisterNamed("Ping", [this] { ++Calls; });
    }
};

TEST_F(FrameTaskTest, DelayedCallsByName) {
    auto& invoker = Engine().CreateObject("invoker").AddComponent<Invoker>();
    invoker.Invoke("Ping", 0.5f);
    EXPECT_TRUE(invoker.IsInvoking("Ping"));
    // 0.48 s is 24 frames; the 25th reaches the delay of 0.5 s.
    StepSeconds(0.48);
    EXPECT_EQ(invoker.Calls, 0);
    StepFrames(1);
    EXPECT_EQ(invoker.Calls, 1);
    EXPECT_FALSE(invoker.IsInvoking("Ping"));

    invoker.Invoke("Ping", 0.1f);
    invoker.CancelInvoke("Ping");
    invoker.Invoke("Missing", 0.0f);
    // Ten frames are 0.2 s, past the cancelled call's 0.1 s, so it would have raised the count by
    // now.
    StepFrames(10);
    EXPECT_EQ(invoker.Calls, 1);
    EXPECT_TRUE(Log.Contains("no method named 'Missing'"));
}

}  // namespace
