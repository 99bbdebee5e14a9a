// The engine of one run: the loaded scenes, the frame loop and its clock, frame tasks,
// destroy queues and object lookups. One engine is current at a time; the free functions
// below and the static facades (Time, Input, SceneManager) reach it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/FrameInput.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Task.h"

namespace engine {

class Engine {
public:
    // Seconds of the fixed step of FixedUpdate.
    static constexpr double FIXED_STEP = 0.02;

    Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    // Destroys every object (OnDisable and OnDestroy run) and then the scheduler.
    ~Engine();

    static Engine& Current();
    static Engine* TryCurrent();

    SceneRegistry& Scenes() { return registry; }
    // The input the frame's first step snapshots, or nullptr before one is attached
    // (engine/input's Input::Of attaches the engine's own on first use).
    FrameInput* AttachedInput() const { return input.get(); }
    FrameInput& AttachInput(std::unique_ptr<FrameInput> value);
    TaskScheduler& Scheduler() { return scheduler; }
    Event<Scene&>& SceneLoaded() { return sceneLoaded; }

    // Loads the scene at that build index at once; the frame loop then runs it.
    void Start(int buildIndex = 0);
    // One frame of dt real seconds:
    //  1 input snapshot, 2 Start, 3 fixed steps (FixedUpdate), 4 Update, 5 delayed calls and
    //  tasks waiting for a frame, seconds, a condition, a request or a load, 6 LateUpdate,
    //  7 render, 8 tasks waiting for the end of the frame, 9 destroyed objects removed and a
    //  pending scene load applied.
    void Step(double dt);
    // Steps frames of dt until at least that many real seconds have passed.
    void Advance(double seconds, double dt);
    // Called at step 7 of every frame (the window and screenshots draw there).
    void SetRenderer(std::function<void()> render) { renderer = std::move(render); }

    // Time (see Time.h for the facade the game uses).
    double GameTime() const { return gameTime; }
    double UnscaledTime() const { return unscaledTime; }
    double DeltaTime() const { return inFixedStep ? FIXED_STEP * timeScale : deltaTime; }
    double UnscaledDeltaTime() const { return unscaledDeltaTime; }
    double TimeScale() const { return timeScale; }
    void SetTimeScale(double scale) { timeScale = scale < 0 ? 0 : scale; }
    uint64_t FrameCount() const { return frameCount; }

    // Scenes.
    Scene* ActiveScene() const { return active.get(); }
    // The scene of objects that survive loads.
    Scene& PersistentScene() { return persistent; }
    // Replaces the loaded scene at the end of this frame.
    void LoadScene(int buildIndex);
    void LoadScene(const std::string& name);
    // The same, as an operation that is done once the new scene is in place.
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(int buildIndex);
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(const std::string& name);

    // Objects.
    // Creates a root object in the active scene.
    GameObject& CreateObject(std::string name);
    // Marks for removal at the end of the frame; destroying twice is harmless.
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    // Moves the object's root into the scene that loads leave alone.
    void DontDestroyOnLoad(GameObject& object);
    // Runs build with waking deferred: behaviours added meanwhile get Awake and OnEnable
    // after it returns, in the order they were added, so the values set after AddComponent
    // are in place when they wake.
    void BuildDeferred(const std::function<void()>& build);

    // Visits every object of the loaded scenes in tree order (the active scene first, then
    // the surviving objects) while the visitor returns true.
    void ForEachObject(bool includeInactive, const std::function<bool(GameObject&)>& visit) const;
    // The first active object with that name, or nullptr.
    GameObject* Find(const std::string& name) const;
    GameObject* FindWithTag(const std::string& tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        T* found = nullptr;
        ForEachObject(includeInactive, [&](GameObject& go) {
            found = go.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> found;
        ForEachObject(includeInactive, [&](GameObject& go) {
            for (T* t : go.GetComponents<T>()) found.push_back(t);
            return true;
        });
        return found;
    }

private:
    friend class GameObject;
    friend class Behaviour;
    friend class Transform;

    struct PendingInvoke {
        Ref<Behaviour> Target;
        std::string Name;
        double Due;
        uint64_t Frame;
    };

    // Lifecycle.
    void Activate(Behaviour& b);
    void Deactivate(Behaviour& b, bool objectWentInactive);
    void Register(Behaviour& b);
    void Unregister(Behaviour& b);
    bool Deferring() const { return deferDepth > 0; }
    void RunStarts();
    template <class F>
    void ForEachRegistered(F&& call);
    void RunInvokes();
    void ScheduleInvoke(Behaviour& b, std::string_view name, double seconds);
    void CancelInvokes(const Behaviour& b, std::string_view name, bool all);
    bool HasInvoke(const Behaviour& b, std::string_view name) const;

    // Removal.
    void FlushDestroyed();
    void DestroyNow(std::unique_ptr<GameObject> object);
    void NotifyDestroyed(GameObject& object);
    void RemoveComponentNow(Component& component);
    void ApplySceneLoads();
    void UnloadActive();
    void BuildScene(int buildIndex);
    std::unique_ptr<GameObject> Detach(GameObject& object);

    TaskScheduler scheduler;
    SceneRegistry registry;
    std::unique_ptr<FrameInput> input;
    Event<Scene&> sceneLoaded;
    std::function<void()> renderer;

    std::unique_ptr<Scene> active;
    Scene persistent{"DontDestroyOnLoad", -1};
    std::vector<std::shared_ptr<SceneLoadOperation>> pendingLoads;

    std::vector<Behaviour*> registered;  // enabled behaviours on active objects; null = left
    size_t registeredLive = 0;
    std::vector<Ref<Behaviour>> startQueue;
    std::vector<Ref<Behaviour>> deferred;
    int deferDepth = 0;
    std::vector<PendingInvoke> invokes;
    std::vector<Ref<GameObject>> destroyQueue;
    std::vector<Ref<Component>> componentDestroyQueue;

    double gameTime = 0;
    double unscaledTime = 0;
    double deltaTime = 0;
    double unscaledDeltaTime = 0;
    double timeScale = 1;
    double fixedAccumulator = 0;
    bool inFixedStep = false;
    uint64_t frameCount = 0;
    Engine* previous;
};

// The scene manager of the current engine, as game code reaches it.
class SceneManager {
public:
    static void LoadScene(int buildIndex) { Engine::Current().LoadScene(buildIndex); }
    static void LoadScene(const std::string& name) { Engine::Current().LoadScene(name); }
    static std::shared_ptr<SceneLoadOperation> LoadSceneAsync(int buildIndex) {
        return Engine::Current().LoadSceneAsync(buildIndex);
    }
    static std::shared_ptr<SceneLoadOperation> LoadSceneAsync(const std::string& name) {
        return Engine::Current().LoadSceneAsync(name);
    }
    static Scene* GetActiveScene() { return Engine::Current().ActiveScene(); }
    static Event<Scene&>& SceneLoaded() { return Engine::Current().SceneLoaded(); }
};

// Waits until the scene load has been applied (resumes after Update of the next frame).
inline WaitUntil operator co_await(const std::shared_ptr<SceneLoadOperation>& load) {
    return WaitUntil([load] { return load->IsDone(); });
}

inline void Destroy(GameObject& object) { Engine::Current().Destroy(object); }
inline void Destroy(Component& component) { Engine::Current().Destroy(component); }
inline void DontDestroyOnLoad(GameObject& object) { Engine::Current().DontDestroyOnLoad(object); }
inline GameObject* FindObject(const std::string& name) { return Engine::Current().Find(name); }
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    return Engine::Current().FindObjectOfType<T>(includeInactive);
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    return Engine::Current().FindObjectsOfType<T>(includeInactive);
}

}  // namespace engine
