// ravok-detector: the image-target detector alone, a small WebAssembly module of its own that
// runs in the page's detection worker (detector-worker.js), so that the slow search of a whole
// camera frame never takes a frame of the game. It knows nothing of the engine: it is given
// the targets' reference pictures once, then frames, and answers with raw Detection records,
// which the game's module reads as they are (both are built from the same sources).
#include <emscripten/emscripten.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/vision/TargetDatabase.h"
#include "engine/vision/TargetDetector.h"

namespace {

using namespace engine::vision;

std::vector<TargetPicture> pictures;
std::unique_ptr<TargetDatabase> database;
std::optional<TargetDetector> detector;
GreyImage frame;
std::vector<Detection> found;

}  // namespace

extern "C" {

// Room for the next target's reference picture (width x height grey bytes), which the worker
// fills; printed size in metres.
EMSCRIPTEN_KEEPALIVE std::uint8_t* ravok_detector_picture(int width, int height, float widthMetres,
                                                          float heightMetres) {
    if (width <= 0 || height <= 0) return nullptr;
    pictures.push_back({"", widthMetres, heightMetres, GreyImage(width, height)});
    return pictures.back().Picture.Pixels.data();
}

// Builds the database of the pictures given so far; their count.
EMSCRIPTEN_KEEPALIVE int ravok_detector_build() {
    database = std::make_unique<TargetDatabase>(std::move(pictures));
    pictures.clear();
    detector.emplace(*database);
    return database->Size();
}

// Room for a frame of width x height grey bytes, which the worker fills.
EMSCRIPTEN_KEEPALIVE std::uint8_t* ravok_detector_frame(int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    if (frame.Width != width || frame.Height != height) frame = GreyImage(width, height);
    return frame.Pixels.data();
}

// Searches the frame for the targets of wanted; how many were found (ravok_detector_found).
EMSCRIPTEN_KEEPALIVE int ravok_detector_detect(int number, std::uint32_t wanted) {
    found = detector ? detector->Detect(frame, number, wanted) : std::vector<Detection>{};
    return static_cast<int>(found.size());
}

EMSCRIPTEN_KEEPALIVE const Detection* ravok_detector_found() { return found.data(); }

EMSCRIPTEN_KEEPALIVE int ravok_detector_record_size() { return sizeof(Detection); }
}
