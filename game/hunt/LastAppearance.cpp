#include "game/hunt/LastAppearance.h"

#include <cmath>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/platform/Locale.h"
#include "engine/storage/SettingsStore.h"
#include "game/common/StoredKeys.h"

namespace game {
namespace {

// The three stored texts of the installed store, and what they read as (worked out once per
// text, not on every step).
struct Memory {
    // The store the texts come from; compared, never followed.
    const engine::SettingsStore* Store = nullptr;
    // Alive while the write observer that keeps the texts current is registered on that
    // store: the observer holds it and goes with the store.
    std::weak_ptr<const void> Watch;
    std::string TimeText;
    std::string LatitudeText;
    std::string LongitudeText;
    std::optional<std::optional<engine::LocalDateTime>> ParsedTime;
    std::optional<LatLon> ParsedPlace;
};

Memory& TheMemory() {
    static Memory memory;
    return memory;
}

void Keep(Memory& memory, std::string_view key, std::string_view text) {
    if (key == StoredKeys::LAST_ELEMENT_CREATED.Name) {
        memory.TimeText = text;
        memory.ParsedTime.reset();
    } else if (key == StoredKeys::LAST_LATITUDE.Name) {
        memory.LatitudeText = text;
        memory.ParsedPlace.reset();
    } else if (key == StoredKeys::LAST_LONGITUDE.Name) {
        memory.LongitudeText = text;
        memory.ParsedPlace.reset();
    }
}

// The memory of the installed store: loaded from it once, then kept current by its writes. A
// new store (a new run, a test's own) is loaded afresh.
Memory& Current() {
    Memory& memory = TheMemory();
    engine::SettingsStore& store = engine::Settings();
    if (memory.Store == &store && !memory.Watch.expired()) return memory;

    memory = Memory{};
    memory.Store = &store;
    auto watch = std::make_shared<const int>(0);
    memory.Watch = watch;
    store.OnWrite([watch, observed = &store](const engine::SettingsWrite& write) {
        Memory& current = TheMemory();
        if (current.Store != observed || current.Watch.lock() != watch) return;
        // A text reads as written; an integer or a removed key reads as the empty text.
        bool text = write.Type == engine::SettingsWrite::Kind::TEXT;
        Keep(current, write.Key, text ? write.Value : std::string_view());
    });
    for (const StoredKey<std::string>& key :
         {StoredKeys::LAST_ELEMENT_CREATED, StoredKeys::LAST_LATITUDE, StoredKeys::LAST_LONGITUDE})
        Keep(memory, key.Name, key.Read());
    return memory;
}

// A value that does not read is reported once, not on every step.
void ReportOnce(std::string& reported, const std::string& value, const std::string& line) {
    if (reported == value) return;
    reported = value;
    engine::Debug::LogError(line);
}

// A stored coordinate: the machine form the hunt writes, within the range of degrees.
std::optional<float> ParseDegrees(const std::string& text, float limit) {
    std::optional<double> value = engine::ParseInvariant(text);
    if (!value || std::abs(*value) > limit) return std::nullopt;
    return static_cast<float>(*value);
}

std::optional<engine::LocalDateTime> ParseTime(const std::string& text) {
    if (text.empty()) return std::nullopt;
    std::optional<engine::LocalDateTime> parsed = engine::LocalDateTime::Parse(text);
    static std::string reported;
    if (!parsed)
        ReportOnce(reported, text,
                   "[Hunt] The stored time of the last villain, \"" + text +
                       "\", does not read as a date and time; counting as none.");
    return parsed;
}

LatLon ParsePlace(const std::string& latitude, const std::string& longitude) {
    if (latitude.empty() || longitude.empty()) return {0, 0, false};
    std::optional<float> lat = ParseDegrees(latitude, 90);
    std::optional<float> lon = ParseDegrees(longitude, 180);
    if (!lat || !lon) {
        static std::string reported;
        ReportOnce(reported, latitude + ";" + longitude,
                   "[Hunt] The stored place of the last villain, \"" + latitude + "\", \"" +
                       longitude + "\", does not read as a position; counting as none.");
        return {0, 0, false};
    }
    return {*lat, *lon};
}

}  // namespace

std::optional<engine::LocalDateTime> LastAppearance::Time() {
    Memory& memory = Current();
    if (!memory.ParsedTime) memory.ParsedTime = ParseTime(memory.TimeText);
    return *memory.ParsedTime;
}

LatLon LastAppearance::Place() {
    Memory& memory = Current();
    if (!memory.ParsedPlace)
        memory.ParsedPlace = ParsePlace(memory.LatitudeText, memory.LongitudeText);
    return *memory.ParsedPlace;
}

void LastAppearance::Record(const engine::LocalDateTime& when, const LatLon& where) {
    // Loaded first, so that the store's answer to these writes finds the memory watching.
    Current();
    engine::Locale machine = engine::Locale::Invariant();
    StoredKeys::LAST_ELEMENT_CREATED.Write(when.ToIso());
    StoredKeys::LAST_LATITUDE.Write(engine::FormatGeneral(where.Latitude, machine));
    StoredKeys::LAST_LONGITUDE.Write(engine::FormatGeneral(where.Longitude, machine));
}

}  // namespace game
