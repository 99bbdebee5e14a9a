/*
 * Runs the browser's camera for the game's AR lens. The JavaScript functions share one object,
 * Module.ravokCamera, which holds the state, the stream, the video element and the grey picture
 * waiting for the tracker. BeforeStep drives them: it starts or stops the camera as a lens comes
 * or goes, reports access, passes on a waiting grey picture and gives the lens a texture that
 * reads its pixels from the video. Place lays the video element under the canvas. Starting is
 * asynchronous, so the answer to the permission question is found by polling the state in later
 * steps.
 */
#include "shell/web/BrowserCamera.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Redraw.h"
#include "engine/core/Services.h"
#include "engine/platform/ArKit.h"
#include "engine/platform/ImageTargetTracking.h"

namespace {

// clang-format off
// The page's camera: its state as a BrowserCamera::State number and its video, which lies
// under the canvas, over the page's background (the canvas is lifted above it).
EM_JS(void, ravok_camera_start, (), {
    const camera = Module.ravokCamera || (Module.ravokCamera = { state: 0 });
    if (camera.state === 1 || camera.state === 2) return;
    camera.state = 1;
    if (!navigator.mediaDevices || !navigator.mediaDevices.getUserMedia) {
        // This state does not block another start: only 1 and 2 return early above, so a retry
        // goes through the whole check again. Browsers also withhold mediaDevices from pages that
        // are not in a secure context.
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
            // The element is made once and kept over stops, so a later start only gives it a new
            // stream.
            video = camera.video = document.createElement('video');
            video.id = 'ravok-camera';
            // Muted, inline video is what mobile browsers let play without a tap and without going
            // full screen.
            video.muted = true;
            video.playsInline = true;
            video.setAttribute('aria-hidden', 'true');
            video.style.cssText = 'position:fixed;z-index:0;object-fit:cover;display:none;' +
                'pointer-events:none;';
            document.body.insertBefore(video, Module.canvas);
            // A z-index has no effect on an ordinary unpositioned element, so the canvas is made
            // relative before it is lifted above the video's 0.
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

// Stopping while the permission question is still open sets the state to 0; when the stream
// arrives, the start's handler sees that it is no longer 1 and stops the tracks itself. States 3
// and 4 are kept, so the reason for a failed start can still be read.
EM_JS(void, ravok_camera_stop, (), {
    const camera = Module.ravokCamera;
    if (!camera) return;
    if (camera.stream) camera.stream.getTracks().forEach((t) => t.stop());
    camera.stream = null;
    if (camera.video) {
        // Stopping the tracks alone would leave the element holding the dead stream.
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

// While on, each new picture of the video is copied for the tracker: its luma (the Y plane of a
// VideoFrame, which the camera gives as YUV; from a small canvas where VideoFrame is missing),
// kept in camera.luma until the game takes it. The copy runs off the main thread's frames.
EM_JS(void, ravok_camera_track, (int on), {
    const camera = Module.ravokCamera;
    if (!camera) return;
    camera.tracking = on !== 0;
    const video = camera.video;
    if (!camera.tracking || camera.grabbing || !video || !video.requestVideoFrameCallback) return;
    camera.grabbing = true;
    const planar = ['I420', 'I420A', 'I422', 'I444', 'NV12'];
    const fromCanvas = () => {
        const scale = 640 / Math.max(video.videoWidth, video.videoHeight, 1);
        const width = Math.max(1, Math.round(video.videoWidth * scale));
        const height = Math.max(1, Math.round(video.videoHeight * scale));
        if (!camera.canvas || camera.canvas.width !== width || camera.canvas.height !== height) {
            // Made anew when the scaled size changes. The longer side becomes 640: 1280 x 720 is
            // scaled by 0.5 to 640 x 360, and a turned phone's 720 x 1280 gives 360 x 640.
            camera.canvas = document.createElement('canvas');
            camera.canvas.width = width;
            camera.canvas.height = height;
            // The hint suits a canvas that is read back for each picture. The grey weights used
            // below add up to 256, so after the shift by 8 a white pixel of 255 stays 255.
            camera.context = camera.canvas.getContext('2d', { willReadFrequently: true });
        }
        camera.context.drawImage(video, 0, 0, width, height);
        const rgba = camera.context.getImageData(0, 0, width, height).data;
        const grey = new Uint8Array(width * height);
        for (let i = 0, j = 0; j < grey.length; i += 4, j++)
            grey[j] = (rgba[i] * 77 + rgba[i + 1] * 150 + rgba[i + 2] * 29) >> 8;
        return { width, height, stride: width, offset: 0, bytes: grey };
    };
    const grab = async () => {
        if (!camera.tracking || camera.state !== 2 || camera.video !== video) {
            // Clearing the flag lets a later ravok_camera_track start a new loop. While it is set,
            // that function starts no second one on top of this.
            camera.grabbing = false;
            return;
        }
        try {
            let luma = null;
            if (typeof VideoFrame !== 'undefined' && !camera.noFrames) {
                // A VideoFrame holds a browser resource from a small pool, so it is closed in the
                // finally block even if the copy throws; otherwise the camera could stall.
                const frame = new VideoFrame(video);
                try {
                    if (planar.includes(frame.format)) {
                        const size = frame.allocationSize();
                        if (!camera.planes || camera.planes.byteLength !== size)
                            camera.planes = new Uint8Array(size);
                        // The first layout entry is the Y plane in each of the listed formats. Its
                        // stride can be larger than the width, so it travels with the bytes. The
                        // next picture is requested only after this wait, so copies do not
                        // overlap.
                        const layout = await frame.copyTo(camera.planes);
                        luma = { width: frame.visibleRect.width, height: frame.visibleRect.height,
                                 stride: layout[0].stride, offset: layout[0].offset,
                                 bytes: camera.planes };
                    } else {
                        // An unlisted format, such as RGBA, turns VideoFrame off for the later
                        // pictures too. The luma is still null here, so this picture already comes
                        // from the canvas.
                        camera.noFrames = true;
                    }
                } finally {
                    frame.close();
                }
            }
            // A picture the game has not taken yet is replaced, so the tracker gets the newest one
            // and no queue builds up.
            camera.luma = luma || fromCanvas();
        } catch (e) {
            console.log('[Camera] a frame for the tracker: ' + e);
            // One failure does not end the loop: this picture is skipped and the next one goes
            // through the canvas.
            camera.noFrames = true;
        }
        video.requestVideoFrameCallback(grab);
    };
    video.requestVideoFrameCallback(grab);
});

// The size of the luma waiting for the tracker, or 0 x 0.
EM_JS(void, ravok_camera_luma_size, (int* width, int* height), {
    const luma = Module.ravokCamera && Module.ravokCamera.luma;
    HEAP32[width >> 2] = luma ? luma.width : 0;
    HEAP32[height >> 2] = luma ? luma.height : 0;
});

// The luma waiting, row by row into the grey pixels; it is taken.
EM_JS(void, ravok_camera_take_luma, (unsigned char* into), {
    const camera = Module.ravokCamera;
    const luma = camera.luma;
    camera.luma = null;
    if (luma.stride === luma.width) {
        // Without padding the rows are contiguous and go over in one copy. The target pointer is a
        // byte address, so it indexes HEAPU8 directly, while the int pointers elsewhere are
        // shifted by 2 for HEAP32.
        HEAPU8.set(luma.bytes.subarray(luma.offset, luma.offset + luma.width * luma.height), into);
        return;
    }
    for (let y = 0; y < luma.height; y++) {
        // Padding is dropped row by row: with a width of 638 and a stride of 640, row 2 is read
        // 1280 bytes after the offset and written 1276 bytes into the target.
        const from = luma.offset + y * luma.stride;
        HEAPU8.set(luma.bytes.subarray(from, from + luma.width), into + y * luma.width);
    }
});

// The cave's reference pictures (targets.js with targets.data, a package of the site), fetched
// once a cave first wants them; another try after a failure, ten seconds on.
EM_JS(void, ravok_targets_load, (), {
    if (Module.ravokTargetsLoading) return;
    Module.ravokTargetsLoading = true;
    const script = document.createElement('script');
    script.src = Module.locateFile ? Module.locateFile('targets.js', '') : 'targets.js';
    script.onerror = () => {
        console.log("[Camera] the cave's pictures did not load");
        script.remove();
        setTimeout(() => { Module.ravokTargetsLoading = false; }, 10000);
    };
    document.body.appendChild(script);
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
    // An object that never started the camera leaves the page's camera alone.
    if (started) ravok_camera_stop();
}

BrowserCamera::State BrowserCamera::CurrentState() const {
    // The clamp keeps a number from the page within the range of the states before the cast.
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

// Returns true only when the lens is given a texture it did not have. New video images behind the
// same texture return false.
bool BrowserCamera::BeforeStep() {
    engine::ArKit* kit = engine::Services::Find<engine::ArKit>();
    engine::ArCameraDevice* lens = kit ? kit->CameraDevice() : nullptr;
    if (!lens) {
        if (!started) return false;
        ravok_camera_stop();
        started = false;
        // The stop has hidden the video element. If this stayed true, Place would find nothing
        // changed for the next lens at the same rectangle and leave the video hidden.
        shown = false;
        picture.reset();
        engine::Debug::Log("[Camera] stopped");
        return false;
    }
    // The first start does not ask for a retry request, because the condition stops at its first
    // half. For a retry, the page ignores the call if it is already asking or live.
    if (!started || lens->TakeRetryRequest()) {
        started = true;
        ravok_camera_start();
    }
    // Repeated each step, since the user's answer arrives in the page at some time between steps.
    lens->SetCameraAccess(AccessOf(CurrentState()));
    // Cheap to repeat: the page keeps a flag while the pictures load and after they have, and
    // clears it only some time after a failure.
    if (kit->Tracking().Wanted()) ravok_targets_load();
    // Also repeated each step, because the calls made before the video element exists do nothing;
    // the first one after that starts the copying.
    ravok_camera_track(kit->WantsFrames() ? 1 : 0);
    int width = 0;
    int height = 0;
    if (kit->WantsFrames()) {
        // A non-zero size also tells that a picture is waiting, which the taking call relies on
        // without checking. Page callbacks cannot run between the two calls, so the size still
        // fits.
        ravok_camera_luma_size(&width, &height);
        if (width > 0 && height > 0) {
            engine::vision::GreyImage frame(width, height);
            ravok_camera_take_luma(frame.Pixels.data());
            lens->SetFrame(std::move(frame));
        }
    }
    // Both values are written afresh, as the tracker's picture may be smaller than the video, for
    // example 640 x 360 against 1280 x 720. Zero means that the video has no picture yet, and the
    // lens keeps what it has.
    ravok_camera_size(&width, &height);
    if (width <= 0 || height <= 0) return false;
    // The texture is built for one size, so a video that changes size, as when the phone is
    // turned, needs a new one.
    if (!picture || picture->Width() != width || picture->Height() != height)
        picture = VideoPicture(width, height);
    // A copy read for an earlier photo is out of date by now.
    picture->Release();
    // The pointers differ after a new texture was made or when the lens is a new one; only then is
    // a redraw asked for.
    if (lens->Picture() == picture.get()) return false;
    lens->SetPicture(picture, true);
    engine::MarkRedraw();
    return true;
}

void BrowserCamera::Place(const WindowRect& screen) {
    const engine::ArKit* kit = engine::Services::Find<engine::ArKit>();
    const engine::ArCameraDevice* lens = kit ? kit->CameraDevice() : nullptr;
    const bool show = lens && lens->PictureUnderScreen();
    // Page styles are touched only when the visibility or the rectangle changes, so this can be
    // called often. Both remembered values must be updated together with the page.
    if (show == shown && screen == placed) return;
    shown = show;
    placed = screen;
    ravok_camera_place(show ? 1 : 0, screen.X, screen.Y, screen.Width, screen.Height);
}

engine::ArCameraDevice::Access BrowserCamera::AccessOf(State state) {
    using Access = engine::ArCameraDevice::Access;
    switch (state) {
        // With a lens present, a camera that is off counts as one whose answer is still to come.
        case State::OFF:
        case State::ASKING:
            return Access::ASKING;
        case State::LIVE:
            return Access::LIVE;
        case State::REFUSED:
            return Access::REFUSED;
        case State::MISSING:
            return Access::MISSING;
    }
    return Access::ASKING;
}

std::shared_ptr<engine::Texture> BrowserCamera::VideoPicture(int width, int height) {
    // Width and height are captured by value because the texture may call the reader long after
    // this function has returned.
    return std::make_shared<engine::Texture>(
        "DeviceCamera", width, height, [width, height]() -> std::optional<std::vector<uint8_t>> {
            // The cast makes the product a size_t from the first factor on; 1280 x 720 in RGBA
            // takes 3,686,400 bytes.
            std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
            // The read gives 0 when there is no video element or it has no size yet, and the
            // texture then gets no pixels instead of a blank picture.
            if (!ravok_camera_read(pixels.data(), width, height)) return std::nullopt;
            return pixels;
        });
}

}  // namespace shell
