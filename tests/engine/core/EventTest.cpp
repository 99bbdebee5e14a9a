#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace {

// During a raise, a callback removed by an earlier one is not called (it may belong to
// something that is going away), and a callback added by one waits for the next raise; the
// others are called in the order they were added.
TEST(Event, ARaiseSkipsWhatItsCallbacksRemoveAndLeavesWhatTheyAddForTheNext) {
    engine::Event<int> event;
    std::vector<std::string> heard;
    int second = 0;
    int added = 0;
    event.Subscribe([&](int n) {
        heard.push_back("first " + std::to_string(n));
        event.Unsubscribe(second);
        if (!added)
            added = event.Subscribe([&](int m) { heard.push_back("added " + std::to_string(m)); });
    });
    second = event.Subscribe([&](int n) { heard.push_back("second " + std::to_string(n)); });
    event.Subscribe([&](int n) { heard.push_back("third " + std::to_string(n)); });

    event.Raise(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"first 1", "third 1"}));
    heard.clear();
    event.Raise(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"first 2", "third 2", "added 2"}));
}

// A callback may remove itself and raise the event again; the inner raise skips it too.
TEST(Event, ACallbackMayRemoveItselfAndRaiseAgain) {
    engine::Event<> event;
    int calls = 0;
    int self = 0;
    self = event.Subscribe([&] {
        ++calls;
        event.Unsubscribe(self);
        event.Raise();
    });
    int other = 0;
    event.Subscribe([&] { ++other; });
    event.Raise();
    EXPECT_EQ(calls, 1);
    // Once by the inner raise, once by the outer one.
    EXPECT_EQ(other, 2);
    event.Raise();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(other, 3);
}

}  // namespace
