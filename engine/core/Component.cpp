/*
 * Gives behaviours their enabled switch, their frame tasks and their callbacks by name. Enabling
 * and delayed calls are handed to the engine, and tasks are run by the scheduler, while the
 * behaviour owns the task objects and the callback table. A delayed call comes back through
 * CallNamed when it is due.
 */
#include "engine/core/Component.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

Transform& Component::GetTransform() const { return owner->GetTransform(); }

const std::string& Component::Name() const { return owner->Name; }

bool Component::IsDestroyed() const { return destroyed || owner->IsDestroyed(); }

Behaviour::~Behaviour() {
    // The status is shared with the handles StartTask gave out, so it is marked while the task can
    // still be reached, before the list is cleared.
    for (Task& task : tasks)
        if (task.handle && task.handle.promise().Status)
            task.handle.promise().Status->Cancelled = true;
    tasks.clear();
}

void Behaviour::SetEnabled(bool value) {
    if (enabled == value) return;
    // The flag is set before the engine is told, because Activate reads it to decide whether
    // OnEnable runs.
    enabled = value;
    Engine* engine = Engine::TryCurrent();
    if (!engine || !Owner().ActiveInHierarchy()) return;
    if (value)
        engine->Activate(*this);
    else
        engine->Deactivate(*this, false);
}

bool Behaviour::IsActiveAndEnabled() const { return enabled && Owner().ActiveInHierarchy(); }

TaskHandle Behaviour::StartTask(Task task) {
    if (!task.handle) return {};
    if (!Owner().ActiveInHierarchy()) {
        Debug::LogError("A frame task could not be started because the game object '" + Name() +
                        "' is inactive.");
        return {};
    }
    std::erase_if(tasks, [](const Task& t) { return t.Done(); });
    auto status = std::make_shared<detail::TaskStatus>();
    auto& promise = task.handle.promise();
    promise.Status = status;
    promise.IsRoot = true;
    auto handle = task.handle;
    // The task is stored before it first runs, so StopAllTasks called from inside it finds it. The
    // handle was copied beforehand because the move empties the local task.
    tasks.push_back(std::move(task));
    TaskScheduler::Current().Resume(handle);
    return TaskHandle(status);
}

void Behaviour::StopAllTasks() {
    auto& scheduler = TaskScheduler::Current();
    // Unfinished tasks go to the scheduler and are not freed here, as one of them may be the
    // caller.
    for (Task& task : tasks)
        if (!task.Done()) scheduler.Stop(std::move(task));
    tasks.clear();
}

size_t Behaviour::RunningTaskCount() const {
    return static_cast<size_t>(
        std::count_if(tasks.begin(), tasks.end(), [](const Task& t) { return !t.Done(); }));
}

void Behaviour::RegisterNamed(std::string name, std::function<void()> callback) {
    for (auto& entry : named)
        if (entry.first == name) {
            entry.second = std::move(callback);
            return;
        }
    named.emplace_back(std::move(name), std::move(callback));
}

bool Behaviour::CallNamed(std::string_view name) {
    for (auto& entry : named)
        if (entry.first == name) {
            // The callback runs from a copy, since it may register names itself and so replace or
            // move the stored entry.
            auto callback = entry.second;
            callback();
            return true;
        }
    return false;
}

void Behaviour::Invoke(std::string_view name, float seconds) {
    Engine::Current().ScheduleInvoke(*this, name, seconds);
}

void Behaviour::CancelInvoke(std::string_view name) {
    Engine::Current().CancelInvokes(*this, name, false);
}

void Behaviour::CancelInvoke() { Engine::Current().CancelInvokes(*this, {}, true); }

bool Behaviour::IsInvoking(std::string_view name) const {
    return Engine::Current().HasInvoke(*this, name);
}

}  // namespace engine
