/*
 * Matches the graphics processor's name against known families to get a tier and a power factor,
 * and falls back on memory size to limit textures when nothing matches. GetGPUPower is the caching
 * entrance: a stored power of 0 means not yet classified. GetGPUPower_Android does the matching
 * and also writes the tier, the unknown flag and the texture limit, which is why
 * MasterTextureLimit goes through the classification first. All results are static and last until
 * Reset.
 */
#include "game/device/Devices.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <initializer_list>
#include <string_view>

#include "engine/core/DeviceInfo.h"
#include "engine/core/Log.h"

namespace game::K7QGames {

namespace {

// A graphics processor family and generation: the name starts with one text and ends with
// the other ("adreno (tm) 540", "mali-g72").
struct Gpu {
    // Both texts must be lower case, as the name is lowered before the comparison; whatever stands
    // between them is ignored.
    std::string_view Starts;
    std::string_view Ends;
};

bool IsAny(std::string_view g, std::initializer_list<Gpu> gpus) {
    return std::any_of(gpus.begin(), gpus.end(), [&](const Gpu& gpu) {
        return g.starts_with(gpu.Starts) && g.ends_with(gpu.Ends);
    });
}

// The shortest text that reads back as the same float, with a point: 1.25, 0.9, 1.
std::string PowerText(float power) {
    char text[32];
    // The result carries no terminating zero, so the string is built from the range up to end. The
    // buffer exceeds the longest shortest-form float, so the error code is not needed.
    auto end = std::to_chars(text, text + sizeof text, power).ptr;
    return std::string(text, end);
}

}  // namespace

int Devices::MasterTextureLimit() {
    // Called for its side effect on the limit. Since even the fallback power is above 0, one call
    // is enough to fill the cache.
    if (lastFoundGPUPower == 0) GetGPUPower();
    return masterTextureLimit;
}

float Devices::GetGPUPower() {
    if (lastFoundGPUPower > 0)
        engine::Debug::Log("[RS] Already got GPU Power: " + PowerText(lastFoundGPUPower));
    else
        lastFoundGPUPower = GetGPUPower_Android();
    return lastFoundGPUPower;
}

float Devices::GetGPUPower_Android() {
    const engine::DeviceInfo& device = engine::Device();
    std::string g = device.GraphicsDeviceName;
    // The unsigned char parameter matters: tolower is undefined for negative char values. The
    // model is not lowered, so its comparisons are case-sensitive.
    std::transform(g.begin(), g.end(), g.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const std::string& m = device.Model;
    auto modelContains = [&](std::string_view text) { return m.find(text) != std::string::npos; };

    float power = 0;
    // A later call overwrites an earlier one, which lets the headset models below overrule the
    // processor: "Oculus Quest" ends with 1.35 whatever the chain found.
    auto found = [&](Tiers tier, float value) {
        CurrentTier = tier;
        power = value;
    };
    if (IsAny(g, {{"adreno", "405"}}))
        found(Tiers::Tier1_GalaxyS6, 0.9f);
    else if (IsAny(g, {{"mali", "t760"}, {"adreno", "330"}, {"adreno", "420"}}))
        found(Tiers::Tier1_GalaxyS6, modelContains("910") || modelContains("915") ? 0.7f : 1.0f);
    else if (IsAny(g, {{"adreno", "530"}, {"mali", "t880"}}))
        found(Tiers::Tier2_GalaxyS7, 1.15f);
    else if (IsAny(g, {{"adreno", "540"}, {"mali", "g71"}})) {
        if (m.ends_with("Pico G2"))
            found(Tiers::Tier1_GalaxyS6, 1.0f);
        else
            found(Tiers::Tier3_GalaxyS8, 1.25f);
    } else if (IsAny(g, {{"adreno", "630"}, {"mali", "g72"}}))
        found(Tiers::Tier4_GalaxyS9, 1.35f);
    else if (IsAny(g, {{"adreno", "640"}, {"mali", "g76"}}))
        found(Tiers::Tier5_GalaxyS10, 1.45f);

    // Headsets whose graphics processor says less than their model.
    if (m == "Oculus Pacific")
        found(Tiers::Tier3_GalaxyS8, 1.25f);
    else if (m == "Oculus Quest")
        found(Tiers::Tier4_GalaxyS9, 1.35f);

    // Power is still 0 only if neither the processor nor the model matched.
    if (power > 0) {
        engine::Debug::Log("[RS] GPU Power '" + PowerText(power) + "' and Tier '" +
                           TierName(CurrentTier) + "' found for '" + m + " (" + g + ")'.");
        UnknowDevice = false;
        return power;
    }

    // An unknown graphics processor: let the memory size decide how much texture it can hold.
    constexpr float DEFAULT_POWER = 0.9f;
    // Up to 1023 gives 2, up to 2047 gives 1, and more memory leaves the limit untouched, which is
    // 0 after a Reset.
    if (device.SystemMemorySize <= 1023)
        masterTextureLimit = 2;
    else if (device.SystemMemorySize <= 2047)
        masterTextureLimit = 1;
    UnknowDevice = true;
    engine::Debug::Log("[RS] GPU Power NOT found for '" + m + " (" + g + ")', using default '" +
                       PowerText(DEFAULT_POWER) + "'.");
    return DEFAULT_POWER;
}

std::string Devices::TierName(Tiers tier) {
    switch (tier) {
        case Tiers::None:
            return "None";
        case Tiers::Tier1_GalaxyS6:
            return "Tier1_GalaxyS6";
        case Tiers::Tier2_GalaxyS7:
            return "Tier2_GalaxyS7";
        case Tiers::Tier3_GalaxyS8:
            return "Tier3_GalaxyS8";
        case Tiers::Tier4_GalaxyS9:
            return "Tier4_GalaxyS9";
        case Tiers::Tier5_GalaxyS10:
            return "Tier5_GalaxyS10";
        case Tiers::All:
            return "All";
    }
    // Reached by combined tiers: Tier1 and Tier2 together are 3, which has no case and prints as
    // "3".
    return std::to_string(static_cast<int>(tier));
}

// Zeroing the power is what makes the next query classify again. The tier and the limit need
// clearing too, because an unknown device does not write the tier and a recognised one does not
// write the limit.
void Devices::Reset() {
    CurrentTier = Tiers::None;
    UnknowDevice = false;
    lastFoundGPUPower = 0;
    masterTextureLimit = 0;
}

}  // namespace game::K7QGames
