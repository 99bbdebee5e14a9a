#include "shell/web/BrowserCamera.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Redraw.h"
#include "engine/core/Services.h"
#include "engine/platform/ArKit.h"

namespace {

// clang-format off
// The page's camera: its state as a BrowserCamera::State number and its video, which lies
// under the canvas, over the page's background (the canvas is lifted above it).
EM_JS(void, ravok_camera_start, (), {
    const camera = Module.ravokCamera || (Module.ravokCamera = { state: 0 });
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
        let video = camera.video;
        if (!video) {
            video = camera.video = document.createElement('video');
            video.id = 'ravok-camera';
            video.muted = true;
            video.playsInline = true;
            video.setAttribute('aria-hidden', 'true');
            video.style.cssText = 'position:fixed;z-index:0;object-fit:cover;display:none;' +
                'pointer-events:none;';
            document.body.insertBefore(video, Module.canvas);
            Module.canvas.style.position = 'relative';
            Module.canvas.style.zIndex = '1';
        }
        video.srcObject = stream;
        camera.stream = stream;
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
    if (camera.video) {
        camera.video.srcObject = null;
        camera.video.style.display = 'none';
    }
    if (camera.state !== 3 && camera.state !== 4) camera.state = 0;
});

EM_JS(int, ravok_camera_state, (), {
    return Module.ravokCamera ? Module.ravokCamera.state : 0;
});

// The video's size once it has a picture, else 0 x 0.
EM_JS(void, ravok_camera_size, (int* width, int* height), {
    const camera = Module.ravokCamera;
    const video = camera && camera.state === 2 && camera.video;
    const ready = video && video.readyState >= 2;
    HEAP32[width >> 2] = ready ? video.videoWidth : 0;
    HEAP32[height >> 2] = ready ? video.videoHeight : 0;
});

// The video behind the screen's picture (CSS pixels), or hidden.
EM_JS(void, ravok_camera_place, (int shown, double x, double y, double width, double height), {
    const video = Module.ravokCamera && Module.ravokCamera.video;
    if (!video) return;
    video.style.left = x + 'px';
    video.style.top = y + 'px';
    video.style.width = width + 'px';
    video.style.height = height + 'px';
    video.style.display = shown ? 'block' : 'none';
});

// The video's newest picture, whole, at width x height, into the pixels (RGBA): for the rare
// drawing of the camera's picture into memory, a photo.
EM_JS(int, ravok_camera_read, (unsigned char* pixels, int width, int height), {
    const video = Module.ravokCamera && Module.ravokCamera.video;
    if (!video || !video.videoWidth) return 0;
    const canvas = document.createElement('canvas');
    canvas.width = width;
    canvas.height = height;
    const context = canvas.getContext('2d');
    context.drawImage(video, 0, 0, width, height);
    HEAPU8.set(context.getImageData(0, 0, width, height).data, pixels);
    return 1;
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
        if (!started) return false;
        ravok_camera_stop();
        started = false;
        shown = false;
        picture.reset();
        engine::Debug::Log("[Camera] stopped");
        return false;
    }
    if (!started) {
        started = true;
        ravok_camera_start();
    }
    int width = 0;
    int height = 0;
    ravok_camera_size(&width, &height);
    if (width <= 0 || height <= 0) return false;
    if (!picture || picture->Width() != width || picture->Height() != height)
        picture = VideoPicture(width, height);
    // A copy read for an earlier photo is out of date by now.
    picture->Release();
    if (lens->Picture() == picture.get()) return false;
    lens->SetPicture(picture, true);
    engine::MarkRedraw();
    return true;
}

void BrowserCamera::Place(const WindowRect& screen) {
    const engine::ArKit* kit = engine::Services::Find<engine::ArKit>();
    const engine::ArCameraDevice* lens = kit ? kit->CameraDevice() : nullptr;
    const bool show = lens && lens->PictureUnderScreen();
    if (show == shown && screen == placed) return;
    shown = show;
    placed = screen;
    ravok_camera_place(show ? 1 : 0, screen.X, screen.Y, screen.Width, screen.Height);
}

std::shared_ptr<engine::Texture> BrowserCamera::VideoPicture(int width, int height) {
    return std::make_shared<engine::Texture>(
        "DeviceCamera", width, height, [width, height]() -> std::optional<std::vector<uint8_t>> {
            std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
            if (!ravok_camera_read(pixels.data(), width, height)) return std::nullopt;
            return pixels;
        });
}

}  // namespace shell
