/*
 * Drives a run frame by frame: Step advances the clock, calls behaviours, delayed calls, tasks and
 * the renderer in a fixed order, then removes objects and swaps scenes once those callbacks have
 * returned. Activate and Deactivate maintain a registry of enabled behaviours, which the update
 * passes walk by index. Destruction, Start calls, scene loads and waking during a build go through
 * queues, so a callback can request them in the middle of a pass. The object queues hold Ref
 * handles that are checked again before use, because a callback may have removed the target
 * meanwhile.
 */
#include "engine/core/Engine.h"

#include <cassert>

#include "engine/core/Log.h"
#include "engine/core/PolledService.h"
#include "engine/core/Redraw.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
Engine* currentEngine = nullptr;
// Absorbs rounding in summed times. Ten steps of 0.1 add up to slightly less than 1.0, so without
// it Advance(1, 0.1) would run an eleventh frame.
constexpr double TIME_EPSILON = 1e-6;
}  // namespace

// Engines nest like a stack: the destructor makes the previous one current again, so they must be
// destroyed in reverse order of creation.
Engine::Engine() : previous(currentEngine) { currentEngine = this; }

Engine::~Engine() {
    UnloadActive();
    // The last root is read afresh on each pass, since OnDisable and OnDestroy callbacks may
    // change the list. The engine stays current until the end so that those callbacks can still
    // reach it.
    while (!persistent.roots.empty()) {
        GameObject& root = *persistent.roots.back();
        NotifyDestroyed(root);
        DestroyNow(Detach(root));
    }
    scheduler.FreeStopped();
    currentEngine = previous;
}

Engine& Engine::Current() {
    assert(currentEngine && "no engine is running");
    return *currentEngine;
}

Engine* Engine::TryCurrent() { return currentEngine; }

void Engine::Start(int buildIndex) { BuildScene(buildIndex); }

FrameInput& Engine::AttachInput(std::unique_ptr<FrameInput> value) {
    input = std::move(value);
    return *input;
}

void Engine::Step(double dt) {
    // 1. input snapshot and the clock
    ++frameCount;
    scheduler.BeginFrame(frameCount);
    if (input) input->BeginFrame();
    unscaledDeltaTime = dt;
    // Both clocks move before any behaviour callback, so the whole frame sees the same time. With
    // dt 0.1 and a scale of 0.5, game time gains 0.05 and real time 0.1.
    deltaTime = dt * timeScale;
    unscaledTime += dt;
    gameTime += deltaTime;

    // 2. Start for behaviours that have not started
    RunStarts();

    // 3. fixed steps
    fixedAccumulator += deltaTime;
    inFixedStep = true;
    // Runs as many whole steps as the accumulated game time covers and carries the rest over: 0.05
    // gives two steps and leaves 0.01. The scale is tested on each pass so that a FixedUpdate that
    // pauses the game also stops the remaining steps.
    while (fixedAccumulator + TIME_EPSILON >= FIXED_STEP && timeScale > 0) {
        fixedAccumulator -= FIXED_STEP;
        ForEachRegistered([](Behaviour& b) { b.FixedUpdate(); });
    }
    inFixedStep = false;

    // 4. Update
    ForEachRegistered([](Behaviour& b) { b.Update(); });

    // 5. finished requests reported on the main thread, delayed calls, then tasks waiting for
    //    a frame, seconds, a condition, a request or a load
    PolledService::UpdateAll();
    RunInvokes();
    scheduler.ResumePolled();

    // 6. LateUpdate
    ForEachRegistered([](Behaviour& b) { b.LateUpdate(); });

    // 7. render
    if (renderer) renderer();

    // 8. tasks waiting for the end of the frame
    scheduler.ResumeEndOfFrame();

    // 9. removal of destroyed objects, then a pending scene load
    FlushDestroyed();
    scheduler.FreeStopped();
    ApplySceneLoads();
}

void Engine::Advance(double seconds, double dt) {
    double end = unscaledTime + seconds - TIME_EPSILON;
    while (unscaledTime < end) Step(dt);
}

template <class F>
void Engine::ForEachRegistered(F&& call) {
    // The count is taken once, so behaviours registered during the pass wait for a later one.
    // Indexing survives a push_back that reallocates the vector, and null slots are behaviours
    // that left.
    const size_t count = registered.size();
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = registered[i];
        if (b && b->started) call(*b);
    }
}

// ---- lifecycle ----

void Engine::Activate(Behaviour& b) {
    MarkRedraw();
    if (Deferring()) {
        deferred.emplace_back(&b);
        return;
    }
    // Awake and OnEnable may destroy the behaviour or deactivate its object, so self is tested
    // before b is touched again.
    Ref<Behaviour> self(&b);
    if (!b.awoken) {
        b.awoken = true;
        b.Awake();
        if (!self || !b.Owner().ActiveInHierarchy()) return;
    }
    if (b.enabled && !b.enableNotified && !b.IsDestroyed()) {
        // Set before OnEnable, so that a behaviour disabling itself there is seen as enabled by
        // Deactivate and gets its matching OnDisable.
        b.enableNotified = true;
        Register(b);
        b.OnEnable();
        // started survives disabling, so Start runs once in a lifetime; startQueued keeps a quick
        // off and on from queueing it twice.
        if (self && !b.started && !b.startQueued) {
            b.startQueued = true;
            startQueue.push_back(self);
        }
    }
}

void Engine::Deactivate(Behaviour& b, bool objectWentInactive) {
    MarkRedraw();
    if (b.enableNotified) {
        // Cleared before OnDisable, so a nested deactivation from that callback does not call it a
        // second time.
        b.enableNotified = false;
        Unregister(b);
        b.OnDisable();
    }
    if (objectWentInactive) b.StopAllTasks();
}

void Engine::Register(Behaviour& b) {
    // The stored index lets Unregister find the slot without a search.
    b.registryIndex = registered.size();
    registered.push_back(&b);
    ++registeredLive;
}

void Engine::Unregister(Behaviour& b) {
    if (b.registryIndex < registered.size() && registered[b.registryIndex] == &b) {
        // The slot is emptied rather than erased, because a pass may be walking the vector by
        // index; FlushDestroyed closes the gaps later.
        registered[b.registryIndex] = nullptr;
        --registeredLive;
    }
}

void Engine::RunStarts() {
    if (startQueue.empty()) return;
    // Works on a moved-out list: behaviours enabled by a Start callback land in the fresh queue
    // and start next frame.
    auto queue = std::move(startQueue);
    startQueue.clear();
    for (auto& ref : queue) {
        Behaviour* b = ref.Get();
        if (!b) continue;
        b->startQueued = false;
        if (b->started) continue;
        if (!b->enableNotified) continue;  // queued again when it is next enabled
        b->started = true;
        b->Start();
    }
}

void Engine::BuildDeferred(const std::function<void()>& build) {
    ++deferDepth;
    build();
    // Builds can nest, and only the outermost one wakes the collected behaviours. By then the
    // depth is zero, so Activate wakes them instead of deferring them again.
    if (--deferDepth > 0) return;
    auto woken = std::move(deferred);
    deferred.clear();
    for (auto& ref : woken) {
        Behaviour* b = ref.Get();
        if (b && b->Owner().ActiveInHierarchy()) Activate(*b);
    }
}

// ---- delayed calls ----

void Engine::ScheduleInvoke(Behaviour& b, std::string_view name, double seconds) {
    invokes.push_back({Ref<Behaviour>(&b), std::string(name), gameTime + seconds, frameCount});
}

void Engine::CancelInvokes(const Behaviour& b, std::string_view name, bool all) {
    std::erase_if(invokes, [&](const PendingInvoke& p) {
        return p.Target.Get() == &b && (all || p.Name == name);
    });
}

bool Engine::HasInvoke(const Behaviour& b, std::string_view name) const {
    for (auto& p : invokes)
        if (p.Target.Get() == &b && p.Name == name) return true;
    return false;
}

void Engine::RunInvokes() {
    if (invokes.empty()) return;
    std::vector<PendingInvoke> due;
    std::erase_if(invokes, [&](PendingInvoke& p) {
        if (!p.Target) return true;
        // The frame test keeps a call from running in the frame that scheduled it: a zero delay
        // set in frame 10 fires in frame 11 at the earliest. Due times are in game time, so a
        // positive delay does not run down while the scale is 0.
        if (p.Frame >= frameCount || gameTime + TIME_EPSILON < p.Due) return false;
        due.push_back(std::move(p));
        return true;
    });
    // Callbacks run only after the pending list has been sorted out, so they can schedule further
    // calls without disturbing the iteration.
    for (auto& p : due) {
        Behaviour* b = p.Target.Get();
        if (b && !b->CallNamed(p.Name))
            Debug::LogError("Invoke: '" + b->Name() + "' has no method named '" + p.Name + "'.");
    }
}

// ---- objects ----

GameObject& Engine::CreateObject(std::string name) {
    assert(active && "no scene is loaded");
    return active->CreateObject(std::move(name));
}

void Engine::Destroy(GameObject& object) {
    if (object.destroyed) return;
    MarkRedraw();
    // The flag stops a second request from queueing the object again. The object itself stays in
    // the tree until FlushDestroyed.
    object.destroyed = true;
    destroyQueue.emplace_back(&object);
}

void Engine::Destroy(Component& component) {
    if (component.destroyed) return;
    MarkRedraw();
    component.destroyed = true;
    componentDestroyQueue.emplace_back(&component);
}

void Engine::DontDestroyOnLoad(GameObject& object) {
    // Scenes own only root objects, so the move applies to the topmost ancestor and takes its
    // whole subtree along.
    GameObject* root = &object;
    while (root->parent) root = root->parent;
    if (root->scene == &persistent || !root->scene) return;
    persistent.Adopt(root->scene->Release(*root));
}

// Takes ownership away from the parent, or from the scene for a root, and leaves the caller to
// destroy the object. Gives null when no owner holds it.
std::unique_ptr<GameObject> Engine::Detach(GameObject& object) {
    if (object.parent) {
        auto& siblings = object.parent->children;
        for (auto it = siblings.begin(); it != siblings.end(); ++it)
            if (it->get() == &object) {
                auto owned = std::move(*it);
                siblings.erase(it);
                return owned;
            }
        return nullptr;
    }
    return object.scene ? object.scene->Release(object) : nullptr;
}

void Engine::NotifyDestroyed(GameObject& object) {
    // OnDisable for the whole subtree first, then OnDestroy, as the tree goes away together.
    std::vector<Ref<Behaviour>> behaviours;
    // Handles are gathered before any callback runs, since callbacks may alter the tree being
    // walked. Inactive objects are included, but a behaviour that never woke gets no OnDestroy.
    object.Walk(true, [&](const GameObject& go) {
        for (auto& c : go.components)
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) behaviours.emplace_back(b);
        return true;
    });
    for (auto& ref : behaviours)
        if (Behaviour* b = ref.Get()) Deactivate(*b, false);
    for (auto& ref : behaviours) {
        Behaviour* b = ref.Get();
        if (b && b->awoken) b->OnDestroy();
    }
}

void Engine::DestroyNow(std::unique_ptr<GameObject> object) { object.reset(); }

void Engine::RemoveComponentNow(Component& component) {
    GameObject& owner = component.Owner();
    auto* b = dynamic_cast<Behaviour*>(&component);
    Ref<Component> self(&component);
    if (b) {
        Deactivate(*b, false);
        if (self && b->awoken) b->OnDestroy();
    }
    if (!self) return;
    std::erase_if(owner.components, [&](const auto& c) { return c.get() == &component; });
}

void Engine::FlushDestroyed() {
    // Repeats until both queues are empty, because OnDisable and OnDestroy may destroy more. Each
    // round swaps the queues out first, so new requests do not touch the list being iterated.
    while (!componentDestroyQueue.empty() || !destroyQueue.empty()) {
        auto components = std::move(componentDestroyQueue);
        componentDestroyQueue.clear();
        for (auto& ref : components)
            if (Component* c = ref.Get()) RemoveComponentNow(*c);

        auto objects = std::move(destroyQueue);
        destroyQueue.clear();
        for (auto& ref : objects) {
            GameObject* go = ref.Get();
            if (!go) continue;
            NotifyDestroyed(*go);
            if (ref) DestroyNow(Detach(*go));
        }
    }
    // The sizes differ only when slots were emptied. [A, null, C] becomes [A, C] and the index of
    // C changes from 2 to 1; a stale index would make Unregister miss it.
    if (registeredLive != registered.size()) {
        std::erase(registered, nullptr);
        for (size_t i = 0; i < registered.size(); ++i) registered[i]->registryIndex = i;
    }
}

// ---- scenes ----

void Engine::LoadScene(int buildIndex) { LoadSceneAsync(buildIndex); }

void Engine::LoadScene(const std::string& name) { LoadSceneAsync(name); }

std::shared_ptr<SceneLoadOperation> Engine::LoadSceneAsync(int buildIndex) {
    auto op = std::make_shared<SceneLoadOperation>();
    op->buildIndex = buildIndex;
    if (buildIndex < 0 || buildIndex >= registry.Count()) {
        Debug::LogError("Scene with build index " + std::to_string(buildIndex) +
                        " is not in the build list.");
        // A refused load counts as done, so a task awaiting it continues instead of waiting
        // forever.
        op->done = true;
        return op;
    }
    op->sceneName = registry.NameAt(buildIndex);
    pendingLoads.push_back(op);
    return op;
}

std::shared_ptr<SceneLoadOperation> Engine::LoadSceneAsync(const std::string& name) {
    int index = registry.IndexOf(name);
    if (index < 0) {
        Debug::LogError("Scene '" + name + "' is not in the build list.");
        auto op = std::make_shared<SceneLoadOperation>();
        op->sceneName = name;
        op->done = true;
        return op;
    }
    return LoadSceneAsync(index);
}

void Engine::UnloadActive() {
    if (!active) return;
    while (!active->roots.empty()) {
        GameObject& root = *active->roots.back();
        NotifyDestroyed(root);
        DestroyNow(Detach(root));
    }
    active.reset();
}

void Engine::BuildScene(int buildIndex) {
    UnloadActive();
    // Clears whatever the old scene's callbacks queued for destruction before the new scene
    // exists.
    FlushDestroyed();
    active = std::make_unique<Scene>(registry.NameAt(buildIndex), buildIndex);
    const auto& builder = registry.BuilderAt(buildIndex);
    Scene& scene = *active;
    // The scene is already active here, so CreateObject works inside the builder. Start calls wait
    // for the next RunStarts.
    BuildDeferred([&] { builder(scene); });
    sceneLoaded.Raise(scene);
}

void Engine::ApplySceneLoads() {
    // Loads requested while a scene is being built are applied in the same frame. Requests for
    // scenes 2 and 3 build both in turn, and 3 remains.
    while (!pendingLoads.empty()) {
        auto loads = std::move(pendingLoads);
        pendingLoads.clear();
        for (auto& op : loads) {
            BuildScene(op->buildIndex);
            op->done = true;
        }
    }
}

void Engine::ForEachObject(bool includeInactive,
                           const std::function<bool(GameObject&)>& visit) const {
    auto visitScene = [&](const Scene& scene) {
        for (auto& root : scene.roots)
            if (!root->Walk(includeInactive, [&](const GameObject& go) {
                    return visit(const_cast<GameObject&>(go));
                }))
                return false;
        return true;
    };
    // A visitor that returns false in the active scene also ends the search before the persistent
    // objects.
    if (active && !visitScene(*active)) return;
    visitScene(persistent);
}

GameObject* Engine::Find(const std::string& name) const {
    GameObject* found = nullptr;
    ForEachObject(false, [&](GameObject& go) {
        if (go.Name == name) found = &go;
        return found == nullptr;
    });
    return found;
}

GameObject* Engine::FindWithTag(const std::string& tag) const {
    GameObject* found = nullptr;
    ForEachObject(false, [&](GameObject& go) {
        if (go.Tag == tag) found = &go;
        return found == nullptr;
    });
    return found;
}

std::vector<GameObject*> Engine::FindGameObjectsWithTag(const std::string& tag) const {
    std::vector<GameObject*> found;
    ForEachObject(false, [&](GameObject& go) {
        if (go.Tag == tag) found.push_back(&go);
        return true;
    });
    return found;
}

// ---- time facade ----

float Time::GameTime() { return static_cast<float>(Engine::Current().GameTime()); }
// Keeps double precision for long runs: past 65,536 seconds neighbouring float values lie about
// 0.008 seconds apart.
double Time::GameTimeExact() { return Engine::Current().GameTime(); }
float Time::DeltaTime() { return static_cast<float>(Engine::Current().DeltaTime()); }
float Time::UnscaledTime() { return static_cast<float>(Engine::Current().UnscaledTime()); }
double Time::UnscaledTimeExact() { return Engine::Current().UnscaledTime(); }
float Time::UnscaledDeltaTime() {
    return static_cast<float>(Engine::Current().UnscaledDeltaTime());
}
float Time::TimeScale() { return static_cast<float>(Engine::Current().TimeScale()); }
void Time::SetTimeScale(float scale) { Engine::Current().SetTimeScale(scale); }
float Time::FixedDeltaTime() { return static_cast<float>(Engine::FIXED_STEP); }
uint64_t Time::FrameCount() { return Engine::Current().FrameCount(); }

}  // namespace engine
