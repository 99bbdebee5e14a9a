// A UI text label: UTF-8 text in a font size of reference units, wrapped to the element's
// width and placed in its rectangle by an alignment. Lines that do not fit run over the
// rectangle's bottom or top rather than disappear.
#pragma once

#include <string>

#include "engine/core/Redraw.h"
#include "engine/render/TextAnchor.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class FontStyle { NORMAL, BOLD };

class Text : public Graphic {
public:
    // The default colour of labels: a dark grey.
    static constexpr Color DEFAULT_COLOR{0.196f, 0.196f, 0.196f, 1.0f};

    Text() : Graphic(DEFAULT_COLOR) {}
    explicit Text(std::string initial) : Graphic(DEFAULT_COLOR), text(std::move(initial)) {}

    const std::string& GetText() const { return text; }
    void SetText(std::string value) {
        if (value != text) MarkRedraw();
        text = std::move(value);
    }
    // In reference units; at least 1.
    int FontSize() const { return fontSize; }
    void SetFontSize(int value) {
        MarkRedraw();
        fontSize = value < 1 ? 1 : value;
    }
    TextAnchor Alignment() const { return alignment; }
    void SetAlignment(TextAnchor value) {
        MarkRedraw();
        alignment = value;
    }
    FontStyle Style() const { return style; }
    void SetStyle(FontStyle value) {
        MarkRedraw();
        style = value;
    }

private:
    std::string text;
    int fontSize = 40;
    TextAnchor alignment = TextAnchor::UPPER_LEFT;
    FontStyle style = FontStyle::NORMAL;
};

}  // namespace engine
