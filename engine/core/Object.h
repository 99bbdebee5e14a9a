// Identity shared by game objects and components, and Ref<T>: a handle that reads as
// absent once its target has been freed, so nothing dangles after a destroy.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

namespace engine {

class Object;

// The one block a handle follows; the target clears it when it is freed.
struct LifeBlock {
    Object* Target = nullptr;
};

class Object {
public:
    Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    // A number unique to this object for the whole run.
    uint64_t InstanceId() const { return instanceId; }
    const std::shared_ptr<LifeBlock>& Life() const { return life; }

private:
    std::shared_ptr<LifeBlock> life;
    uint64_t instanceId;
};

// The type's name as C++ writes it ("game::MessageManager").
std::string TypeName(const std::type_info& type);

// Ends the run with a message naming the type of a Ref used after its target was freed: going
// on would touch freed memory, in every build.
[[noreturn]] void DeadRefUsed(const std::type_info& type);

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : life(target ? target->Life() : nullptr), ptr(target) {}
    Ref(T& target) : life(target.Life()), ptr(&target) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : life(other.LifeOf()), ptr(other.Get()) {}

    // True while the target has not been freed.
    bool IsAlive() const { return life && life->Target; }
    explicit operator bool() const { return IsAlive(); }
    // The target, or nullptr once it is gone.
    T* Get() const { return IsAlive() ? ptr : nullptr; }
    // The target; a Ref whose target is gone (or that never had one) ends the run.
    T* operator->() const {
        if (!IsAlive()) [[unlikely]]
            DeadRefUsed(typeid(T));
        return ptr;
    }
    T& operator*() const { return *operator->(); }
    void Reset() {
        life.reset();
        ptr = nullptr;
    }

    const std::shared_ptr<LifeBlock>& LifeOf() const { return life; }
    template <class U>
    bool operator==(const Ref<U>& other) const {
        return Get() == other.Get();
    }
    bool operator==(std::nullptr_t) const { return !IsAlive(); }

private:
    std::shared_ptr<LifeBlock> life;
    T* ptr = nullptr;
};

}  // namespace engine
