#include "shell/web/BrowserCamera.h"

#include <emscripten/emscripten.h>

#include <algorithm>

#include "engine/core/DeviceInfo.h"
#include "engine/core/Log.h"
#include "engine/core/Redraw.h"
#include "engine/core/Services.h"
#include "engine/platform/ArKit.h"

namespace {

// clang-format off
// The page's camera: its state as a BrowserCamera::State number, the video and a canvas the
// pictures are cropped in.
EM_JS(void, ravok_camera_start, (), {
    const camera = Module.ravokCamera || (Module.ravokCamera = { state: 0, shown: -1 });
    if (camera.state === 1 || camera.state === 2) return;
    camera.state = 1;
    if (!navigator.mediaDevices || !navigator.mediaDevices.getUserMedia) {
        camera.state = 4;
        console.log('[Camera] this browser has no camera access');
        return;
    }
    navigator.mediaDevices.getUserMedia({
        video: { facingMode: { ideal: 'environment' }, width: { ideal: 1280 }, height: { ideal: 720 } },
        audio: false,
    }).then((stream) => {
        if (camera.state !== 1) { stream.getTracks().forEach((t) => t.stop()); return; }
        const video = camera.video || (camera.video = document.createElement('video'));
        video.muted = true;
        video.playsInline = true;
        video.srcObject = stream;
        camera.stream = stream;
        camera.shown = -1;
        video.play().catch(() => {});
        camera.state = 2;
    }).catch((e) => {
        if (camera.state !== 1) return;
        camera.state = e && e.name === 'NotAllowedError' ? 3 : 4;
        console.log('[Camera] ' + (e && e.name) + ': ' + (e && e.message));
    });
});

EM_JS(void, ravok_camera_stop, (), {
    const camera = Module.ravokCamera;
    if (!camera) return;
    if (camera.stream) camera.stream.getTracks().forEach((t) => t.stop());
    camera.stream = null;
    if (camera.video) camera.video.srcObject = null;
    if (camera.state !== 3 && camera.state !== 4) camera.state = 0;
});

EM_JS(int, ravok_camera_state, (), {
    return Module.ravokCamera ? Module.ravokCamera.state : 0;
});

// Whether the video has a picture not handed over yet.
EM_JS(int, ravok_camera_fresh, (), {
    const camera = Module.ravokCamera;
    const video = camera && camera.video;
    return camera && camera.state === 2 && video && video.readyState >= 2 && video.videoWidth &&
           video.currentTime !== camera.shown ? 1 : 0;
});

// Copies the video's newest picture, cropped to the picture's shape (as a phone's camera view
// fills the screen), into the pixels.
EM_JS(void, ravok_camera_copy, (unsigned char* pixels, int width, int height), {
    const camera = Module.ravokCamera;
    const video = camera.video;
    camera.shown = video.currentTime;
    let canvas = camera.canvas;
    if (!canvas || canvas.width !== width || canvas.height !== height) {
        canvas = camera.canvas = document.createElement('canvas');
        canvas.width = width;
        canvas.height = height;
        camera.context = canvas.getContext('2d', { willReadFrequently: true });
    }
    const scale = Math.max(width / video.videoWidth, height / video.videoHeight);
    const w = width / scale, h = height / scale;
    camera.context.drawImage(video, (video.videoWidth - w) / 2, (video.videoHeight - h) / 2, w, h,
                             0, 0, width, height);
    HEAPU8.set(camera.context.getImageData(0, 0, width, height).data, pixels);
});
// clang-format on

}  // namespace

namespace shell {

BrowserCamera::BrowserCamera() = default;

BrowserCamera::~BrowserCamera() {
    if (started) ravok_camera_stop();
}

BrowserCamera::State BrowserCamera::CurrentState() const {
    return static_cast<State>(std::clamp(ravok_camera_state(), 0, 4));
}

const char* BrowserCamera::StateName() const {
    switch (CurrentState()) {
        case State::OFF:
            return "off";
        case State::ASKING:
            return "asking";
        case State::LIVE:
            return "live";
        case State::REFUSED:
            return "refused";
        case State::MISSING:
            return "missing";
    }
    return "off";
}

bool BrowserCamera::BeforeStep() {
    engine::ArKit* kit = engine::Services::Find<engine::ArKit>();
    engine::ArCameraDevice* lens = kit ? kit->CameraDevice() : nullptr;
    if (!lens) {
        if (started) {
            ravok_camera_stop();
            started = false;
            engine::Debug::Log("[Camera] stopped");
        }
        return false;
    }
    if (!started) {
        started = true;
        ravok_camera_start();
    }
    if (!ravok_camera_fresh()) return false;

    // The picture has the screen's shape.
    const engine::DeviceInfo& device = engine::Device();
    const float scale = static_cast<float>(PICTURE_LONG_SIDE) /
                        static_cast<float>(std::max({1, device.ScreenWidth, device.ScreenHeight}));
    const int width = std::max(1, static_cast<int>(static_cast<float>(device.ScreenWidth) * scale));
    const int height =
        std::max(1, static_cast<int>(static_cast<float>(device.ScreenHeight) * scale));
    if (!picture || picture->Width() != width || picture->Height() != height)
        picture = std::make_shared<engine::Texture>("DeviceCamera", width, height);
    ravok_camera_copy(picture->Pixels().data(), width, height);
    lens->SetPicture(picture);
    engine::MarkRedraw();
    return true;
}

}  // namespace shell
