// The tracker alone as a WebAssembly module: what it adds to the browser's download, measured
// by its size (bench/web/CMakeLists.txt). Each entry keeps its part of the tracker linked.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/vision/TargetDetector.h"
#include "engine/vision/TargetTracker.h"

namespace {
// VisionAddTarget has to run before the other two entries: they dereference the tracker, and
// VisionDetect the database too, and both pointers start out null.
std::shared_ptr<const engine::vision::TargetDatabase> database;
std::unique_ptr<engine::vision::TargetTracker> tracker;
std::vector<engine::vision::Detection> found;
}  // namespace

extern "C" {

void VisionAddTarget(std::uint8_t* pixels, int width, int height, float widthMetres,
                     float heightMetres) {
    // Kept between calls because each call builds the database from the whole list: the second
    // call builds one of two targets.
    static std::vector<engine::vision::TargetPicture> pictures;
    engine::vision::GreyImage picture(width, height);
    // One byte a pixel with no row padding, so 640 x 480 reads 307200 bytes.
    picture.Pixels.assign(pixels, pixels + static_cast<std::size_t>(width) * height);
    pictures.push_back({"target", widthMetres, heightMetres, std::move(picture)});
    database = std::make_shared<const engine::vision::TargetDatabase>(pictures);
    // The new tracker goes with the new database; what the old one held is dropped.
    tracker =
        std::make_unique<engine::vision::TargetTracker>(database, engine::vision::CameraModel{});
}

int VisionDetect(std::uint8_t* pixels, int width, int height, int frame) {
    engine::vision::GreyImage image(width, height);
    image.Pixels.assign(pixels, pixels + static_cast<std::size_t>(width) * height);
    // The search covers what the tracker wants at this moment, and handing it the result lets a
    // later VisionTrack follow it.
    found =
        engine::vision::TargetDetector(*database).Detect(image, frame, tracker->WantedTargets());
    tracker->AddDetections(found);
    return static_cast<int>(found.size());
}

int VisionTrack(std::uint8_t* pixels, int width, int height, int frame, double seconds) {
    engine::vision::GreyImage image(width, height);
    image.Pixels.assign(pixels, pixels + static_cast<std::size_t>(width) * height);
    // Returns entry 0's status alone, however many targets were added.
    return static_cast<int>(tracker->Track(image, frame, seconds, {1, 0, 0, 0})[0].Status);
}
}
