/*
 * Draws small interface scenes in memory and checks the resulting pixels. The fixture sets up a
 * 216 x 384 screen and a canvas; each test hangs elements on it, lets a UiRenderer draw them into
 * a Texture and probes that picture. Positions are given in screen pixels from the bottom left,
 * while the picture's rows are stored from the top, so reads go through a flipping helper. Tests
 * of touches or of the blinking caret also step the engine between drawings, since those states
 * change with frames and time.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>

#include "engine/core/DeviceInfo.h"
#include "engine/core/Services.h"
#include "engine/draw/UiRenderer.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiRect.h"
#include "support/TempFolder.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

using Rgba = std::array<int, 4>;

// A screen of 216 x 384 pixels: one fifth of the reference canvas, so reference units are
// pixels times 5.
class UiRendererTest : public testing_support::TestWorld {
protected:
    // The screen size is registered before the scene and canvas are made, so whatever asks for it
    // during their creation already finds 216 x 384.
    UiRendererTest() {
        auto device = std::make_unique<DeviceInfo>();
        device->ScreenWidth = 216;
        device->ScreenHeight = 384;
        Services::Set(std::move(device));
        StartEmptyScene();
        canvas = &Engine().CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
    }

    // An element whose rectangle is given in screen pixels.
    GameObject& Element(GameObject& parent, const std::string& name, float x, float y, float w,
                        float h) {
        GameObject& object = parent.AddChild(name);
        // UiRect takes reference units: an element 40 pixels wide is given 200.
        object.AddComponent<UiRect>(x * 5, y * 5, w * 5, h * 5);
        return object;
    }
    static std::shared_ptr<Sprite> SolidSprite(Rgba c) {
        std::vector<uint8_t> pixels;
        // Four pixels of four bytes each, the 16 bytes a 2 x 2 texture needs; the alpha is
        // repeated with the colours.
        for (int i = 0; i < 4; ++i)
            for (int v : c) pixels.push_back(static_cast<uint8_t>(v));
        return Sprite::Covering(std::make_shared<Texture>("solid", 2, 2, std::move(pixels)));
    }
    // The pixel at x, y counted from the bottom-left corner.
    static Rgba At(const Texture& t, int x, int y) {
        // Flips y because row 0 is the top one: on this screen y = 5 is row 378, so x = 5 starts
        // at byte (378 * 216 + 5) * 4 = 326612. The point must lie inside the texture.
        const size_t i = (static_cast<size_t>(t.Height() - 1 - y) * t.Width() + x) * 4;
        const auto& p = t.Pixels();
        return {p[i], p[i + 1], p[i + 2], p[i + 3]};
    }
    static bool Lit(Rgba c) { return c[0] > 128 && c[1] > 128 && c[2] > 128; }

    UiRenderer renderer;
    // Only a pointer to the object the engine created; the tests use it as the parent of their
    // elements.
    GameObject* canvas = nullptr;
};

TEST_F(UiRendererTest, PicturesFillTheirRectanglesInDrawingOrder) {
    // An Image without a sprite fills its rectangle with its plain colour. Being the first child
    // it is drawn first, so everything below lies over this blue.
    Element(*canvas, "Background", 0, 0, 216, 384).AddComponent<Image>().SetColor({0, 0, 1, 1});
    // Four colours, one a pixel, stretched over 40 x 40 screen pixels.
    std::vector<uint8_t> quad = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 0, 255, 255, 255, 255, 255};
    auto quadSprite = Sprite::Covering(std::make_shared<Texture>("quad", 2, 2, std::move(quad)));
    Element(*canvas, "Quad", 20, 20, 40, 40).AddComponent<Image>().SetSprite(quadSprite);
    auto& half = Element(*canvas, "Half", 100, 20, 40, 40).AddComponent<Image>();
    half.SetSprite(SolidSprite({255, 255, 255, 255}));
    // Half of the 40 pixels are drawn, from x = 100 to 120; the probes at 105 and 135 fall on
    // either side of that border.
    half.SetFillAmount(0.5f);
    Element(*canvas, "Tinted", 20, 100, 40, 40).AddComponent<Image>().SetColor({1, 0, 0, 0.5f});
    auto photo = std::make_shared<Texture>("photo", 1, 1, std::vector<uint8_t>{0, 255, 0, 255});
    Element(*canvas, "Photo", 100, 100, 40, 40).AddComponent<RawImage>().SetTexture(photo);
    // A picture twice as wide as high, kept at its proportions in a square.
    auto wide = std::make_shared<Texture>("wide", 2, 1, std::vector<uint8_t>(8, 255));
    auto& kept = Element(*canvas, "Kept", 160, 100, 40, 40).AddComponent<RawImage>();
    kept.SetTexture(wide);
    // Fitted at 2:1 into the 40 x 40 square the picture becomes 40 x 20 and sits in the middle,
    // from y = 110 to 130. The blue background stays visible in the 10 pixels below and above.
    kept.SetPreserveAspect(true);
    Element(*canvas, "Covered", 20, 200, 40, 40).AddComponent<Image>().SetColor({1, 1, 0, 1});
    Element(*canvas, "Cover", 20, 200, 40, 40).AddComponent<Image>().SetColor({1, 0, 1, 1});

    const auto picture = renderer.Draw();
    ASSERT_EQ(picture->Width(), 216);
    ASSERT_EQ(picture->Height(), 384);
    struct Probe {
        int x, y;
        Rgba colour;
        const char* what;
    };
    // The points keep some distance from the edges of what they test, so they do not depend on how
    // a border pixel is rounded. The half-transparent red gives 255 * 0.5, about 128, and leaves
    // about 127 of the blue.
    const std::vector<Probe> probes = {
        {5, 5, {0, 0, 255, 255}, "background"},
        {25, 55, {255, 0, 0, 255}, "sprite's top-left pixel at the top left"},
        {55, 55, {0, 255, 0, 255}, "top right"},
        {25, 25, {0, 0, 0, 255}, "bottom left"},
        {55, 25, {255, 255, 255, 255}, "bottom right"},
        {105, 40, {255, 255, 255, 255}, "filled half"},
        {135, 40, {0, 0, 255, 255}, "the unfilled half shows what is below"},
        {30, 120, {128, 0, 127, 255}, "half-transparent red over blue"},
        {120, 120, {0, 255, 0, 255}, "raw image"},
        {162, 112, {255, 255, 255, 255}, "a kept picture: whole across the width"},
        {198, 128, {255, 255, 255, 255}, "... to its height in the middle"},
        {180, 105, {0, 0, 255, 255}, "below it, what lies below"},
        {180, 135, {0, 0, 255, 255}, "above it too"},
        {30, 220, {255, 0, 255, 255}, "the later sibling on top"},
    };
    for (const Probe& p : probes) {
        const Rgba c = At(*picture, p.x, p.y);
        // A difference of 1 is allowed, as blending may round either way.
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(c[i], p.colour[i], 1) << p.what << " channel " << i;
    }
    // Drawing must not change the scene or carry anything over into the next picture.
    EXPECT_EQ(renderer.Draw()->Pixels(), picture->Pixels()) << "the same scene draws the same";
}

// SDL's own blits are the reference: a stretched picture is stretched once by SDL and that copy
// blended by SDL (its fast path), and must come out pixel for pixel as those two draw it, over a
// target of every colour and alpha, whatever the ratio, tint or part.
TEST_F(UiRendererTest, StretchedPicturesAreBlendedExactlyAsSdlBlendsThem) {
    // Part is the piece of the texture to show, in texture pixels counted from the top left,
    // unlike the position on the screen.
    struct Case {
        const char* What;
        int TextureWidth, TextureHeight;
        Rect Part;
        int X, Y, Width, Height;  // screen pixels from the bottom left
        Color Tint;
    };
    const std::vector<Case> cases = {
        {"enlarged", 7, 5, {0, 0, 7, 5}, 10, 10, 40, 30, {1, 1, 1, 1}},
        {"reduced at an odd ratio", 50, 37, {0, 0, 50, 37}, 30, 200, 23, 11, {1, 1, 1, 1}},
        {"part of a sheet", 20, 20, {3, 4, 9, 7}, 100, 100, 31, 17, {1, 1, 1, 1}},
        {"tinted and faded", 16, 16, {0, 0, 16, 16}, 60, 40, 101, 77, {0.8f, 0.3f, 1, 0.6f}},
        {"only wider", 12, 9, {0, 0, 12, 9}, 5, 300, 150, 9, {1, 1, 1, 0.25f}},
        // (A picture cut by the screen's edge is clipped by SDL's renderer to whole source
        // pixels, which a plain blit does not do: that case is no comparison.)
    };
    // A fixed seed gives the same noise on every run, so a failure can be repeated.
    std::mt19937 noise(7);
    auto fill = [&noise](std::vector<uint8_t>& pixels, bool withClearAndOpaque) {
        for (uint8_t& value : pixels) value = static_cast<uint8_t>(noise());
        // Random bytes seldom give an alpha of exactly 0 or 255, the two ends of blending. Here
        // every third pixel gets one, in turn: bytes 3 and 27 become 0, bytes 15 and 39 become
        // 255.
        if (withClearAndOpaque)
            for (size_t i = 3; i < pixels.size(); i += 4 * 3) pixels[i] = i % 8 == 3 ? 0 : 255;
    };
    auto surfaceOf = [](Texture& t) {
        // The surface borrows the texture's bytes instead of copying them, so the texture must
        // outlive it, and a blit into the surface changes the texture itself. RGBA32 means the
        // byte order R, G, B, A on any machine.
        return SDL_CreateRGBSurfaceWithFormatFrom(t.Pixels().data(), t.Width(), t.Height(), 32,
                                                  t.Width() * 4, SDL_PIXELFORMAT_RGBA32);
    };
    // SDL takes its tints as whole bytes: 0.8 becomes 204 and 0.25, at 63.75, becomes 64.
    auto channel = [](float v) { return static_cast<Uint8>(std::lround(v * 255.0f)); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        auto texture = std::make_shared<Texture>("noise", c.TextureWidth, c.TextureHeight);
        fill(texture->Pixels(), true);
        GameObject& element =
            Element(*canvas, c.What, static_cast<float>(c.X), static_cast<float>(c.Y),
                    static_cast<float>(c.Width), static_cast<float>(c.Height));
        auto& image = element.AddComponent<Image>();
        image.SetSprite(std::make_shared<Sprite>("part", texture, c.Part));
        image.SetColor(c.Tint);

        Texture drawn("Screen", 216, 384);
        fill(drawn.Pixels(), false);
        // Copied before the drawing, so that both ways start from the same noisy target.
        Texture expected("Screen", 216, 384, drawn.Pixels());
        renderer.DrawOver(drawn);

        // SDL's stretch of the part, then SDL's blend of that copy, tinted.
        SDL_Surface* source = surfaceOf(*texture);
        SDL_Surface* target = surfaceOf(expected);
        SDL_Surface* copy =
            SDL_CreateRGBSurfaceWithFormat(0, c.Width, c.Height, 32, SDL_PIXELFORMAT_RGBA32);
        // SDL blends surfaces with alpha by default, which would already mix the part with the
        // empty copy. Without blending, colours and alpha arrive in the copy as they are.
        SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
        SDL_Rect from{static_cast<int>(c.Part.X), static_cast<int>(c.Part.Y),
                      static_cast<int>(c.Part.Width), static_cast<int>(c.Part.Height)};
        SDL_BlitScaled(source, &from, copy, nullptr);
        SDL_SetSurfaceBlendMode(copy, SDL_BLENDMODE_BLEND);
        // The tint belongs to the second step only; set on the source it would act before the
        // stretch and could round differently.
        SDL_SetSurfaceColorMod(copy, channel(c.Tint.R), channel(c.Tint.G), channel(c.Tint.B));
        SDL_SetSurfaceAlphaMod(copy, channel(c.Tint.A));
        // SDL counts from the top: 30 pixels high at y = 10 from the bottom, the first case starts
        // at row 384 - 10 - 30 = 344.
        SDL_Rect to{c.X, 384 - c.Y - c.Height, c.Width, c.Height};
        SDL_BlitSurface(copy, nullptr, target, &to);
        // Frees the copy's own pixels; for the other two only the wrapper goes, and the textures
        // keep their bytes for the comparison.
        SDL_FreeSurface(copy);
        SDL_FreeSurface(source);
        SDL_FreeSurface(target);

        // Compared as one condition, so a failure names the case instead of printing 331776 bytes.
        EXPECT_TRUE(drawn.Pixels() == expected.Pixels());
        // Hides the element so that the next case draws its own picture alone.
        element.SetActive(false);
    }
}

TEST_F(UiRendererTest, ButtonsShowTheSpriteOfTheirState) {
    GameObject& object = Element(*canvas, "Ok", 50, 50, 100, 50);
    object.AddComponent<Image>().SetSprite(SolidSprite({0, 0, 255, 255}));
    auto& button = object.AddComponent<Button>();
    // The second sprite is shown while the button is pressed and the fourth while it is disabled.
    // At rest the Image's own blue sprite stays.
    button.SetSpriteState(
        {nullptr, SolidSprite({0, 255, 0, 255}), nullptr, SolidSprite({90, 90, 90, 255})});
    Engine().CreateObject("EventSystem").AddComponent<UiEventSystem>();

    EXPECT_EQ(At(*renderer.Draw(), 100, 75), (Rgba{0, 0, 255, 255}));
    // The touch is only queued here; the event system hands it to the button during the next
    // frame. Its position is the middle of the button, the same point that is probed.
    engine::Input::Of(Engine()).FeedTouchDown(0, {100, 75});
    StepFrames(1);
    EXPECT_EQ(At(*renderer.Draw(), 100, 75), (Rgba{0, 255, 0, 255})) << "pressed";
    engine::Input::Of(Engine()).FeedTouchUp(0, {100, 75});
    StepFrames(1);
    // Needs no frame before the drawing, unlike a touch. The finger was lifted and a frame stepped
    // first, so the press is over.
    button.SetInteractable(false);
    EXPECT_EQ(At(*renderer.Draw(), 100, 75), (Rgba{90, 90, 90, 255})) << "disabled";
}

TEST_F(UiRendererTest, TextsAreDrawnWhereTheirAlignmentPutsThem) {
    auto& left = Element(*canvas, "Left", 0, 300, 216, 60).AddComponent<Text>("III");
    left.SetFontSize(200);  // 40 pixels
    left.SetColor({1, 1, 1, 1});
    left.SetAlignment(TextAnchor::MIDDLE_LEFT);
    auto& right = Element(*canvas, "Right", 0, 200, 216, 60).AddComponent<Text>("III");
    right.SetFontSize(200);
    right.SetColor({1, 1, 1, 1});
    right.SetAlignment(TextAnchor::MIDDLE_RIGHT);
    auto& field = Element(*canvas, "NameInputField", 0, 100, 216, 60).AddComponent<InputField>();
    field.SetPlaceholder("Nome");
    field.SetFontSize(200);
    field.SetTextColor({1, 1, 1, 1});

    // Counts columns with at least one lit pixel, so the result measures how wide the text spreads
    // and not how bold it is. The low threshold of 60 also takes in the softened edges of letters.
    auto litColumns = [](const Texture& t, int fromY, int toY, int fromX, int toX) {
        int count = 0;
        for (int x = fromX; x < toX; ++x)
            for (int y = fromY; y < toY; ++y)
                if (At(t, x, y)[0] > 60) {
                    ++count;
                    break;
                }
        return count;
    };
    auto picture = renderer.Draw();
    EXPECT_GT(litColumns(*picture, 300, 360, 0, 60), 3) << "left text at the left";
    // The short text must leave the far half of its rectangle dark; centred or wrongly aligned
    // text would reach into it.
    EXPECT_EQ(litColumns(*picture, 300, 360, 108, 216), 0);
    EXPECT_EQ(litColumns(*picture, 200, 260, 0, 108), 0);
    EXPECT_GT(litColumns(*picture, 200, 260, 156, 216), 3) << "right text at the right";
    const int placeholder = litColumns(*picture, 100, 160, 0, 216);
    EXPECT_GT(placeholder, 10) << "the placeholder of an empty field";

    field.SetText("Ana Lima Souza");
    picture = renderer.Draw();
    // The typed name is longer than the placeholder, so it must light more columns.
    EXPECT_GT(litColumns(*picture, 100, 160, 0, 216), placeholder) << "the typed text replaces it";
    EXPECT_TRUE(Log.Errors().empty());
}

// A text box: one line whatever its length, the end of a long text in view and its start cut
// at the padding; while focused, a mark along its edge and a blinking caret after the text.
TEST_F(UiRendererTest, AFieldKeepsOneLineAndShowsItsCaretAndMarkWhileFocused) {
    auto& field = Element(*canvas, "EmailInputField", 0, 100, 216, 60).AddComponent<InputField>();
    field.SetFontSize(150);  // 30 pixels
    field.SetTextColor({1, 1, 1, 1});
    const Color gold{1.0f, 0.8f, 0.35f, 1.0f};
    field.SetFocusColor(gold);
    // The constant is in reference units, five to a pixel.
    const int padding = static_cast<int>(UiRenderer::INPUT_FIELD_PADDING / 5);
    // Lit pixels of the picture in a box of screen pixels.
    auto lit = [](const Texture& t, int fromX, int toX, int fromY, int toY) {
        int count = 0;
        for (int x = fromX; x < toX; ++x)
            for (int y = fromY; y < toY; ++y) count += At(t, x, y)[0] > 60;
        // The comparison adds 1 for each lit pixel. The gold mark has a red of 255 and counts as
        // lit too, so boxes meant for text must keep off the field's edges.
        return count;
    };
    // The lit column furthest right inside the field's padding, or -1.
    auto lastLitColumn = [&](const Texture& t) {
        // Rows 110 to 149 lie well inside the field's 100 to 160, so the mark along the edge is
        // not taken for text or caret. The result is the caret while it is shown, otherwise the
        // end of the text.
        for (int x = 216 - padding; x >= padding; --x)
            for (int y = 110; y < 150; ++y)
                if (At(t, x, y)[0] > 60) return x;
        return -1;
    };

    field.SetText("ana.lima.souza.da.silva.pereira@exemplo.com.br");
    auto picture = renderer.Draw();
    EXPECT_EQ(lit(*picture, 0, 216, 0, 100) + lit(*picture, 0, 216, 160, 384), 0)
        << "a long address stays on the field's one line";
    EXPECT_GT(lit(*picture, padding, padding + 20, 100, 160), 20) << "its start shows";
    EXPECT_EQ(lit(*picture, 216 - padding + 1, 216, 100, 160), 0) << "cut at the padding";
    // Focus alone changes which end of the long text is in view: the start while only shown, the
    // end while being typed.
    field.ActivateInputField();
    picture = renderer.Draw();
    EXPECT_EQ(lit(*picture, 0, 216, 0, 100) + lit(*picture, 0, 216, 160, 384), 0);
    // Begins at column 2 and row 110 to leave out the mark, which the focused field now has.
    EXPECT_EQ(lit(*picture, 2, padding - 1, 110, 150), 0) << "typed, its start is cut";
    EXPECT_GT(lit(*picture, 216 - padding - 30, 216 - padding, 100, 160), 20) << "its end shows";
    const int caretAtTheEnd = lastLitColumn(*picture);
    // The extra 0.05 s carries the time safely past the moment of the blink, so the next drawing
    // is without the caret and its last lit column belongs to a letter.
    StepSeconds(InputField::CARET_BLINK_SECONDS + 0.05);
    EXPECT_GT(caretAtTheEnd, lastLitColumn(*renderer.Draw()) + 1)
        << "the caret keeps clear of the last letter";
    StepSeconds(InputField::CARET_BLINK_SECONDS);  // the caret shown again
    field.DeactivateInputField();

    field.SetText("Ana");
    picture = renderer.Draw();
    // Measured without focus, so no caret is in the picture. The check that follows matters
    // because -1, for no text at all, would let the later caret comparison pass.
    const int textEnd = lastLitColumn(*picture);
    ASSERT_GT(textEnd, padding);
    EXPECT_NE(At(*picture, 0, 130), (Rgba{255, 204, 89, 255})) << "no mark while not focused";

    field.ActivateInputField();
    ASSERT_TRUE(field.CaretShown());
    picture = renderer.Draw();
    // The focus colour in bytes: 0.8 * 255 is 204 and 0.35 * 255 is 89.25, so 89. One point lies
    // on the left edge, the next on the bottom edge.
    EXPECT_EQ(At(*picture, 0, 130), (Rgba{255, 204, 89, 255})) << "the mark along the edge";
    EXPECT_EQ(At(*picture, 108, 100), (Rgba{255, 204, 89, 255}));
    const int caret = lastLitColumn(*picture);
    EXPECT_GT(caret, textEnd) << "the caret after the text";
    // The caret must also stay close to the text, within 8 pixels of its last column.
    EXPECT_LT(caret, textEnd + 8);

    StepSeconds(InputField::CARET_BLINK_SECONDS + 0.05);
    EXPECT_FALSE(field.CaretShown()) << "it blinks";
    // Two blink times and 0.05 s after the focus the caret has been shown, hidden and shown again.
    StepSeconds(InputField::CARET_BLINK_SECONDS);
    EXPECT_TRUE(field.CaretShown());
    field.Append("!");
    EXPECT_TRUE(field.CaretShown()) << "typing shows it at once";
    StepSeconds(InputField::CARET_BLINK_SECONDS - 0.1);
    EXPECT_TRUE(field.CaretShown());
    // Losing the focus hides the caret at once, without a frame in between.
    field.DeactivateInputField();
    EXPECT_FALSE(field.CaretShown());
}

TEST_F(UiRendererTest, AScreenshotIsAPngOfTheScreen) {
    Element(*canvas, "Red", 0, 0, 108, 384).AddComponent<Image>().SetColor({1, 0, 0, 1});
    testing_support::TempFolder folder;
    // PNG loses nothing, so the colours read back are compared exactly. The right half, where no
    // element lies, comes out opaque black.
    ASSERT_TRUE(renderer.DrawToPng(folder / "menu.png"));
    auto loaded = Texture::LoadFile(folder / "menu.png");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->Width(), 216);
    EXPECT_EQ(At(*loaded, 10, 10), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(At(*loaded, 200, 10), (Rgba{0, 0, 0, 255}));

    // The folder in this path does not exist and is not created: the call returns false and leaves
    // a line in the log.
    EXPECT_FALSE(renderer.DrawToPng(folder / "missing" / "menu.png"));
    EXPECT_TRUE(Log.Contains("[UiRenderer] Cannot write the screenshot"));
}

}  // namespace

// Animations turn, grow and fade elements: the drawing follows each element's whole transform
// and those of the elements above it.
TEST_F(UiRendererTest, ElementsAreTurnedAndScaledByTheirTransformsAndTheirParents) {
    Element(*canvas, "Background", 0, 0, 216, 384).AddComponent<Image>().SetColor({0, 0, 0, 1});
    // A bar 80 x 10 pixels around (100, 200), turned a quarter round: 10 wide, 80 tall.
    GameObject& bar = Element(*canvas, "Bar", 60, 195, 80, 10);
    bar.AddComponent<Image>().SetColor({1, 1, 1, 1});
    // A quarter turn about the centre makes the bar cover x from 95 to 105 and y from 160 to 240,
    // so (100, 235) is now inside and (130, 200) outside.
    bar.GetTransform().SetLocalEulerAngles({0, 0, 90});
    // A panel turned by half a turn carries its child to the opposite side.
    GameObject& panel = Element(*canvas, "Panel", 20, 20, 60, 60);
    // The panel draws nothing itself; its centre is (50, 50). The child's corner, placed at 20 to
    // 30 on both axes, is carried to 70 to 80, where (75, 75) finds it.
    panel.GetTransform().SetLocalEulerAngles({0, 0, 180});
    Element(panel, "Corner", 0, 0, 10, 10).AddComponent<Image>().SetColor({1, 0, 0, 1});
    // Grown to twice its size about its centre, and half faded.
    GameObject& grown = Element(*canvas, "Grown", 160, 40, 20, 20);
    grown.AddComponent<Image>().SetColor({0, 1, 0, 0.5f});
    // Doubled about (170, 50), the square covers 150 to 190 across and 30 to 70 upwards, so (152,
    // 32) lies outside its old rectangle and inside the new one. Half of the green over black
    // gives 128.
    grown.GetTransform().SetLocalScale({2, 2, 1});

    const auto picture = renderer.Draw();
    struct Probe {
        int x, y;
        Rgba colour;
        const char* what;
    };
    const std::vector<Probe> probes = {
        {100, 235, {255, 255, 255, 255}, "the turned bar reaches up"},
        {130, 200, {0, 0, 0, 255}, "and no longer sideways"},
        {75, 75, {255, 0, 0, 255}, "the child's corner turned to the top right"},
        {25, 25, {0, 0, 0, 255}, "its own place is empty"},
        {152, 32, {0, 128, 0, 255}, "grown beyond its rectangle"},
    };
    for (const Probe& p : probes) {
        const Rgba c = At(*picture, p.x, p.y);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(c[i], p.colour[i], 1) << p.what << " channel " << i;
    }
}
