// A camera video (Y4M) as --camera or a fake camera gives it, read (every other frame in
// colour too) and played to the tracker: any header and any frames, of any size it takes,
// never crash it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/vision/InlineTracking.h"
#include "engine/vision/Y4mStream.h"

namespace {

// One small target of fixed noise, so the detector and tracker have something to look for.
std::shared_ptr<const engine::vision::TargetDatabase> Database() {
    static const auto database = [] {
        engine::vision::GreyImage picture(96, 128);
        std::uint32_t state = 12345;
        for (std::uint8_t& p : picture.Pixels)
            p = static_cast<std::uint8_t>((state = state * 1103515245u + 12345u) >> 24);
        return std::make_shared<const engine::vision::TargetDatabase>(
            std::vector<engine::vision::TargetPicture>{{"noise", 0.1f, 0.13f, picture}});
    }();
    return database;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    engine::vision::Y4mStream video(in);
    if (!video.Ok() || video.Width() > 320 || video.Height() > 320) return 0;
    engine::vision::CameraModel camera{video.Width(), video.Height(), 62};
    engine::vision::InlineTracking tracking(Database(), camera);
    std::vector<std::uint8_t> rgba;
    for (int n = 0; n < 4; ++n) {
        const bool colour = n % 2 == 1;
        const auto frame = colour ? video.Next(rgba) : video.Next();
        if (!frame) break;
        if (colour && rgba.size() != 4 * frame->Pixels.size()) std::abort();
        tracking.Track(*frame, n / 30.0);
    }
    return 0;
}
