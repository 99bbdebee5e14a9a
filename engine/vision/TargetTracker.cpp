#include "engine/vision/TargetTracker.h"

#include <algorithm>
#include <cmath>

namespace engine::vision {
namespace {

bool IsHeld(TrackingStatus s) {
    return s == TrackingStatus::DETECTED || s == TrackingStatus::TRACKED;
}

bool InFrame(const GreyImage& frame, Point2 p, float margin) {
    return p.X >= margin && p.Y >= margin && p.X <= frame.Width - 1 - margin &&
           p.Y <= frame.Height - 1 - margin;
}

// Frame pixels per reference pixel where the map shows the picture.
double ViewScale(const Homography& map, const Target& target) {
    const std::array<Point2, 4> c = MapCorners(map, target.Picture.Width, target.Picture.Height);
    double area = 0;
    for (int i = 0; i < 4; ++i)
        area += static_cast<double>(c[i].X) * c[(i + 1) % 4].Y -
                static_cast<double>(c[(i + 1) % 4].X) * c[i].Y;
    return std::sqrt(std::abs(area) * 0.5 /
                     (static_cast<double>(target.Picture.Width) * target.Picture.Height));
}

// How far apart two maps put the corners of the target's picture, in frame pixels.
float FarthestCorner(const Homography& a, const Homography& b, const Target& target) {
    const std::array<Point2, 4> p = MapCorners(a, target.Picture.Width, target.Picture.Height);
    const std::array<Point2, 4> q = MapCorners(b, target.Picture.Width, target.Picture.Height);
    float farthest = 0;
    for (std::size_t i = 0; i < 4; ++i)
        farthest = std::max(farthest, std::hypot(p[i].X - q[i].X, p[i].Y - q[i].Y));
    return farthest;
}

// A print whose last frame's prediction was this close (frame pixels, at its farthest corner)
// is aligned straight from the next prediction: well inside what an alignment pulls in.
constexpr float PREDICTABLE = 1.0f;
// Frame pixels between followed points.
constexpr float POINT_SPACING = 8;
// Points followed from frame to frame to predict the map.
constexpr std::size_t PREDICTING_POINTS = 16;
// The share of the time between frames a camera exposes a frame for (1/60 s at 30 a second).
constexpr float EXPOSURE_SHARE = 0.5f;
// Followed points stay this far inside the frame: their patch, its gradients and a step.
constexpr float EDGE_MARGIN = PATCH_HALF + 3;

}  // namespace

const char* TrackingStatusName(TrackingStatus status) {
    switch (status) {
        case TrackingStatus::NO_POSE:
            return "NO_POSE";
        case TrackingStatus::DETECTED:
            return "DETECTED";
        case TrackingStatus::TRACKED:
            return "TRACKED";
        case TrackingStatus::EXTENDED_TRACKED:
            return "EXTENDED_TRACKED";
    }
    return "NO_POSE";
}

TargetTracker::TargetTracker(std::shared_ptr<const TargetDatabase> database, CameraModel camera,
                             TrackerOptions options)
    : database(std::move(database)), camera(camera), options(options) {
    const int n = this->database->Size();
    states.resize(static_cast<std::size_t>(n));
    tracks.resize(static_cast<std::size_t>(n));
    for (int t = 0; t < n; ++t) states[static_cast<std::size_t>(t)].Target = t;
}

void TargetTracker::AddDetections(std::span<const Detection> detections) {
    for (const Detection& d : detections)
        if (d.Target >= 0 && d.Target < database->Size()) pending.push_back(d);
}

std::uint32_t TargetTracker::WantedTargets() const {
    std::uint32_t wanted = 0;
    for (std::size_t t = 0; t < states.size() && t < 32; ++t)
        if (!IsHeld(states[t].Status) && !database->Targets()[t].Features.empty())
            wanted |= 1u << t;
    return wanted;
}

bool TargetTracker::HoldsAny() const {
    return std::any_of(states.begin(), states.end(),
                       [](const TargetState& s) { return IsHeld(s.Status); });
}

const std::vector<TargetState>& TargetTracker::Track(const GreyImage& frame,
                                                     std::int32_t frameNumber, double seconds,
                                                     const glm::quat& attitude) {
    if (frame.Empty()) return states;
    // A camera that changes its picture's size (a phone turned, another resolution) starts
    // again: nothing followed in the old frames can be found in the new ones.
    if (frame.Width != camera.Width || frame.Height != camera.Height) {
        camera.Width = frame.Width;
        camera.Height = frame.Height;
        kept.clear();  // detections of the old frames now find none of them to start from
        for (std::size_t t = 0; t < states.size(); ++t) {
            states[t] = TargetState{};
            states[t].Target = static_cast<int>(t);
            tracks[t].Points.clear();
            tracks[t].Motion = {};
            tracks[t].Predictable = false;
            tracks[t].Filter.Reset();
        }
    }
    const bool havePrevious = !kept.empty();
    const glm::quat previousAttitude = havePrevious ? kept.back().Attitude : attitude;
    kept.push_back({frameNumber, Pyramid::Of(frame, options.PyramidLevels), attitude});
    while (static_cast<int>(kept.size()) > std::max(2, options.KeptFrames)) kept.pop_front();
    const Homography turn = TurnHomography(previousAttitude, attitude, camera);

    for (int t = 0; t < database->Size(); ++t) {
        TargetState& state = states[static_cast<std::size_t>(t)];
        if (IsHeld(state.Status)) {
            TargetTrack& track = tracks[static_cast<std::size_t>(t)];
            // The print is expected to go on as it went in the last frame, beyond what the
            // gyroscope says the phone turned.
            const Homography turned = turn.After(state.Map);
            const Homography predicted = turn.After(track.Motion).After(state.Map);
            if (havePrevious && Hold(t, predicted)) {
                track.Motion = state.Map.After(turned.Inverse());
                track.Predictable =
                    FarthestCorner(predicted, state.Map,
                                   database->Targets()[static_cast<std::size_t>(t)]) < PREDICTABLE;
                SetHeld(t, TrackingStatus::TRACKED, seconds);
            } else {
                SetLost(t, seconds, previousAttitude);
            }
        }
        if (state.Status == TrackingStatus::EXTENDED_TRACKED) {
            TargetTrack& track = tracks[static_cast<std::size_t>(t)];
            const Homography held =
                TurnHomography(track.LostAttitude, attitude, camera).After(track.LostMap);
            track.Points.clear();
            if (seconds > track.LostAt && Reanchor(t, held)) {
                SetHeld(t, TrackingStatus::TRACKED, seconds);
            } else if (seconds - track.LostAt > options.ExtendedSeconds) {
                state = TargetState{};
                state.Target = t;
                track.Points.clear();
                track.Filter.Reset();
            } else {
                state.Map = held;
                SetHeld(t, TrackingStatus::EXTENDED_TRACKED, seconds);
            }
        }
    }

    // Detections: the newest for each target not held, carried to this frame; those of frames
    // still to come wait.
    std::vector<Detection> later;
    std::vector<const Detection*> newest(states.size(), nullptr);
    for (const Detection& d : pending) {
        const std::size_t t = static_cast<std::size_t>(d.Target);
        if (d.Frame > frameNumber)
            later.push_back(d);
        else if (newest[t] == nullptr || d.Frame > newest[t]->Frame)
            newest[t] = &d;
    }
    for (std::size_t t = 0; t < states.size(); ++t) {
        if (newest[t] == nullptr || IsHeld(states[t].Status)) continue;
        const TrackingStatus before = states[t].Status;
        if (TakeUp(static_cast<int>(t), *newest[t]))
            SetHeld(static_cast<int>(t),
                    before == TrackingStatus::EXTENDED_TRACKED ? TrackingStatus::TRACKED
                                                               : TrackingStatus::DETECTED,
                    seconds);
    }
    pending = std::move(later);
    return states;
}

bool TargetTracker::TakeUp(int t, const Detection& detection) {
    auto from = std::find_if(kept.begin(), kept.end(),
                             [&](const KeptFrame& k) { return k.Number == detection.Frame; });
    if (from == kept.end()) return false;
    TargetTrack& track = tracks[static_cast<std::size_t>(t)];
    track.Points.clear();
    track.Motion = {};
    track.Predictable = false;
    Homography map = detection.Map;
    Refill(t, map, from->Levels.Levels[0]);
    // Through the kept frames to the present, one step at a time.
    for (auto next = from + 1; next != kept.end(); ++next) {
        const Homography predicted =
            TurnHomography((next - 1)->Attitude, next->Attitude, camera).After(map);
        std::vector<PointPair> pairs;
        std::vector<FollowedPoint> moved;
        for (const FollowedPoint& p : track.Points) {
            const std::optional<Point2> to =
                FollowPoint((next - 1)->Levels, next->Levels, p.Frame, predicted.Map(p.Reference));
            if (!to) continue;
            pairs.push_back({p.Reference, *to});
            moved.push_back({p.Reference, *to});
        }
        const std::optional<RobustFit> fit =
            FitHomographyRobust(pairs, options.Threshold, options.MinInliers, 200,
                                0x51u + static_cast<std::uint32_t>(t));
        if (!fit) return false;
        map = fit->Map;
        track.Points.clear();
        for (int i : fit->Inliers) track.Points.push_back(moved[static_cast<std::size_t>(i)]);
    }
    return Reanchor(t, map);
}

bool TargetTracker::Hold(int t, const Homography& predicted) {
    TargetTrack& track = tracks[static_cast<std::size_t>(t)];
    const Target& target = database->Targets()[static_cast<std::size_t>(t)];
    const Point2 middle{target.Picture.Width / 2.0f, target.Picture.Height / 2.0f};
    const Point2 before = states[static_cast<std::size_t>(t)].Map.Map(middle);
    // The motion since the last frame, at the print's centre: a share of it smeared the frame.
    auto smear = [&](const Homography& map) {
        const Point2 now = map.Map(middle);
        return Point2{EXPOSURE_SHARE * (now.X - before.X), EXPOSURE_SHARE * (now.Y - before.Y)};
    };
    // While the print moves as predicted (a steady hand, a walk), its points are aligned against
    // the reference straight from the prediction; when they do not hold, they are followed from
    // the last frame first, as after a jolt.
    const std::size_t followed = track.Points.size();
    if (track.Predictable && Reanchor(t, predicted, smear(predicted))) return true;
    track.Points.resize(followed);  // the points refilled for the prediction's view
    Homography guess = predicted;
    if (kept.size() >= 2) {
        const Pyramid& previous = kept[kept.size() - 2].Levels;
        const Pyramid& now = kept.back().Levels;
        // A share of the points, spread over the list, is enough to predict the map; every
        // point is aligned against the reference afterwards.
        std::vector<PointPair> pairs;
        const std::size_t step = std::max<std::size_t>(1, track.Points.size() / PREDICTING_POINTS);
        for (std::size_t i = 0; i < track.Points.size(); i += step) {
            const FollowedPoint& p = track.Points[i];
            const std::optional<Point2> to =
                FollowPoint(previous, now, p.Frame, predicted.Map(p.Reference));
            if (to) pairs.push_back({p.Reference, *to});
        }
        if (const std::optional<RobustFit> fit = FitHomographyRobust(
                pairs, options.Threshold, 8, 100, 0x7u + static_cast<std::uint32_t>(t)))
            guess = fit->Map;
    }
    return Reanchor(t, guess, smear(guess));
}

bool TargetTracker::Reanchor(int t, const Homography& predicted, Point2 blur) {
    const Target& target = database->Targets()[static_cast<std::size_t>(t)];
    const GreyImage& frame = kept.back().Levels.Levels[0];
    if (!IsPlausibleView(predicted, target.Picture.Width, target.Picture.Height, frame.Width,
                         frame.Height))
        return false;
    TargetTrack& track = tracks[static_cast<std::size_t>(t)];
    if (static_cast<int>(track.Points.size()) < options.RefillBelow) Refill(t, predicted, frame);
    const Homography inverse = predicted.Inverse();
    std::vector<PointPair> pairs;
    int seen = 0;
    for (const FollowedPoint& p : track.Points) {
        const Point2 centre = predicted.Map(p.Reference);
        if (!InFrame(frame, centre, EDGE_MARGIN)) continue;
        ++seen;
        const std::optional<Point2> at =
            AlignPatch(frame, WarpedPatch(target.Mips, inverse, centre, blur), centre);
        if (at) pairs.push_back({p.Reference, *at});
    }
    const std::optional<RobustFit> fit = FitHomographyRobust(
        pairs, options.Threshold, options.MinInliers, 200, 0x3u + static_cast<std::uint32_t>(t));
    if (!fit ||
        static_cast<float>(fit->Inliers.size()) < options.LostShare * static_cast<float>(seen))
        return false;
    if (!IsPlausibleView(fit->Map, target.Picture.Width, target.Picture.Height, frame.Width,
                         frame.Height))
        return false;
    track.Points.clear();
    for (int i : fit->Inliers) {
        const PointPair& p = pairs[static_cast<std::size_t>(i)];
        track.Points.push_back({p.Reference, p.Frame});
    }
    states[static_cast<std::size_t>(t)].Map = fit->Map;
    return true;
}

void TargetTracker::Refill(int t, const Homography& map, const GreyImage& frame) {
    const Target& target = database->Targets()[static_cast<std::size_t>(t)];
    TargetTrack& track = tracks[static_cast<std::size_t>(t)];
    // Points from the pyramid level that shows the reference at about the scale of the view.
    const double scale = ViewScale(map, target);
    const int level = std::clamp(static_cast<int>(std::lround(std::log(std::max(scale, 1e-3)) /
                                                              std::log(REFERENCE_SCALE_STEP))),
                                 0, REFERENCE_LEVELS - 1);
    std::vector<const Feature*> candidates;
    for (int reach = 0; reach <= 2 && static_cast<int>(candidates.size()) < 2 * options.MaxPoints;
         ++reach) {
        for (const Feature& f : target.Features)
            if (std::abs(f.Level - level) == reach) candidates.push_back(&f);
    }
    // Nearest level first, strongest first; the order in the database settles ties.
    std::sort(candidates.begin(), candidates.end(), [&](const Feature* a, const Feature* b) {
        const int da = std::abs(a->Level - level), db = std::abs(b->Level - level);
        if (da != db) return da < db;
        return a->Point.Score != b->Point.Score ? a->Point.Score > b->Point.Score : a < b;
    });
    std::vector<Point2> placed;
    for (const FollowedPoint& p : track.Points) placed.push_back(map.Map(p.Reference));
    for (const Feature* f : candidates) {
        if (static_cast<int>(track.Points.size()) >= options.MaxPoints) break;
        const Point2 reference{f->Point.X, f->Point.Y};
        const Point2 at = map.Map(reference);
        if (!InFrame(frame, at, EDGE_MARGIN)) continue;
        const bool crowded = std::any_of(placed.begin(), placed.end(), [&](Point2 q) {
            return (q.X - at.X) * (q.X - at.X) + (q.Y - at.Y) * (q.Y - at.Y) <
                   POINT_SPACING * POINT_SPACING;
        });
        if (crowded) continue;
        placed.push_back(at);
        track.Points.push_back({reference, at});
    }
}

void TargetTracker::SetHeld(int t, TrackingStatus status, double seconds) {
    const Target& target = database->Targets()[static_cast<std::size_t>(t)];
    TargetState& state = states[static_cast<std::size_t>(t)];
    TargetTrack& track = tracks[static_cast<std::size_t>(t)];
    state.Status = status;
    state.Corners = MapCorners(state.Map, target.Picture.Width, target.Picture.Height);
    state.RawPose = PoseFromHomography(state.Map, target.Picture.Width, target.Picture.Height,
                                       target.WidthMetres, target.HeightMetres, camera);
    state.Pose = track.Filter.Filter(state.RawPose, seconds);
    state.Points =
        status == TrackingStatus::EXTENDED_TRACKED ? 0 : static_cast<int>(track.Points.size());
}

void TargetTracker::SetLost(int t, double seconds, const glm::quat& attitude) {
    TargetTrack& track = tracks[static_cast<std::size_t>(t)];
    track.LostMap = states[static_cast<std::size_t>(t)].Map;
    track.LostAttitude = attitude;
    track.LostAt = seconds;
    track.Points.clear();
    track.Motion = {};
    track.Predictable = false;
    states[static_cast<std::size_t>(t)].Status = TrackingStatus::EXTENDED_TRACKED;
}

}  // namespace engine::vision
