// Draws the UI canvases of the loaded scenes onto the screen through the render device: images,
// raw images, texts (with the DejaVu fonts), input fields and buttons in their states, in the
// UI's drawing order, each element moved, scaled and turned by its transform and those of the
// elements above it, and tinted by its colour. Equal scenes give equal pictures.
#pragma once

#include <filesystem>
#include <memory>

#include "engine/render/RenderDevice.h"
#include "engine/render/Texture.h"
#include "engine/ui/UiRect.h"

namespace engine {

class GameObject;

class UiRenderer {
public:
    // Room between an input field's edges and its text, in reference units.
    static constexpr float INPUT_FIELD_PADDING = 32.0f;
    // Width of the mark along a focused input field's edge, in reference units.
    static constexpr float FOCUS_MARK_WIDTH = 6.0f;
    // How far the mark keeps from the field's corners (its frame's rounding), reference units.
    static constexpr float FOCUS_MARK_CORNER = 24.0f;
    // The caret's width and the room it keeps from the text before it, in reference units.
    static constexpr float CARET_WIDTH = 4.0f;
    static constexpr float CARET_GAP = 6.0f;

    // Draws the canvases over what the device's target holds (the world, drawn first); the
    // target stands for the device's screen.
    void Draw(RenderDevice& device);

    // A picture of the screen's size, opaque black, with the canvases drawn over it (a
    // software device of its own).
    std::shared_ptr<Texture> Draw();
    // Draws the canvases over what the picture holds; the picture should have the screen's
    // size.
    void DrawOver(Texture& picture);
    // Draws a picture and writes it as a PNG file; false and a "[UiRenderer]" error line when
    // the file cannot be written.
    bool DrawToPng(const std::filesystem::path& file);

    // What the element's text label inks on the screen, in pixels (origin bottom left), as
    // Draw lays its lines out; zero-sized when the element has no text to draw. Layouts are
    // checked with it: a label's lines stay inside its frame.
    static UiBox TextBoxOf(const GameObject& element);
};

}  // namespace engine
