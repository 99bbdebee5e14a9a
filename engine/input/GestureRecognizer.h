// Turns the fingers of each frame into touch gestures: one-finger panning, and with two fingers
// either a zoom (pinching: closing, stretching: opening) or a twist, whichever the fingers
// start with. Handlers are registered through subscriptions that end the registration when
// they go, so an owner that keeps its subscriptions as members is never called after it died.
#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"

namespace engine {

// One step of a one-finger pan.
struct GestureInfoPan {
    // The finger's movement since the previous event, pixels.
    glm::vec2 DeltaDirection{0.0f};
    // Where the finger is now, pixels.
    glm::vec2 Position{0.0f};
};

// One step of a pinch or a stretch.
struct GestureInfoZoom {
    // How much the distance between the two fingers changed, pixels (never negative).
    float DeltaDistance = 0;
    // Midpoint of the two fingers, pixels.
    glm::vec2 Centre{0.0f};
};

// One step of a twist.
struct GestureInfoTwist {
    // How far the line between the two fingers turned, degrees (never negative).
    float DeltaDistance = 0;
    // True when it turned clockwise as the player sees the screen.
    bool Clockwise = false;
    glm::vec2 Centre{0.0f};
};

class GestureRecognizer : public Behaviour {
public:
    // Pixels the two fingers must move apart or together, or along their arc, before a
    // two-finger gesture is known to be a zoom or a twist.
    static constexpr float TWO_FINGER_START_PIXELS = 8.0f;

    // A registration; moving it moves the registration, destroying it ends it.
    class Subscription {
    public:
        Subscription() = default;
        Subscription(Subscription&& other) noexcept;
        Subscription& operator=(Subscription&& other) noexcept;
        Subscription(const Subscription&) = delete;
        Subscription& operator=(const Subscription&) = delete;
        ~Subscription();
        // Ends the registration now (harmless when the recogniser is already gone).
        void Reset();
        bool Active() const { return recognizer.IsAlive() && id != 0; }

    private:
        friend class GestureRecognizer;
        Subscription(GestureRecognizer& recognizer, int kind, int id);
        Ref<GestureRecognizer> recognizer;
        int kind = 0;
        int id = 0;
    };

    // Registers a handler, called once per frame while the gesture goes on.
    [[nodiscard]] Subscription OnPanning(std::function<void(const GestureInfoPan&)> handler);
    [[nodiscard]] Subscription OnPinching(std::function<void(const GestureInfoZoom&)> handler);
    [[nodiscard]] Subscription OnStretching(std::function<void(const GestureInfoZoom&)> handler);
    [[nodiscard]] Subscription OnTwisting(std::function<void(const GestureInfoTwist&)> handler);

    // Reads this frame's touches from the engine's input.
    void Update() override;
    // One frame's fingers (the engine's touches or a test's own): raises the gestures they make.
    void Process(const std::vector<Touch>& touches);

private:
    enum class TwoFingerKind { UNDECIDED, ZOOM, TWIST };
    void Unsubscribe(int kind, int id);

    Event<const GestureInfoPan&> panning;
    Event<const GestureInfoZoom&> pinching;
    Event<const GestureInfoZoom&> stretching;
    Event<const GestureInfoTwist&> twisting;

    TwoFingerKind twoFingerKind = TwoFingerKind::UNDECIDED;
    int firstFinger = -1;
    int secondFinger = -1;
    float movedApart = 0;   // since the two fingers landed, pixels
    float movedAround = 0;  // arc length along the fingers' circle, pixels
};

}  // namespace engine
