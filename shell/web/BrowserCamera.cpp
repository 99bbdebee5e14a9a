#include "shell/web/BrowserCamera.h"

#include <SDL.h>
#include <emscripten/emscripten.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "engine/core/DeviceInfo.h"
#include "engine/core/Log.h"
#include "engine/core/Redraw.h"
#include "engine/core/Services.h"
#include "engine/platform/ArKit.h"

namespace {

// clang-format off
// The page's camera: its state as a BrowserCamera::State number and the video.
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

// The video's size now, and its newest picture counted as handed over.
EM_JS(void, ravok_camera_take, (int* width, int* height), {
    const video = Module.ravokCamera.video;
    Module.ravokCamera.shown = video.currentTime;
    HEAP32[width >> 2] = video.videoWidth;
    HEAP32[height >> 2] = video.videoHeight;
});

// The video's newest picture into the WebGL texture bound now, on the graphics card: no pixel
// of it passes through the game's memory. 0 when the browser refuses.
EM_JS(int, ravok_camera_to_texture, (), {
    const video = Module.ravokCamera && Module.ravokCamera.video;
    if (!video) return 0;
    try {
        GLctx.texImage2D(GLctx.TEXTURE_2D, 0, GLctx.RGBA, GLctx.RGBA, GLctx.UNSIGNED_BYTE, video);
        return 1;
    } catch (e) {
        console.log('[Camera] the video cannot become a texture: ' + e);
        return 0;
    }
});

// The video's newest picture, whole, at width x height, into the pixels (RGBA): for the rare
// reader of the picture's pixels, a photo drawn in memory.
EM_JS(int, ravok_camera_read, (unsigned char* pixels, int width, int height), {
    const camera = Module.ravokCamera;
    const video = camera && camera.video;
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
        if (started) {
            ravok_camera_stop();
            started = false;
            picture.reset();
            engine::Debug::Log("[Camera] stopped");
        }
        return false;
    }
    if (!started) {
        started = true;
        ravok_camera_start();
    }
    if (!ravok_camera_fresh()) return false;

    int width = 0;
    int height = 0;
    ravok_camera_take(&width, &height);
    if (!picture || picture->Width() != width || picture->Height() != height) {
        picture = VideoPicture(width, height);
        engine::MarkRedraw();
    } else {
        picture->SourceChanged();
    }
    if (lens->Picture() != picture.get()) lens->SetPicture(picture);
    return true;
}

std::shared_ptr<engine::Texture> BrowserCamera::VideoPicture(int width, int height) {
    auto texture = std::make_shared<engine::Texture>(
        "DeviceCamera", width, height, [width, height]() -> std::optional<std::vector<uint8_t>> {
            std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
            if (!ravok_camera_read(pixels.data(), width, height)) return std::nullopt;
            return pixels;
        });
    texture->SetTexelWriter([](SDL_Texture* into) {
        if (SDL_GL_BindTexture(into, nullptr, nullptr) != 0) return false;
        const bool written = ravok_camera_to_texture() != 0;
        SDL_GL_UnbindTexture(into);
        return written;
    });
    return texture;
}

}  // namespace shell
