/*
 * Builds small object trees and compares the boxes they are laid out to with numbers worked out by
 * hand. The tests make a canvas, hang children with rectangles or layout components under it, and
 * then ask for boxes, either in screen pixels or in the units of the layout. Screen pixels depend
 * on the DeviceInfo held in Services, so the tests that expect them call SetScreen before they
 * ask. The row test also steps a frame after a change before it reads the boxes again.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/DeviceInfo.h"
#include "engine/core/Services.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RowLayout.h"
#include "engine/ui/ScreenFill.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiRect.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

class UiLayoutTest : public testing_support::TestWorld {
protected:
    UiLayoutTest() { StartEmptyScene(); }
    // Replaces the DeviceInfo in Services instead of changing the one in place. It may be called
    // again after the tree is built: the loops below keep one tree and change only the screen, so
    // the boxes must follow the current device at the time they are asked for.
    void SetScreen(int width, int height) {
        auto device = std::make_unique<DeviceInfo>();
        device->ScreenWidth = width;
        device->ScreenHeight = height;
        Services::Set(std::move(device));
    }
    GameObject& MakeCanvas() {
        GameObject& canvas = Engine().CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        return canvas;
    }
};

// Compares within a thousandth, which leaves room for expected values written with three decimals,
// such as 126.667 for 190 * 2 / 3. The text names the element, because the failing line reported
// is the one in here and not the caller's.
void ExpectBox(const UiBox& actual, const UiBox& expected, const std::string& what) {
    EXPECT_NEAR(actual.X, expected.X, 1e-3) << what;
    EXPECT_NEAR(actual.Y, expected.Y, 1e-3) << what;
    EXPECT_NEAR(actual.Width, expected.Width, 1e-3) << what;
    EXPECT_NEAR(actual.Height, expected.Height, 1e-3) << what;
}

TEST_F(UiLayoutTest, ReferenceRectanglesScaleToTheScreen) {
    GameObject& canvas = MakeCanvas();
    GameObject& panel = canvas.AddChild("Panel");
    panel.AddComponent<UiRect>(90, 300, 900, 600);
    GameObject& button = panel.AddChild("Button");
    button.AddComponent<UiRect>(100, 50, 300, 120);
    GameObject& label = button.AddChild("Label");  // no rectangle: covers its parent

    struct Case {
        int width, height;
        UiBox panel, button;
    };
    // The scale is the smaller of width / 1080 and height / 1920, and the space left over is split
    // evenly. At 720x1280 it is 2/3, so the panel's 90, 300 becomes 60, 200. At 1080x2340 it is 1
    // and (2340 - 1920) / 2 = 210 is added to Y. The button's place counts from its panel: 90 +
    // 100 = 190 before scaling.
    const std::vector<Case> cases = {
        {1080, 1920, {90, 300, 900, 600}, {190, 350, 300, 120}},
        {720, 1280, {60, 200, 600, 400}, {126.667f, 233.333f, 200, 80}},
        // A taller phone: the reference canvas keeps its proportions and sits in the middle.
        {1080, 2340, {90, 510, 900, 600}, {190, 560, 300, 120}},
        // A wider window: scaled to its height, centred across.
        {1440, 1920, {270, 300, 900, 600}, {370, 350, 300, 120}},
    };
    for (const Case& c : cases) {
        SetScreen(c.width, c.height);
        const std::string screen = std::to_string(c.width) + "x" + std::to_string(c.height);
        // The canvas has no rectangle of its own, so it must cover the whole 1080x1920 reference
        // area, mapped to the screen as any other box is.
        ExpectBox(ScreenRectOf(canvas), Canvas::ToScreen({0, 0, 1080, 1920}), screen + " canvas");
        ExpectBox(ScreenRectOf(panel), c.panel, screen + " panel");
        ExpectBox(ScreenRectOf(button), c.button, screen + " button");
        ExpectBox(ScreenRectOf(label), c.button, screen + " label");
    }
}

// A background, curtain or dim reaches the screen's edges on phones of other shapes; what it
// holds stays where the layout puts it.
TEST_F(UiLayoutTest, AScreenFillReachesTheScreensEdgesAndItsChildrenKeepTheirPlaces) {
    GameObject& canvas = MakeCanvas();
    GameObject& panel = canvas.AddChild("Panel");  // no rectangle: the whole canvas
    // The fill widens only the panel's own box. The button still counts from the reference canvas,
    // so at 1440x1920 it lies at 180 + 100 = 280 and not at 100, as it would if it counted from
    // the widened panel.
    panel.AddComponent<ScreenFill>();
    GameObject& button = panel.AddChild("Button");
    button.AddComponent<UiRect>(100, 50, 300, 120);
    struct Case {
        int width, height;
        UiBox button;
    };
    const Case cases[] = {
        {1080, 1920, {100, 50, 300, 120}},
        {1080, 2340, {100, 260, 300, 120}},  // a tall phone: 210 pixels above and below
        {1440, 1920, {280, 50, 300, 120}},   // a wide window: 180 pixels on either side
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        SetScreen(c.width, c.height);
        ExpectBox(ScreenRectOf(panel),
                  {0, 0, static_cast<float>(c.width), static_cast<float>(c.height)}, "panel");
        ExpectBox(ScreenRectOf(button), c.button, "button");
    }
}

TEST_F(UiLayoutTest, TheTransformMovesAndScalesElementsWithTheirChildren) {
    GameObject& canvas = MakeCanvas();
    GameObject& screen = canvas.AddChild("Screen");
    screen.AddComponent<UiRect>(0, 0, 1080, 1920);
    GameObject& icon = screen.AddChild("Icon");
    icon.AddComponent<UiRect>(100, 100, 200, 200);

    // A position is added to the place the rectangle gives, in canvas units, and carries the
    // children along: 1080 + 100 = 1180 for the icon.
    screen.GetTransform().SetLocalPosition({1080, 0, 0});
    ExpectBox(CanvasBoxOf(icon), {1180, 100, 200, 200}, "slid off to the right");

    screen.GetTransform().SetLocalPosition({0, 0, 0});
    // Scaling works about the middle of the screen's rectangle, 540, 960. The icon's left edge is
    // 440 left of it and ends up 220 left, at 320; its top goes from 860 above to 430 above, at
    // 530. The position is set back to zero first so that only the scale shows.
    screen.GetTransform().SetLocalScale({0.5f, 0.5f, 1});
    ExpectBox(CanvasBoxOf(screen), {270, 480, 540, 960}, "halved about its centre");
    ExpectBox(CanvasBoxOf(icon), {320, 530, 100, 100}, "the child shrinks with it");
}

TEST_F(UiLayoutTest, AScrollViewSlidesItsContentAndClipsToItsViewport) {
    SetScreen(1080, 1920);
    GameObject& canvas = MakeCanvas();
    GameObject& view = canvas.AddChild("Scroll");
    view.AddComponent<UiRect>(40, 500, 1000, 400);
    auto& scroll = view.AddComponent<ScrollRect>();
    GameObject& content = view.AddChild("Content");
    content.AddComponent<UiRect>(0, 0, 3000, 400);
    scroll.SetContent(&content);
    GameObject& slot = content.AddChild("Slot");
    slot.AddComponent<UiRect>(2500, 0, 300, 400);

    struct Case {
        float position;
        float contentX;
    };
    // The content is 3000 wide in a view of 1000, so it can travel 2000, and its left edge is 40 -
    // 2000 * position: -960 at one half. A position of 7 is held to 1, which the check after the
    // loop reads back.
    for (const Case c : std::vector<Case>{{0, 40}, {0.5f, -960}, {1, -1960}, {7, -1960}}) {
        scroll.SetHorizontalNormalizedPosition(c.position);
        EXPECT_NEAR(ScreenRectOf(content).X, c.contentX, 1e-3) << "position " << c.position;
    }
    EXPECT_FLOAT_EQ(scroll.HorizontalNormalizedPosition(), 1.0f);
    // The loop leaves the view scrolled to its end, so the slot starts at -1960 + 2500 = 540. Its
    // clip is the box of the view, not the slot's own.
    ExpectBox(ScreenRectOf(slot), {540, 500, 300, 400}, "the last slot at the right edge");
    ExpectBox(ScreenClipOf(slot), {40, 500, 1000, 400}, "clipped to the viewport");
    EXPECT_NEAR(ScreenRectOf(content).Y, 500, 1e-3) << "content no taller than the view stays";
}

// A row closes up over a child that is switched off and opens again when it comes back; its
// own width always holds the children shown, with the room around them.
TEST_F(UiLayoutTest, ARowPacksItsShownChildrenAndHoldsThem) {
    GameObject& canvas = MakeCanvas();
    GameObject& row = canvas.AddChild("Row");
    row.AddComponent<UiRect>(0, 100, 0, 50);
    row.AddComponent<RowLayout>(10.0f);
    GameObject* items[3];
    for (int i = 0; i < 3; ++i) {
        items[i] = &row.AddChild("Item" + std::to_string(i));
        // The items are 100, 120 and 140 wide and all start at X 0, so the places checked below
        // can only come from the row. The row itself starts with no width.
        items[i]->AddComponent<UiRect>(0, 5, 100.0f + 20.0f * static_cast<float>(i), 40);
    }
    StepFrames(1);
    // The room of 10 goes before the first item, between neighbours and after the last: 10 + 100 +
    // 10 = 120, then 120 + 120 + 10 = 250, and the row ends at 250 + 140 + 10 = 400.
    EXPECT_EQ(items[1]->GetComponent<UiRect>()->Box().X, 120);
    EXPECT_EQ(items[2]->GetComponent<UiRect>()->Box().X, 250);
    EXPECT_EQ(row.GetComponent<UiRect>()->Box().Width, 400);

    // Without the middle item its 120 and one gap of 10 go away, so the last item moves from 250
    // to 120 and the row shrinks from 400 to 270.
    items[1]->SetActive(false);
    StepFrames(1);
    EXPECT_EQ(items[2]->GetComponent<UiRect>()->Box().X, 120);
    EXPECT_EQ(row.GetComponent<UiRect>()->Box().Width, 270);
    ExpectBox(items[2]->GetComponent<UiRect>()->Box(), {120, 5, 140, 40}, "keeps its size");

    items[1]->SetActive(true);
    StepFrames(1);
    EXPECT_EQ(items[2]->GetComponent<UiRect>()->Box().X, 250);
}

}  // namespace
