#include "shell/web/BrowserDetection.h"

#include <emscripten/emscripten.h>

#include <utility>

#include "engine/core/Log.h"

namespace {

// clang-format off
// The worker and what travels to and from it: answers wait in a queue until the game takes
// them, and frame buffers handed back wait to carry the next frames.
EM_JS(void, ravok_detector_start, (), {
    if (Module.ravokDetector) Module.ravokDetector.worker.terminate();
    const detector = Module.ravokDetector = { ready: false, busy: false, failed: false,
                                              targets: [], answers: [], spare: [] };
    Module.ravokDetections = Module.ravokDetections || 0;
    Module.ravokDetectMs = Module.ravokDetectMs || 0;
    Module.ravokDetectionsInFrame = Module.ravokDetectionsInFrame || 0;
    // The build's names for the worker's script and its code (the page's locateFile knows
    // them); the code's name travels as the worker's name, which its script reads at once.
    const locate = (name) => (Module.locateFile ? Module.locateFile(name, '') : name);
    try {
        detector.worker = new Worker(locate('ravok-detector.js'), { name: locate('ravok-detector.wasm') });
    } catch (e) {
        detector.failed = true;
        console.log('[Detector] no worker: ' + e);
        return;
    }
    detector.worker.onerror = (e) => {
        detector.failed = true;
        console.log('[Detector] the worker failed: ' + (e.message || e));
    };
    detector.worker.onmessage = (event) => {
        const answer = event.data;
        if (answer.ready) {
            detector.ready = true;
            console.log('[Detector] ' + answer.targets + ' targets ready in ' +
                        Math.round(answer.ms) + ' ms');
            return;
        }
        detector.busy = false;
        detector.spare.push(answer.found.pixels);
        detector.answers.push(answer.found.records);
        Module.ravokDetections++;
        Module.ravokDetectMs += answer.found.ms;
    };
});

EM_JS(void, ravok_detector_target, (const unsigned char* pixels, int width, int height,
                                     float widthMetres, float heightMetres), {
    const copy = HEAPU8.slice(pixels, pixels + width * height).buffer;
    Module.ravokDetector.targets.push({ width, height, widthMetres, heightMetres, pixels: copy });
});

EM_JS(void, ravok_detector_send_targets, (), {
    const detector = Module.ravokDetector;
    if (detector.failed) return;
    const targets = detector.targets;
    detector.targets = [];
    detector.worker.postMessage({ targets }, targets.map((t) => t.pixels));
});

// 1 while the worker searches or is not ready, 0 when it can take a frame, -1 when it failed.
EM_JS(int, ravok_detector_state, (), {
    const detector = Module.ravokDetector;
    if (!detector || detector.failed) return -1;
    return detector.ready && !detector.busy ? 0 : 1;
});

EM_JS(void, ravok_detector_search, (const unsigned char* pixels, int width, int height,
                                     int number, unsigned wanted), {
    const detector = Module.ravokDetector;
    const size = width * height;
    let buffer = detector.spare.pop();
    if (!buffer || buffer.byteLength !== size) buffer = new ArrayBuffer(size);
    new Uint8Array(buffer).set(HEAPU8.subarray(pixels, pixels + size));
    detector.busy = true;
    detector.worker.postMessage({ frame: { number, wanted, width, height, pixels: buffer } },
                                [buffer]);
});

// The bytes of the answers waiting, and the next answer copied into the records (false when
// none waits).
EM_JS(int, ravok_detector_answer_size, (), {
    const detector = Module.ravokDetector;
    return detector && detector.answers.length ? detector.answers[0].byteLength : -1;
});
EM_JS(void, ravok_detector_take_answer, (unsigned char* into), {
    HEAPU8.set(new Uint8Array(Module.ravokDetector.answers.shift()), into);
});

EM_JS(void, ravok_detector_count_in_frame, (), { Module.ravokDetectionsInFrame++; });

EM_JS(void, ravok_detector_stop, (), {
    if (Module.ravokDetector && Module.ravokDetector.worker) Module.ravokDetector.worker.terminate();
    Module.ravokDetector = null;
});
// clang-format on

}  // namespace

namespace shell {

BrowserDetection::~BrowserDetection() { ravok_detector_stop(); }

void BrowserDetection::Prepare(std::shared_ptr<const engine::vision::TargetDatabase> value) {
    database = std::move(value);
    fallback.reset();
    ravok_detector_start();
    for (const engine::vision::Target& target : database->Targets())
        ravok_detector_target(target.Picture.Pixels.data(), target.Picture.Width,
                              target.Picture.Height, target.WidthMetres, target.HeightMetres);
    ravok_detector_send_targets();
}

bool BrowserDetection::Busy() const { return ravok_detector_state() == 1; }

void BrowserDetection::Start(const engine::vision::GreyImage& frame, std::int32_t number,
                             std::uint32_t wanted) {
    if (ravok_detector_state() == 0) {
        ravok_detector_search(frame.Pixels.data(), frame.Width, frame.Height, number, wanted);
        return;
    }
    // No worker: the search takes a frame now and then rather than every one.
    if (!database || ++skipped < FALLBACK_EVERY) return;
    skipped = 0;
    if (!fallback) {
        engine::Debug::LogError(
            "[Detector] No detection worker: the cave searches its frames "
            "on the main thread");
        fallback.emplace();
        fallback->Prepare(database);
    }
    ravok_detector_count_in_frame();
    fallback->Start(frame, number, wanted);
}

std::vector<engine::vision::Detection> BrowserDetection::Take() {
    std::vector<engine::vision::Detection> found = fallback ? fallback->Take() : decltype(found){};
    for (int size = ravok_detector_answer_size(); size >= 0; size = ravok_detector_answer_size()) {
        std::vector<engine::vision::Detection> answer(static_cast<size_t>(size) /
                                                      sizeof(engine::vision::Detection));
        ravok_detector_take_answer(reinterpret_cast<unsigned char*>(answer.data()));
        found.insert(found.end(), answer.begin(), answer.end());
    }
    return found;
}

}  // namespace shell
