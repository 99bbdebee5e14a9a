// The cave's searches of camera frames in the browser: a Web Worker running the detector's own
// small WebAssembly module (ravok-detector.js), so that no frame of the game waits for one.
// Frames go to it, and answers come back, as transferable buffers; the answers are the
// detector's raw records. Should the worker not start (a browser refusing it), the search runs
// on the main thread instead, on one frame in FALLBACK_EVERY while it is wanted. The page
// keeps counts for the benchmark: Module.ravokDetections and Module.ravokDetectMs (the worker's
// searches and their time), Module.ravokDetectionsInFrame (searches on the main thread).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/platform/TargetDetection.h"

namespace shell {

class BrowserDetection final : public engine::TargetDetection {
public:
    static constexpr int FALLBACK_EVERY = 8;

    BrowserDetection() = default;
    ~BrowserDetection() override;
    BrowserDetection(const BrowserDetection&) = delete;
    BrowserDetection& operator=(const BrowserDetection&) = delete;

    // Starts the worker and hands it the targets' reference pictures.
    void Prepare(std::shared_ptr<const engine::vision::TargetDatabase> database) override;
    bool Busy() const override;
    void Start(const engine::vision::GreyImage& frame, std::int32_t number,
               std::uint32_t wanted) override;
    std::vector<engine::vision::Detection> Take() override;

private:
    std::shared_ptr<const engine::vision::TargetDatabase> database;
    std::optional<engine::InlineDetection> fallback;
    int skipped = 0;
};

}  // namespace shell
