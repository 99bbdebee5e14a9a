/*
 * Compares the fingers' positions with those of the frame before and raises pan, zoom or twist
 * events from the difference. One finger pans at once; two fingers first gather movement until it
 * is clear which gesture they make, and that choice holds until the pair changes. Each
 * registration hands back a subscription that remembers its event and id, and ending it leads back
 * to Unsubscribe here.
 */
#include "engine/input/GestureRecognizer.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

namespace {

// An id alone does not tell which of the four events it belongs to, so a subscription stores one
// of these beside it.
constexpr int PAN = 1;
constexpr int PINCH = 2;
constexpr int STRETCH = 3;
constexpr int TWIST = 4;

bool Touching(const Touch& t) {
    return t.Phase != TouchPhase::ENDED && t.Phase != TouchPhase::CANCELED;
}

}  // namespace

GestureRecognizer::Subscription::Subscription(GestureRecognizer& recognizer, int kind, int id)
    : recognizer(recognizer), kind(kind), id(id) {}

GestureRecognizer::Subscription::Subscription(Subscription&& other) noexcept
    : recognizer(std::move(other.recognizer)), kind(other.kind), id(other.id) {
    // The source is emptied so that its destructor does not end the registration just taken over.
    other.recognizer.Reset();
    other.id = 0;
}

GestureRecognizer::Subscription& GestureRecognizer::Subscription::operator=(
    Subscription&& other) noexcept {
    // Without this test, assigning a subscription to itself would end the registration it should
    // keep.
    if (this == &other) return *this;
    Reset();
    recognizer = std::move(other.recognizer);
    kind = other.kind;
    id = other.id;
    other.recognizer.Reset();
    other.id = 0;
    return *this;
}

GestureRecognizer::Subscription::~Subscription() { Reset(); }

// May be called repeatedly: the reference is cleared after the first call, so later ones find
// nothing to unsubscribe.
void GestureRecognizer::Subscription::Reset() {
    if (GestureRecognizer* alive = recognizer.Get()) alive->Unsubscribe(kind, id);
    recognizer.Reset();
    id = 0;
}

GestureRecognizer::Subscription GestureRecognizer::OnPanning(
    std::function<void(const GestureInfoPan&)> handler) {
    return {*this, PAN, panning.Subscribe(std::move(handler))};
}

GestureRecognizer::Subscription GestureRecognizer::OnPinching(
    std::function<void(const GestureInfoZoom&)> handler) {
    return {*this, PINCH, pinching.Subscribe(std::move(handler))};
}

GestureRecognizer::Subscription GestureRecognizer::OnStretching(
    std::function<void(const GestureInfoZoom&)> handler) {
    return {*this, STRETCH, stretching.Subscribe(std::move(handler))};
}

GestureRecognizer::Subscription GestureRecognizer::OnTwisting(
    std::function<void(const GestureInfoTwist&)> handler) {
    return {*this, TWIST, twisting.Subscribe(std::move(handler))};
}

void GestureRecognizer::Unsubscribe(int kind, int id) {
    switch (kind) {
        case PAN:
            panning.Unsubscribe(id);
            break;
        case PINCH:
            pinching.Unsubscribe(id);
            break;
        case STRETCH:
            stretching.Unsubscribe(id);
            break;
        case TWIST:
            twisting.Unsubscribe(id);
            break;
        default:
            break;
    }
}

void GestureRecognizer::Update() { Process(Input::Touches()); }

void GestureRecognizer::Process(const std::vector<Touch>& touches) {
    std::vector<const Touch*> down;
    for (const Touch& t : touches)
        if (Touching(t)) down.push_back(&t);

    // Any other number of fingers forgets the pair, so the next two must show their gesture
    // afresh.
    if (down.size() != 2) {
        twoFingerKind = TwoFingerKind::UNDECIDED;
        firstFinger = secondFinger = -1;
        movedApart = movedAround = 0;
    }
    if (down.size() == 1) {
        const Touch& finger = *down[0];
        // A resting finger raises nothing.
        if (finger.DeltaPosition != glm::vec2(0.0f))
            panning.Raise(GestureInfoPan{finger.DeltaPosition, finger.Position});
        return;
    }
    if (down.size() != 2) return;

    const Touch& a = *down[0];
    const Touch& b = *down[1];
    if (a.FingerId != firstFinger || b.FingerId != secondFinger) {
        // A new pair of fingers: measuring starts from here.
        firstFinger = a.FingerId;
        secondFinger = b.FingerId;
        twoFingerKind = TwoFingerKind::UNDECIDED;
        movedApart = movedAround = 0;
        return;
    }
    const glm::vec2 now = b.Position - a.Position;
    // Taking each finger's movement off its position gives the earlier line: fingers now 100
    // apart, one having moved 10 outwards, were 90 apart, a change of 10.
    const glm::vec2 before = (b.Position - b.DeltaPosition) - (a.Position - a.DeltaPosition);
    const float distanceNow = glm::length(now);
    const float distanceBefore = glm::length(before);
    // Fingers on the same spot have no direction to measure an angle from, so the frame is
    // skipped.
    if (distanceNow <= 0 || distanceBefore <= 0) return;
    const float deltaDistance = distanceNow - distanceBefore;
    // Screen y grows upwards, so a positive angle turns anticlockwise.
    const float deltaAngle = Mathf::DeltaAngle(std::atan2(before.y, before.x) * Mathf::RAD2DEG,
                                               std::atan2(now.y, now.x) * Mathf::RAD2DEG);
    const glm::vec2 centre = (a.Position + b.Position) * 0.5f;

    if (twoFingerKind == TwoFingerKind::UNDECIDED) {
        movedApart += deltaDistance;
        // Angle in radians times half the distance gives an arc in pixels, comparable with
        // movedApart: 5 degrees at 200 pixels apart is about 8.7, enough to start a twist. Both
        // sums are signed, so trembling to and fro cancels out.
        movedAround += deltaAngle * Mathf::DEG2RAD * distanceNow * 0.5f;
        // On a tie zoom wins. The deciding frame goes on to raise its event, with that frame's
        // change alone and not the sum gathered so far.
        if (std::abs(movedApart) >= TWO_FINGER_START_PIXELS &&
            std::abs(movedApart) >= std::abs(movedAround))
            twoFingerKind = TwoFingerKind::ZOOM;
        else if (std::abs(movedAround) >= TWO_FINGER_START_PIXELS)
            twoFingerKind = TwoFingerKind::TWIST;
        else
            return;
    }
    // Once the kind is settled, the other movement is ignored: turning during a zoom raises no
    // twist.
    if (twoFingerKind == TwoFingerKind::ZOOM && deltaDistance != 0) {
        GestureInfoZoom info{std::abs(deltaDistance), centre};
        (deltaDistance < 0 ? pinching : stretching).Raise(info);
    } else if (twoFingerKind == TwoFingerKind::TWIST && deltaAngle != 0) {
        twisting.Raise(GestureInfoTwist{std::abs(deltaAngle), deltaAngle < 0, centre});
    }
}

}  // namespace engine
