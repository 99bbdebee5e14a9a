#include "shell/web/BrowserDevice.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/platform/ArKit.h"

namespace {

// clang-format off
// A text answer of the page, handed over as a malloc'ed string the caller frees.
EM_JS(char*, ravok_device_text, (int which), {
    let text = '';
    const ua = navigator.userAgent || '';
    if (which === 0) {
        // Made once per browser and kept: the allow-list of the cave names it.
        const key = 'ravok-device-id';
        text = localStorage.getItem(key) || '';
        if (!text) {
            const bytes = crypto.getRandomValues(new Uint8Array(8));
            // Eight random bytes become 16 hex digits after the prefix; the padding keeps a byte
            // such as 10 at two digits, 0A, so the length stays the same.
            text = 'WEB-' + Array.from(bytes, (b) => b.toString(16).padStart(2, '0')).join('').toUpperCase();
            localStorage.setItem(key, text);
        }
    } else if (which === 1) {
        // No WebGL, or an exception, leaves the name empty; without the debug extension the plain
        // RENDERER text is taken.
        try {
            const gl = document.createElement('canvas').getContext('webgl');
            const info = gl && gl.getExtension('WEBGL_debug_renderer_info');
            text = info ? gl.getParameter(info.UNMASKED_RENDERER_WEBGL)
                        : (gl ? gl.getParameter(gl.RENDERER) : '');
        } catch (e) { text = ''; }
    } else if (which === 2) {
        text = ua;
    } else if (which === 3) {
        text = (navigator.languages && navigator.languages[0]) || navigator.language || 'pt-BR';
    }
    const size = lengthBytesUTF8(text) + 1;
    const copy = _malloc(size);
    stringToUTF8(text, copy, size);
    return copy;
});

// The page decides both (index.html): the density the screen is drawn at and the picture set
// it downloaded for it.
EM_JS(double, ravok_drawn_density, (), { return Module.ravokDensity(); });
EM_JS(char*, ravok_picture_set, (), {
    const text = Module.ravokPictures || '1x';
    const size = lengthBytesUTF8(text) + 1;
    const copy = _malloc(size);
    stringToUTF8(text, copy, size);
    return copy;
});
EM_JS(int, ravok_device_number, (int which), {
    const canvas = Module.canvas;
    switch (which) {
        case 0: return canvas.clientWidth;
        case 1: return canvas.clientHeight;
        case 3: return Math.round((navigator.deviceMemory || 4) * 1024);
        case 4: return ('DeviceOrientationEvent' in window) ? 1 : 0;
        case 5: return navigator.onLine ? 1 : 0;
        case 6: return navigator.maxTouchPoints || 0;
    }
    return 0;
});
// clang-format on

// A text the page handed over, freed.
std::string Taken(char* text) {
    std::string value = text ? text : "";
    std::free(text);
    return value;
}

std::string Text(int which) { return Taken(ravok_device_text(which)); }

bool Contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

}  // namespace

namespace shell {

double DrawnDensity() { return ravok_drawn_density(); }

engine::DeviceInfo BrowserDevice() {
    engine::DeviceInfo device;
    const std::string agent = Text(2);
    const bool apple = Contains(agent, "iPhone") || Contains(agent, "iPad") ||
                       (Contains(agent, "Macintosh") && ravok_device_number(6) > 1);
    device.Platform = apple                        ? engine::RuntimePlatform::IPHONE
                      : Contains(agent, "Android") ? engine::RuntimePlatform::ANDROID
                                                   : engine::RuntimePlatform::LINUX_PLAYER;
    device.UniqueIdentifier = Text(0);
    device.Model = apple                        ? "iPhone (browser)"
                   : Contains(agent, "Android") ? "Android (browser)"
                                                : "Browser";
    device.GraphicsDeviceName = Text(1);
    device.SystemMemorySize = ravok_device_number(3);
    // The screen in the pixels it is drawn with; the density is the drawn one too, so that
    // lengths in millimetres stay true.
    const double density = DrawnDensity();
    int width = std::max(1, static_cast<int>(std::lround(ravok_device_number(0) * density)));
    int height = std::max(1, static_cast<int>(std::lround(ravok_device_number(1) * density)));
    // The game is played upright.
    if (width > height) std::swap(width, height);
    device.ScreenWidth = width;
    device.ScreenHeight = height;
    device.Dpi = static_cast<float>(std::lround(density * 160));
    device.PictureSet = Taken(ravok_picture_set());
    device.SupportsGyroscope = ravok_device_number(4) != 0;
    // The page turns the AR views by the phone's own orientation readings, which fuse its
    // gyroscope, accelerometer and compass: the kit's sensor fusion, good for placing the
    // characters on the ground.
    device.FusionProvider =
        device.SupportsGyroscope ? engine::ArKit::FUSION_SENSOR : engine::ArKit::FUSION_VISION_ONLY;
    device.Locale = Text(3);
    device.Reachability = ravok_device_number(5)
                              ? engine::NetworkReachability::REACHABLE_VIA_LOCAL_AREA
                              : engine::NetworkReachability::NOT_REACHABLE;
    return device;
}

}  // namespace shell
