/*
 * Runs target searches either at once on the caller's thread or on a worker thread, behind the
 * same calls. Prepare must come first: until then Start drops the frame. Results gather in found
 * until Take empties it. The threaded form has a single job slot, and its mutex guards job, found
 * and stopping.
 */
#include "engine/platform/TargetDetection.h"

#include <utility>

namespace engine {

void InlineDetection::Prepare(std::shared_ptr<const vision::TargetDatabase> value) {
    database = std::move(value);
    detector.emplace(*database);
}

void InlineDetection::Start(const vision::GreyImage& frame, std::int32_t number,
                            std::uint32_t wanted) {
    if (!detector) return;
    std::vector<vision::Detection> now = detector->Detect(frame, number, wanted);
    found.insert(found.end(), now.begin(), now.end());
}

std::vector<vision::Detection> InlineDetection::Take() { return std::exchange(found, {}); }

ThreadedDetection::~ThreadedDetection() { Stop(); }

void ThreadedDetection::Stop() {
    {
        // Set under the lock so the worker cannot miss it between testing its condition and going
        // to sleep.
        std::lock_guard lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    if (thread.joinable()) thread.join();
    std::lock_guard lock(mutex);
    // Cleared after the join so that Prepare can start a new thread, with no old job or result
    // left for it.
    stopping = false;
    job.reset();
    found.clear();
}

void ThreadedDetection::Prepare(std::shared_ptr<const vision::TargetDatabase> value) {
    // A new game's kit brings its own database: the search of the last one ends first.
    Stop();
    database = std::move(value);
    thread = std::thread([this] { Run(); });
}

bool ThreadedDetection::Busy() const {
    std::lock_guard lock(mutex);
    return job.has_value();
}

void ThreadedDetection::Start(const vision::GreyImage& frame, std::int32_t number,
                              std::uint32_t wanted) {
    {
        std::lock_guard lock(mutex);
        // A frame offered while the slot is taken is dropped, not queued.
        if (job || !thread.joinable()) return;
        job = Job{frame, number, wanted};
    }
    wake.notify_all();
}

std::vector<vision::Detection> ThreadedDetection::Take() {
    std::lock_guard lock(mutex);
    return std::exchange(found, {});
}

void ThreadedDetection::Run() {
    const vision::TargetDetector detector(*database);
    std::unique_lock lock(mutex);
    for (;;) {
        wake.wait(lock, [this] { return stopping || job; });
        // Stopping wins over a job not yet begun, which is then never searched.
        if (stopping) return;
        // The job stays in place while it is searched: Busy() holds until it is answered.
        const vision::GreyImage& frame = job->Frame;
        const std::int32_t number = job->Number;
        const std::uint32_t wanted = job->Wanted;
        // Unlocked during the search so Busy, Start and Take do not wait for it. The frame
        // reference stays valid: Start refuses while job is set, and Stop resets it only after the
        // join.
        lock.unlock();
        std::vector<vision::Detection> now = detector.Detect(frame, number, wanted);
        lock.lock();
        found.insert(found.end(), now.begin(), now.end());
        // Emptied under the same lock that added the results, so once Busy turns false they are
        // ready for Take.
        job.reset();
    }
}

}  // namespace engine
