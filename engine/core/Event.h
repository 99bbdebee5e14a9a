// A list of callbacks raised together (the scene-loaded event, write observers).
// A callback added while it is raised is first called by the next raise; one removed while it
// is raised is not called again, not even later in the same raise.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class Event {
public:
    using Callback = std::function<void(Args...)>;

    // Adds a callback; returns the id that Unsubscribe takes.
    int Subscribe(Callback callback) {
        entries.push_back({nextId, std::move(callback)});
        return nextId++;
    }
    void Unsubscribe(int id) {
        for (auto& entry : entries)
            if (entry.id == id) entry.removed = true;
    }
    // Calls every callback subscribed before this raise, oldest first.
    void Raise(Args... args) {
        std::erase_if(entries, [](const Entry& e) { return e.removed; });
        auto snapshot = entries;
        for (auto& entry : snapshot) {
            bool stillThere = false;
            for (auto& current : entries)
                if (current.id == entry.id && !current.removed) stillThere = true;
            if (stillThere) entry.callback(args...);
        }
    }
    bool Empty() const { return entries.empty(); }

private:
    struct Entry {
        int id;
        Callback callback;
        bool removed = false;
    };
    std::vector<Entry> entries;
    int nextId = 1;
};

}  // namespace engine
