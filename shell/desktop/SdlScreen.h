// What a front end holds of SDL to show the phone's screen: the window, its renderer and the
// texture the screen is drawn into when it changes. The desktop window and the browser's canvas
// share it.
#pragma once

#include <SDL.h>

#include "shell/desktop/ScreenMapping.h"

namespace shell {

struct SdlScreen {
    SDL_Window* Window = nullptr;
    SDL_Renderer* Renderer = nullptr;
    SDL_Texture* Screen = nullptr;  // the phone's screen, drawn when it changes
    PixelSize ScreenSize;

    SdlScreen() = default;
    SdlScreen(const SdlScreen&) = delete;
    SdlScreen& operator=(const SdlScreen&) = delete;
    ~SdlScreen() { Destroy(); }

    // Lets the texture, the renderer and the window go.
    void Destroy() {
        if (Screen) SDL_DestroyTexture(Screen);
        if (Renderer) SDL_DestroyRenderer(Renderer);
        if (Window) SDL_DestroyWindow(Window);
        Screen = nullptr;
        Renderer = nullptr;
        Window = nullptr;
    }
    PixelSize WindowPixels() const {
        PixelSize size;
        SDL_GetWindowSize(Window, &size.Width, &size.Height);
        return size;
    }
    PixelSize OutputPixels() const {
        PixelSize size;
        SDL_GetRendererOutputSize(Renderer, &size.Width, &size.Height);
        return size;
    }
    // A screen texture of that size to draw into; false with SDL's error when there is none.
    bool HoldScreen(PixelSize size) {
        if (Screen && size == ScreenSize) return true;
        if (Screen) SDL_DestroyTexture(Screen);
        Screen = SDL_CreateTexture(Renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET,
                                   size.Width, size.Height);
        ScreenSize = size;
        return Screen != nullptr;
    }
};

}  // namespace shell
