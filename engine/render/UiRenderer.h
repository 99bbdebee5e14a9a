// Draws the UI canvases of the loaded scenes into a picture of the device's screen: images,
// raw images, texts (with the DejaVu fonts), input fields and buttons in their states, in the
// UI's drawing order. Drawing is separate from saving, so the window can show the same picture
// the headless player saves as a screenshot. Equal scenes give equal pictures.
#pragma once

#include <filesystem>
#include <memory>

#include "engine/render/Texture.h"

namespace engine {

class UiRenderer {
public:
    static constexpr const char* FONT_FOLDER = "/usr/share/fonts/truetype/dejavu";
    static constexpr const char* REGULAR_FONT = "DejaVuSans.ttf";
    static constexpr const char* BOLD_FONT = "DejaVuSans-Bold.ttf";
    // Room between an input field's edges and its text, in reference units.
    static constexpr float INPUT_FIELD_PADDING = 10.0f;

    UiRenderer();
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // A picture of the screen's size, opaque black, with the canvases drawn over it.
    std::shared_ptr<Texture> Draw();
    // Draws the canvases over what the picture holds (the window draws the world first); the
    // picture stands for the screen, so it should have the screen's size.
    void DrawOver(Texture& picture);
    // Draws a picture and writes it as a PNG file; false and a "[UiRenderer]" error line when
    // the file cannot be written.
    bool DrawToPng(const std::filesystem::path& file);

private:
    struct Fonts;
    std::unique_ptr<Fonts> fonts;
};

}  // namespace engine
