/*
 * Parses the transform and animator conditions and checks them against the running game. Each
 * parser refuses unknown keys, a missing "of" and a condition with nothing to compare, then fills
 * a check whose optional members stand for the keys that were given. Holds and Observed ask the
 * game view afresh on each call, so a check keeps no state between frames.
 */
#include "shell/sim/MotionConditions.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <map>
#include <optional>
#include <sstream>

namespace shell {

namespace {

constexpr double DEFAULT_TOLERANCE = 0.01;
// Floats compare within this much: parameters are written, not computed.
constexpr float FLOAT_TOLERANCE = 1e-4f;

// The array length is checked first, so the three index reads below stay in range. A member that
// is not a number is refused under its own place, such as "position[1]".
glm::vec3 ReadVector(const Field& field) {
    field.ExpectArray(3, "[x, y, z]");
    return {static_cast<float>(field[0].Number()), static_cast<float>(field[1].Number()),
            static_cast<float>(field[2].Number())};
}

std::string Show(const glm::vec3& v) {
    std::ostringstream text;
    text.precision(4);
    text << "[" << v.x << ", " << v.y << ", " << v.z << "]";
    return text.str();
}

// The rotation Euler angles (degrees) make, in the order the transform applies them.
glm::quat FromEuler(const glm::vec3& degrees) {
    // glm's angle functions take radians, while scenarios give degrees.
    const glm::vec3 r = glm::radians(degrees);
    // The rightmost factor acts first on a vector: the turn about z, then x, then y. Another order
    // would give a different rotation as soon as two of the angles are not zero.
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

// Degrees between two rotations, so that (0, 0, 360) equals (0, 0, 0) and any Euler spelling
// of the same rotation matches.
float DegreesBetween(const glm::quat& a, const glm::quat& b) {
    // A quaternion and its negative are the same rotation, hence the absolute value. The cap at 1
    // keeps a rounding excess out of acos, which would return NaN.
    const float d = std::min(1.0f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))));
    // The dot product is the cosine of half the angle between them. A quarter turn gives about
    // 0.7071, acos makes that 45 degrees, and doubling gives 90.
    return glm::degrees(2 * std::acos(d));
}

bool Near(const glm::vec3& a, const glm::vec3& b, float within) {
    return std::abs(a.x - b.x) <= within && std::abs(a.y - b.y) <= within &&
           std::abs(a.z - b.z) <= within;
}

class TransformCheck : public Condition {
public:
    std::string Name;
    // An empty optional means that the scenario did not give the key, and Holds skips that
    // comparison.
    std::optional<glm::vec3> Position;
    std::optional<glm::vec3> Scale;
    std::optional<glm::vec3> Rotation;
    float Within = DEFAULT_TOLERANCE;

    bool Holds(GameView& game) const override {
        std::optional<PoseRecord> pose = game.PoseOf(Name);
        // A missing object makes the condition false rather than an error, so it can still come
        // true once the object exists.
        if (!pose) return false;
        if (Position && !Near(pose->Position, *Position, Within)) return false;
        if (Scale && !Near(pose->Scale, *Scale, Within)) return false;
        if (Rotation && DegreesBetween(pose->Rotation, FromEuler(*Rotation)) > Within) return false;
        return true;
    }

    // Shows all three values, including those the condition does not compare.
    std::string Observed(GameView& game) const override {
        std::optional<PoseRecord> pose = game.PoseOf(Name);
        if (!pose) return "no object is named \"" + Name + "\"";
        return Name + " stands at " + Show(pose->Position) + ", scale " + Show(pose->Scale) +
               ", rotation " + Show(pose->Euler);
    }
};

class AnimatorCheck : public Condition {
public:
    std::string Name;
    std::optional<std::string> State;
    std::map<std::string, float> Floats;

    bool Holds(GameView& game) const override {
        std::optional<AnimatorRecord> animator = game.AnimatorOf(Name);
        if (!animator) return false;
        if (State && animator->State != *State) return false;
        for (const auto& [name, wanted] : Floats)
            if (std::abs(Read(*animator, name) - wanted) > FLOAT_TOLERANCE) return false;
        return true;
    }

    std::string Observed(GameView& game) const override {
        std::optional<AnimatorRecord> animator = game.AnimatorOf(Name);
        if (!animator) return "no object named \"" + Name + "\" has an animator";
        std::string shown = Name + " plays \"" + animator->State + "\"";
        // Lists only the parameters the condition names, read the same way as in Holds.
        for (const auto& [name, wanted] : Floats)
            shown += ", " + name + " = " + std::to_string(Read(*animator, name));
        return shown;
    }

private:
    static float Read(const AnimatorRecord& animator, const std::string& name) {
        auto it = animator.Floats.find(name);
        return it == animator.Floats.end() ? 0.0f : it->second;
    }
};

}  // namespace

std::unique_ptr<Condition> ParseTransform(const Field& field, const ScenarioContext&) {
    field.ExpectObject({"of", "position", "scale", "rotation", "within"});
    if (!field.Has("of")) field.Refuse("needs \"of\"");
    auto check = std::make_unique<TransformCheck>();
    check->Name = field["of"].Name();
    if (field.Has("position")) check->Position = ReadVector(field["position"]);
    if (field.Has("scale")) check->Scale = ReadVector(field["scale"]);
    if (field.Has("rotation")) check->Rotation = ReadVector(field["rotation"]);
    // Zero is allowed and asks for an exact match.
    if (field.Has("within")) check->Within = static_cast<float>(field["within"].NumberFrom(0));
    if (!check->Position && !check->Scale && !check->Rotation)
        field.Refuse("needs at least one of \"position\", \"scale\" and \"rotation\"");
    return check;
}

std::unique_ptr<Condition> ParseAnimator(const Field& field, const ScenarioContext&) {
    field.ExpectObject({"of", "state", "floats"});
    if (!field.Has("of")) field.Refuse("needs \"of\"");
    auto check = std::make_unique<AnimatorCheck>();
    check->Name = field["of"].Name();
    if (field.Has("state")) check->State = field["state"].Name();
    if (field.Has("floats")) {
        Field floats = field["floats"];
        // ExpectObject does not fit here, since parameter names are free and there is no list of
        // allowed keys.
        if (!floats.IsObject()) floats.Refuse("expected an object of parameter names and numbers");
        for (const auto& [name, value] : floats.Json().items())
            check->Floats[name] = static_cast<float>(floats[name].Number());
    }
    // An empty "floats" object counts as not given, so {"of": "Hero", "floats": {}} is refused.
    if (!check->State && check->Floats.empty()) field.Refuse("needs \"state\" or \"floats\"");
    return check;
}

}  // namespace shell
