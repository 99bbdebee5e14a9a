#include "engine/platform/CameraFeed.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/platform/ArKit.h"
#include "engine/platform/CameraFrameFile.h"

namespace engine {

namespace {

// A frame counts as due this close to its time, so that steps of a frame's length show each
// frame once whatever the rounding of their sum.
constexpr double DUE = 1e-6;

// A recording played at its rate, from its beginning again once it ends.
class Recorded final : public CameraFeed::Source {
public:
    explicit Recorded(std::filesystem::path file) : file(std::move(file)) {}

    bool Open(std::string& error) override {
        frames = std::make_unique<CameraFrameFile>(file);
        if (!frames->Ok()) {
            error = frames->Error();
            frames.reset();
            return false;
        }
        secondsPerFrame = 1.0 / std::max(1.0, frames->Rate());
        untilNext = 0;
        played = 0;
        still.reset();
        return true;
    }

    std::optional<vision::GreyImage> Next(double dt, std::string& error) override {
        if (!frames) return std::nullopt;
        // The frame shown through a step is the one due as it begins; a slow step passes frames
        // by, and the newest one due is shown.
        std::optional<vision::GreyImage> due;
        while (untilNext <= DUE) {
            untilNext += secondsPerFrame;
            due = Read(error);
            if (!due) return std::nullopt;
        }
        untilNext -= dt;
        return due;
    }

    void Close() override { frames.reset(); }

private:
    std::optional<vision::GreyImage> Read(std::string& error) {
        // One picture stays on: it is read once.
        if (still) return still;
        std::optional<vision::GreyImage> frame = frames->Next();
        if (!frame && frames->Ok() && played > 0) {
            const bool one = played == 1;
            frames = std::make_unique<CameraFrameFile>(file);
            played = 0;
            frame = frames->Next();
            if (frame && one) still = frame;
        }
        if (!frame) {
            error = frames->Ok() ? file.string() + " holds no frame" : frames->Error();
            frames.reset();
            return std::nullopt;
        }
        ++played;
        return frame;
    }

    std::filesystem::path file;
    std::unique_ptr<CameraFrameFile> frames;
    std::optional<vision::GreyImage> still;
    double secondsPerFrame = 1.0 / 30;
    double untilNext = 0;
    int played = 0;
};

// The grey frame as an opaque picture of its size, written into the picture when it has it.
void Paint(const vision::GreyImage& frame, std::shared_ptr<Texture>& picture) {
    if (!picture || picture->Width() != frame.Width || picture->Height() != frame.Height)
        picture = std::make_shared<Texture>("DeviceCamera", frame.Width, frame.Height);
    std::vector<uint8_t>& rgba = picture->Pixels();
    for (size_t i = 0; i < frame.Pixels.size(); ++i) {
        rgba[i * 4] = rgba[i * 4 + 1] = rgba[i * 4 + 2] = frame.Pixels[i];
        rgba[i * 4 + 3] = 255;
    }
}

}  // namespace

CameraFeed::CameraFeed(std::unique_ptr<Source> source) : source(std::move(source)) {}

std::unique_ptr<CameraFeed::Source> CameraFeed::Recording(std::filesystem::path file) {
    return std::make_unique<Recorded>(std::move(file));
}

std::string CameraFeed::CheckRecording(const std::filesystem::path& file) {
    CameraFrameFile frames(file);
    if (!frames.Ok()) return frames.Error();
    if (!frames.Next()) return frames.Ok() ? file.string() + " holds no frame" : frames.Error();
    return "";
}

bool CameraFeed::Start() {
    std::string error;
    failed = !source->Open(error);
    if (failed) Debug::LogError("[Camera] " + error);
    return !failed;
}

bool CameraFeed::BeforeStep(double dt) {
    ArKit* kit = Services::Find<ArKit>();
    ArCameraDevice* lens = kit ? kit->CameraDevice() : nullptr;
    if (!lens) {
        if (running) source->Close();
        running = false;
        return false;
    }
    if (!running) {
        running = true;
        Start();
    } else if (failed && lens->TakeRetryRequest()) {
        Start();
    }
    lens->SetCameraAccess(failed ? ArCameraDevice::Access::MISSING : ArCameraDevice::Access::LIVE);
    if (failed) return false;
    std::string error;
    std::optional<vision::GreyImage> frame = source->Next(dt, error);
    if (!frame) {
        if (!error.empty()) {
            failed = true;
            Debug::LogError("[Camera] " + error);
        }
        return false;
    }
    Paint(*frame, picture);
    if (lens->Picture() != picture.get()) lens->SetPicture(picture);
    if (kit->WantsFrames()) lens->SetFrame(std::move(*frame));
    return true;
}

}  // namespace engine
