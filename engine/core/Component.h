// Components live on game objects; behaviours are components with an enabled flag, the
// lifecycle callbacks, frame tasks and delayed calls by name.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Task.h"

namespace engine {

class GameObject;
class Transform;

// One editor-set reference a component cannot work without, and whether the content set it.
struct RequiredReference {
    template <class T>
    RequiredReference(const char* field, const Ref<T>& reference)
        : Field(field), IsSet(reference.IsAlive()) {}
    // A list of references, set when it holds at least one.
    RequiredReference(const char* field, bool isSet) : Field(field), IsSet(isSet) {}

    const char* Field;
    bool IsSet;
};

class Component : public Object {
public:
    // The editor-set references the content must set for the component to work: a component
    // whose content forgot one fails loudly in the wiring test over every scene of the build
    // list instead of skipping its work in the game.
    virtual std::vector<RequiredReference> RequiredReferences() const { return {}; }

    GameObject& Owner() const { return *owner; }
    Transform& GetTransform() const;
    const std::string& Name() const;
    // True once Destroy was called on the component or its object.
    bool IsDestroyed() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class Engine;
    GameObject* owner = nullptr;
    bool destroyed = false;
};

class Behaviour : public Component {
public:
    ~Behaviour() override;

    bool Enabled() const { return enabled; }
    // Enabling calls OnEnable (and Start before the next Update); disabling calls OnDisable.
    // Frame tasks keep running either way.
    void SetEnabled(bool value);
    bool IsActiveAndEnabled() const;

    // Runs the task at once up to its first wait and keeps it until it ends or this behaviour
    // goes away. Refused (error line, invalid handle) while the object is inactive.
    TaskHandle StartTask(Task task);
    // Ends every task of this behaviour silently; they are freed at the end of the frame.
    void StopAllTasks();
    size_t RunningTaskCount() const;

    // Calls the callback registered under name after this many seconds of game time.
    void Invoke(std::string_view name, float seconds);
    void CancelInvoke(std::string_view name);
    void CancelInvoke();
    bool IsInvoking(std::string_view name) const;
    // Runs the callback registered under name now; false when there is none.
    bool CallNamed(std::string_view name);

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

protected:
    // Makes a member callable by name: for Invoke and for content bindings (animation events).
    void RegisterNamed(std::string name, std::function<void()> callback);

private:
    friend class Engine;
    std::vector<Task> tasks;
    std::vector<std::pair<std::string, std::function<void()>>> named;
    bool enabled = true;
    bool awoken = false;
    bool started = false;
    bool enableNotified = false;  // OnEnable ran and OnDisable has not
    bool startQueued = false;
    size_t registryIndex = 0;
};

}  // namespace engine
