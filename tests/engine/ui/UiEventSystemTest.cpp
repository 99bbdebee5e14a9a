/*
 * Drives the UI with synthetic touches, mouse presses, text and keys, and checks which control
 * answers. The fixture sets up a screen, a scene, one event system and a canvas; tests add
 * controls to it, feed input, run frames so that the input is handled, then read the results.
 * Button clicks gather in a map shared by the helpers and the test bodies, keyed by button name.
 * Input points are in screen pixels while control boxes are in canvas units, so a point taken from
 * a box has to be converted first.
 */
#include <gtest/gtest.h>

#include "engine/core/DeviceInfo.h"
#include "engine/core/Services.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiRaycaster.h"
#include "engine/ui/UiRect.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// A screen of 720 x 1280 (two thirds of the reference canvas) with an event system.
class UiEventSystemTest : public testing_support::TestWorld {
protected:
    // The screen size is registered before any canvas exists, as the conversion from canvas units
    // to pixels depends on it: 720 / 1080 = 2/3.
    UiEventSystemTest() {
        auto device = std::make_unique<DeviceInfo>();
        device->ScreenWidth = 720;
        device->ScreenHeight = 1280;
        Services::Set(std::move(device));
        StartEmptyScene();
        Engine().CreateObject("EventSystem").AddComponent<UiEventSystem>();
        canvas = &MakeCanvas("Canvas", 0);
    }

    GameObject& MakeCanvas(const std::string& name, int order) {
        GameObject& object = Engine().CreateObject(name);
        object.AddComponent<Canvas>().SetSortOrder(order);
        return object;
    }
    // A button with its image and label, counting its clicks into clicks[name].
    Button& MakeButton(GameObject& parent, const std::string& name, UiBox box) {
        // The label is a child of the button's object, so it lies over the image and is what a tap
        // in the middle meets first. Buttons given the same name share one counter.
        GameObject& object = parent.AddChild(name);
        object.AddComponent<UiRect>(box.X, box.Y, box.Width, box.Height);
        object.AddComponent<Image>();
        auto& button = object.AddComponent<Button>();
        button.OnClick().Subscribe([this, name] { ++clicks[name]; });
        object.AddChild("Label").AddComponent<Text>("OK");
        return button;
    }
    // The result is in screen pixels, ready to feed as input: a box at x 100 and 400 wide has its
    // middle at 300 canvas units, which is pixel 200.
    glm::vec2 CentreOf(const Component& c) { return ScreenRectOf(c.Owner()).Center(); }
    void Tap(glm::vec2 at) { Drag(at, at); }
    // A frame runs after each half, so the press is handled before the release arrives. Both
    // halves use finger 0, which makes them one gesture.
    void Drag(glm::vec2 from, glm::vec2 to) {
        engine::Input::Of(Engine()).FeedTouchDown(0, from);
        StepFrames(1);
        engine::Input::Of(Engine()).FeedTouchUp(0, to);
        StepFrames(1);
    }

    GameObject* canvas = nullptr;
    std::map<std::string, int> clicks;
};

TEST_F(UiEventSystemTest, ATapOnAButtonOrItsLabelClicksIt) {
    Button& ok = MakeButton(*canvas, "Ok", {100, 100, 400, 200});
    Tap(CentreOf(ok));
    EXPECT_EQ(clicks["Ok"], 1) << "the label over the image hands the tap to its button";
    Tap({10, 10});
    EXPECT_EQ(clicks["Ok"], 1) << "a tap beside it";
    EXPECT_TRUE(UiRaycaster::ControlAt(CentreOf(ok)) == &ok);
}

TEST_F(UiEventSystemTest, OnlyTheTopmostReachableControlIsClicked) {
    struct Case {
        std::string name;
        std::function<void(Button& below, Button& above)> arrange;
        int belowClicks;
        int aboveClicks;
    };
    // Each arrangement changes the upper button just before the tap. The last two numbers are the
    // clicks then expected on the lower and the upper button; 0 and 0 means the tap is swallowed.
    const std::vector<Case> cases = {
        {"later sibling on top", [](Button&, Button&) {}, 0, 1},
        {"upper one inactive", [](Button&, Button& above) { above.Owner().SetActive(false); }, 1,
         0},
        {"upper one's parent inactive",
         [](Button&, Button& above) { above.Owner().Parent()->SetActive(false); }, 1, 0},
        {"upper one not interactable: its picture still covers the one below",
         [](Button&, Button& above) { above.SetInteractable(false); }, 0, 0},
        {"upper one's picture lets taps through",
         [](Button&, Button& above) {
             // Switching off the button alone is not enough here: its image and its label are each
             // a tap target of their own, so both have to give that up before the lower button is
             // reached.
             above.SetEnabled(false);
             above.GetComponent<Image>()->SetRaycastTarget(false);
             above.Owner().GetComponentInChildren<Text>()->SetRaycastTarget(false);
         },
         1, 0},
    };
    for (const Case& c : cases) {
        clicks.clear();
        GameObject& group = canvas->AddChild("Group");
        Button& below = MakeButton(group, "Below", {100, 100, 400, 400});
        GameObject& holder = group.AddChild("Holder");
        Button& above = MakeButton(holder, "Above", {200, 200, 400, 400});
        c.arrange(below, above);
        // The boxes span 100 to 500 and 200 to 600 both ways, so 300, 300 lies in both. A box of
        // no size makes the centre that very point.
        Tap(Canvas::ToScreen({300, 300, 0, 0}).Center());
        EXPECT_EQ(clicks["Below"], c.belowClicks) << c.name;
        EXPECT_EQ(clicks["Above"], c.aboveClicks) << c.name;
        // The group goes, and a frame runs, before the next case puts a new pair in the same
        // place; leftovers would cover it.
        Destroy(group);
        StepFrames(1);
    }
}

TEST_F(UiEventSystemTest, HigherCanvasOrderLiesOnTopWhateverTheTreeOrder) {
    GameObject& front = MakeCanvas("Front", 5);
    // Both buttons fill the whole 1080 x 1920 canvas, so the tap at the screen's middle hits each
    // of them and only the sort order decides. The front canvas is made first, so creation order
    // cannot give the right answer by chance.
    MakeButton(front, "Front", {0, 0, 1080, 1920});
    GameObject& back = MakeCanvas("Back", 1);
    MakeButton(back, "Back", {0, 0, 1080, 1920});
    Tap({360, 640});
    EXPECT_EQ(clicks["Front"], 1);
    EXPECT_EQ(clicks["Back"], 0);

    front.GetComponent<Canvas>()->SetEnabled(false);
    Tap({360, 640});
    EXPECT_EQ(clicks["Back"], 1) << "a switched-off canvas neither shows nor takes taps";
}

TEST_F(UiEventSystemTest, PressAndReleaseMustBeOnTheSameControl) {
    Button& a = MakeButton(*canvas, "A", {0, 0, 500, 500});
    Button& b = MakeButton(*canvas, "B", {580, 0, 500, 500});
    Drag(CentreOf(a), CentreOf(b));
    Drag(CentreOf(b), CentreOf(a));
    // Pixel 700 is 1050 canvas units across, well past A's right edge at 500.
    Drag(CentreOf(a), {700, 1200});
    EXPECT_EQ(clicks["A"], 0);
    EXPECT_EQ(clicks["B"], 0);

    engine::Input::Of(Engine()).FeedTouchDown(0, CentreOf(a));
    StepFrames(1);
    EXPECT_TRUE(a.IsPressed());
    // A frame runs while the finger is over B, so the event system really sees it leave A; the
    // release then comes back on A without a move before it.
    engine::Input::Of(Engine()).FeedTouchMove(0, CentreOf(b));
    StepFrames(1);
    engine::Input::Of(Engine()).FeedTouchUp(0, CentreOf(a));
    StepFrames(1);
    EXPECT_EQ(clicks["A"], 1) << "wandering off and back before lifting still taps";
    EXPECT_FALSE(a.IsPressed());

    engine::Input::Of(Engine()).FeedTouchDown(0, CentreOf(a));
    StepFrames(1);
    engine::Input::Of(Engine()).FeedTouchCancel(0);
    StepFrames(1);
    EXPECT_EQ(clicks["A"], 1) << "a finger the system took away taps nothing";
}

TEST_F(UiEventSystemTest, TheMouseTapsLikeAFingerAndAFingerTapsOnce) {
    Button& ok = MakeButton(*canvas, "Ok", {100, 100, 400, 200});
    // Press and release are both fed before a frame runs, so a click shorter than one frame must
    // still count.
    engine::Input::Of(Engine()).FeedPointerDown(CentreOf(ok));
    engine::Input::Of(Engine()).FeedPointerUp(CentreOf(ok));
    StepFrames(2);
    EXPECT_EQ(clicks["Ok"], 1);
    Tap(CentreOf(ok));
    EXPECT_EQ(clicks["Ok"], 2) << "the pointer a finger drives is not a second tap";
}

TEST_F(UiEventSystemTest, ATapFocusesAnInputFieldThatThenTakesTypedText) {
    GameObject& fieldObject = canvas->AddChild("NameInputField");
    fieldObject.AddComponent<UiRect>(100, 1000, 880, 120);
    fieldObject.AddComponent<Image>();
    auto& field = fieldObject.AddComponent<InputField>();
    std::vector<std::string> changes;
    std::vector<std::string> ends;
    field.OnValueChanged().Subscribe([&](const std::string& t) { changes.push_back(t); });
    field.OnEndEdit().Subscribe([&](const std::string& t) { ends.push_back(t); });
    Button& other = MakeButton(*canvas, "Other", {100, 100, 400, 200});

    // Nothing has focus yet, so this text must be dropped; the recorded changes below start with
    // "Anx".
    engine::Input::Of(Engine()).FeedText("ignored");
    StepFrames(1);
    Tap(CentreOf(field));
    ASSERT_TRUE(field.IsFocused());
    engine::Input::Of(Engine()).FeedText("Anx");
    StepFrames(1);
    engine::Input::Of(Engine()).FeedKeyDown(KeyCode::BACKSPACE);
    StepFrames(1);
    // The accented letter takes more than one byte in UTF-8, so the backspace that follows must
    // not cut it in the middle.
    engine::Input::Of(Engine()).FeedText("á");
    StepFrames(1);
    EXPECT_EQ(field.GetText(), "Aná");
    EXPECT_EQ(changes, (std::vector<std::string>{"Anx", "An", "Aná"}));
    engine::Input::Of(Engine()).FeedKeyDown(KeyCode::BACKSPACE);
    StepFrames(1);
    EXPECT_EQ(field.GetText(), "An") << "backspace removes a whole accented letter";

    // One tap does two things: it takes the focus away, which reports the end of the edit once,
    // and it clicks the button it landed on.
    Tap(CentreOf(other));
    EXPECT_FALSE(field.IsFocused());
    EXPECT_EQ(ends, (std::vector<std::string>{"An"}));
    EXPECT_EQ(clicks["Other"], 1);

    // The field has no focus at this point; whole-text entry works without it, but is refused,
    // leaving the text as it was, once the field is not interactable.
    EXPECT_TRUE(field.EnterText("Ana"));
    EXPECT_EQ(ends.back(), "Ana") << "typing a whole text ends the edit";
    field.SetInteractable(false);
    EXPECT_FALSE(field.EnterText("Bia"));
    EXPECT_EQ(field.GetText(), "Ana");
}

TEST_F(UiEventSystemTest, ATapFlipsAToggleAndItsCheckmark) {
    GameObject& object = canvas->AddChild("Sound");
    object.AddComponent<UiRect>(100, 100, 200, 200);
    object.AddComponent<Image>();
    auto& toggle = object.AddComponent<Toggle>();
    auto& mark = object.AddChild("Check").AddComponent<Image>();
    toggle.SetCheckmark(&mark);
    std::vector<bool> heard;
    toggle.OnValueChanged().Subscribe([&](bool on) { heard.push_back(on); });
    EXPECT_FALSE(mark.Enabled());
    Tap(CentreOf(toggle));
    EXPECT_TRUE(toggle.IsOn());
    EXPECT_TRUE(mark.Enabled());
    // Setting the value it already has must not be reported: only the two taps are heard, true and
    // then false.
    toggle.SetIsOn(true);
    Tap(CentreOf(toggle));
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

TEST_F(UiEventSystemTest, OnlyOneEventSystemWorks) {
    // If both systems handled the same tap, the count would be 2.
    Engine().CreateObject("SecondEventSystem").AddComponent<UiEventSystem>();
    Button& ok = MakeButton(*canvas, "Ok", {100, 100, 400, 200});
    Tap(CentreOf(ok));
    EXPECT_EQ(clicks["Ok"], 1);
}

}  // namespace
