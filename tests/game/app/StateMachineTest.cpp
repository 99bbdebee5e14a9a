/*
 * Puts a StateMachine and four journalling probe states on one object in an empty scene and checks
 * how the machine moves between them. The probes share one journal, so a single list shows the
 * order of entries and exits across states. A typical test settles in a first state, requests
 * changes, steps frames until no transition runs, then compares the journal and the machine's own
 * [FSM] log lines. Entries and exits are coroutines lasting a set number of frames, which lets a
 * test look at the machine halfway through one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/app/GameState.h"
#include "game/app/StateMachine.h"
#include "support/TestWorld.h"

using game::GameState;
using game::GameStateEnum;
using game::StateMachine;

namespace {

// A state that writes its entries, exits and updates into a journal and takes a set number of
// frames for each; a hook lets a test act from inside an entry.
class ProbeState : public GameState {
public:
    explicit ProbeState(GameStateEnum state) : GameState(state) {}

    // Has to be set before the first entry or exit, because Note writes through it without a null
    // check.
    std::vector<std::string>* Journal = nullptr;
    // Shared by entry and exit. Tests change it before the request it should affect; with 0 both
    // would finish without waiting for a frame.
    int Frames = 1;
    std::function<void()> OnEnter;
    std::function<void()> OnExit;
    // Runs on for the whole test and is not reset by StartIn, so a test that starts there compares
    // with an earlier reading.
    int Updates = 0;

    // The first note and the hook come before the first wait, so they have already happened when
    // the call that starts the entry returns; "Entered" follows only after the last awaited frame.
    engine::Task Enter(GameStateEnum oldState) override {
        Note("Enter(" + game::ToString(oldState) + ")");
        if (OnEnter) OnEnter();
        for (int i = 0; i < Frames; ++i) co_await engine::NextFrame{};
        Note("Entered");
    }
    // Mirrors Enter. The hook runs while the exit is still pending, so it can record which state
    // the machine calls current at that moment.
    engine::Task Exit(GameStateEnum newState) override {
        Note("Exit(" + game::ToString(newState) + ")");
        if (OnExit) OnExit();
        for (int i = 0; i < Frames; ++i) co_await engine::NextFrame{};
        Note("Exited");
    }
    void UpdateState() override { ++Updates; }

private:
    void Note(const std::string& what) { Journal->push_back(game::ToString(State) + "." + what); }
};

class StateMachineTest : public testing_support::TestWorld {
protected:
    void SetUp() override {
        StartEmptyScene();
        auto& object = Engine().CreateObject("Controller");
        // The order here fixes the indices used by Intro, Menu, Inventory and Hunt below; a state
        // inserted in the middle would shift them.
        for (auto state : {GameStateEnum::INTRODUCTION, GameStateEnum::MENU,
                           GameStateEnum::INVENTORY, GameStateEnum::HUNT}) {
            auto& probe = object.AddComponent<ProbeState>(state);
            probe.Journal = &journal;
            probes.push_back(&probe);
        }
        machine = &object.AddComponent<StateMachine>();
    }
    ProbeState& Intro() { return *probes[0]; }
    ProbeState& Menu() { return *probes[1]; }
    ProbeState& Inventory() { return *probes[2]; }
    ProbeState& Hunt() { return *probes[3]; }

    // Sets the first state and lets its entry finish, then forgets what was written so far.
    void StartIn(ProbeState& state) {
        // Three frames are enough for the default one-frame entry. A test that wants longer
        // entries raises Frames after this call, or a late "Entered" would land in the cleared
        // journal.
        machine->SetFirstState(state);
        StepFrames(3);
        journal.clear();
        Log.Clear();
    }
    void StepUntilIdle() {
        // The limit of 100 frames turns a transition that never ends into a failed assertion
        // instead of an endless loop.
        for (int i = 0; i < 100 && machine->IsInTransition(); ++i) StepFrames(1);
        ASSERT_FALSE(machine->IsInTransition());
    }
    // Keeps only the machine's lines, in the order written, so log output from elsewhere cannot
    // upset the exact comparisons.
    std::vector<std::string> FsmLines() const {
        std::vector<std::string> lines;
        for (auto& text : Log.All())
            if (text.starts_with("[FSM]")) lines.push_back(text);
        return lines;
    }

    std::vector<std::string> journal;
    std::vector<ProbeState*> probes;
    StateMachine* machine = nullptr;
};

TEST_F(StateMachineTest, FirstStateEntersFromLimboWithoutATransitionAndUpdatesMeanwhile) {
    EXPECT_EQ(machine->GetCurrentState(), nullptr);
    StepFrames(2);  // no current state: the machine's update does nothing
    // Longer than the three frames stepped below, so the entry is still waiting when the journal
    // and the updates are checked.
    Intro().Frames = 5;
    machine->SetFirstState(Intro());
    EXPECT_EQ(machine->GetCurrentState(), &Intro());
    EXPECT_FALSE(machine->IsInTransition());
    EXPECT_EQ(journal, std::vector<std::string>{"INTRODUCTION.Enter(LIMBO)"});
    StepFrames(3);
    EXPECT_EQ(journal.size(), 1u) << "the entry is still running";
    // Each of the three frames updated the state although its entry was unfinished: a first entry
    // does not count as a transition, and only a transition holds updates back.
    EXPECT_EQ(Intro().Updates, 3);

    // A second first state is refused: the machine logs an error and keeps the state it has.
    machine->SetFirstState(Menu());
    EXPECT_TRUE(
        Log.Contains("[FSM] Trying to SetFirstState to 'MENU' but it already is 'INTRODUCTION'."));
    EXPECT_EQ(Log.Lines().back().Level, engine::LogLevel::ERROR);
    EXPECT_EQ(machine->GetCurrentState(), &Intro());
}

TEST_F(StateMachineTest, IdleRequestRunsExitThenEnterAndSwitchesTheCurrentStateBetweenThem) {
    StartIn(Intro());
    std::vector<GameState*> seenDuringExit;
    Intro().OnExit = [&] { seenDuringExit.push_back(machine->GetCurrentState()); };

    machine->ChangeState(Menu());
    EXPECT_TRUE(machine->IsInTransition()) << "the transition starts inside the call";
    // The exit is still waiting for its frame, and the current state changes only once the exit is
    // over.
    EXPECT_EQ(machine->GetCurrentState(), &Intro());
    StepUntilIdle();

    EXPECT_EQ(seenDuringExit, std::vector<GameState*>{&Intro()});
    EXPECT_EQ(machine->GetCurrentState(), &Menu());
    EXPECT_EQ(journal, (std::vector<std::string>{"INTRODUCTION.Exit(MENU)", "INTRODUCTION.Exited",
                                                 "MENU.Enter(INTRODUCTION)", "MENU.Entered"}));
    EXPECT_EQ(FsmLines(),
              (std::vector<std::string>{"[FSM] Changing 'INTRODUCTION' => 'MENU'",
                                        "[FSM] Exiting INTRODUCTION", "[FSM] Entering MENU",
                                        "[FSM] Scheduler.Count: 0"}));
}

TEST_F(StateMachineTest, RequestsDuringATransitionAreQueuedAndServedInOrder) {
    StartIn(Intro());
    machine->ChangeState(Menu());
    machine->ChangeState(Inventory());
    machine->ChangeState(Menu());  // may name the state the first request has just entered
    // Three requests but two waiting: the first found the machine idle and started at once, so it
    // never entered the queue.
    EXPECT_EQ(machine->Scheduler.size(), 2u);
    StepUntilIdle();

    EXPECT_EQ(machine->GetCurrentState(), &Menu());
    EXPECT_TRUE(machine->Scheduler.empty());
    EXPECT_EQ(journal,
              (std::vector<std::string>{
                  "INTRODUCTION.Exit(MENU)", "INTRODUCTION.Exited", "MENU.Enter(INTRODUCTION)",
                  "MENU.Entered", "MENU.Exit(INVENTORY)", "MENU.Exited", "INVENTORY.Enter(MENU)",
                  "INVENTORY.Entered", "INVENTORY.Exit(MENU)", "INVENTORY.Exited",
                  "MENU.Enter(INVENTORY)", "MENU.Entered"}));
    // The count is written after each entry and before the next request is taken out: 2 with
    // INVENTORY and MENU waiting, then 1, then 0.
    EXPECT_EQ(FsmLines(),
              (std::vector<std::string>{
                  "[FSM] Changing 'INTRODUCTION' => 'MENU'", "[FSM] Exiting INTRODUCTION",
                  "[FSM] Scheduling 'INVENTORY'", "[FSM] Scheduling 'MENU'", "[FSM] Entering MENU",
                  "[FSM] Scheduler.Count: 2", "[FSM] Changing 'MENU' => 'INVENTORY'",
                  "[FSM] Exiting MENU", "[FSM] Entering INVENTORY", "[FSM] Scheduler.Count: 1",
                  "[FSM] Changing 'INVENTORY' => 'MENU'", "[FSM] Exiting INVENTORY",
                  "[FSM] Entering MENU", "[FSM] Scheduler.Count: 0"}));
}

// Asking for the state already current is not skipped; it gets a full exit and entry, with itself
// named as both old and new state.
TEST_F(StateMachineTest, RequestForTheCurrentStateLeavesAndEntersItAgain) {
    StartIn(Hunt());
    machine->ChangeState(Hunt());
    StepUntilIdle();
    EXPECT_EQ(journal, (std::vector<std::string>{"HUNT.Exit(HUNT)", "HUNT.Exited",
                                                 "HUNT.Enter(HUNT)", "HUNT.Entered"}));
}

TEST_F(StateMachineTest, RequestFromAnEntryRunsRightAfterItsTransition) {
    StartIn(Intro());
    // The request is made while the transition into MENU is still running, so it has to wait in
    // the queue rather than start a second transition inside the first.
    Menu().OnEnter = [&] { machine->ChangeState(Inventory()); };
    Menu().Frames = 3;
    machine->ChangeState(Menu());
    // The exit takes one frame and the entry three, so after two frames MENU is current but has
    // not finished entering.
    StepFrames(2);
    EXPECT_EQ(machine->GetCurrentState(), &Menu()) << "queued until the entry ends";
    EXPECT_TRUE(Log.Contains("[FSM] Scheduling 'INVENTORY'"));
    StepUntilIdle();
    EXPECT_EQ(machine->GetCurrentState(), &Inventory());
    // Entries 0 to 2 are the exit pair of INTRODUCTION and the start of MENU's entry; these two
    // show that MENU finished entering before it began to leave.
    EXPECT_EQ(journal[3], "MENU.Entered");
    EXPECT_EQ(journal[4], "MENU.Exit(INVENTORY)");
}

TEST_F(StateMachineTest, NoUpdateWhileATransitionRunsAndExitAloneKeepsTheCurrentState) {
    StartIn(Intro());
    Intro().Frames = 4;
    Menu().Frames = 4;
    // INTRODUCTION has already been updated during StartIn, so the check is that the sum stays
    // put, not that it is zero.
    int before = Intro().Updates + Menu().Updates;
    machine->ChangeState(Menu());
    // Exit and entry take four frames each, so frame six falls inside MENU's entry and both halves
    // of the transition have been covered.
    StepFrames(6);
    EXPECT_TRUE(machine->IsInTransition());
    EXPECT_EQ(Intro().Updates + Menu().Updates, before);
    StepUntilIdle();
    StepFrames(1);
    EXPECT_EQ(Menu().Updates, 1);

    journal.clear();
    // Runs the exit half alone. HUNT is merely the name handed to Exit; it is not entered, and the
    // machine still reports MENU afterwards.
    engine::TaskHandle exit = machine->QuitCurrentState(GameStateEnum::HUNT);
    EXPECT_TRUE(exit.IsValid());
    // One frame more than the four MENU needs to leave.
    StepFrames(5);
    EXPECT_TRUE(exit.Done());
    EXPECT_EQ(journal, (std::vector<std::string>{"MENU.Exit(HUNT)", "MENU.Exited"}));
    EXPECT_EQ(machine->GetCurrentState(), &Menu());
}

}  // namespace
