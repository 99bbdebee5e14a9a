// The platform services of a run (settings store, folders, network, device, location, ...),
// one instance per type. The shells and tests install them before the engine starts;
// game code reaches them through each service's own accessor.
#pragma once

#include <cassert>
#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

namespace engine {

class Services {
public:
    // Installs the service of type T, replacing (and destroying) any earlier one.
    template <class T>
    static T& Set(std::unique_ptr<T> service) {
        T& ref = *service;
        Remove<T>();
        Entries().push_back(
            Entry{std::type_index(typeid(T)),
                  Holder(service.release(), [](void* p) { delete static_cast<T*>(p); })});
        return ref;
    }

    // The installed service of type T, or nullptr.
    template <class T>
    static T* Find() {
        for (auto& entry : Entries())
            if (entry.type == std::type_index(typeid(T)))
                return static_cast<T*>(entry.service.get());
        return nullptr;
    }

    // The installed service of type T; installing it is the shell's job, so absence is a bug.
    template <class T>
    static T& Get() {
        T* service = Find<T>();
        assert(service && "service not installed");
        return *service;
    }

    template <class T>
    static void Remove() {
        auto& entries = Entries();
        for (auto it = entries.begin(); it != entries.end(); ++it)
            if (it->type == std::type_index(typeid(T))) {
                entries.erase(it);
                return;
            }
    }

    // Destroys every service, newest first.
    static void Clear() {
        auto& entries = Entries();
        while (!entries.empty()) entries.pop_back();
    }

private:
    using Holder = std::unique_ptr<void, void (*)(void*)>;
    struct Entry {
        std::type_index type;
        Holder service;
    };
    static std::vector<Entry>& Entries() {
        static std::vector<Entry> entries;
        return entries;
    }
};

}  // namespace engine
