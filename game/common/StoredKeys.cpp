/*
 * Turns typed keys into entries of the settings store and back. Enumerations go through a table of
 * texts indexed by the enumerator's value, while bools and plain strings go straight to the
 * store's own calls. Keys with a default ask the store whether the key exists before reading it.
 * Writes hand back the store's own result.
 */
#include "game/common/StoredKeys.h"

#include <array>
#include <utility>

#include "engine/core/Log.h"
#include "engine/storage/SettingsStore.h"

namespace game {

namespace {

// The stored texts of an enumeration, in the order of its members.
constexpr std::array<std::string_view, 3> REGISTRATION_TEXTS{"", "Wait", "Ok"};
// Only writing uses this table; reading a capture mark just asks whether the text is empty.
constexpr std::array<std::string_view, 2> CAPTURE_TEXTS{"", "1"};

// The position of the matching text becomes the enumerator, so the enumerators must count up from
// 0 in table order: "Wait" matches at index 1, which is Registration::WAIT.
template <class E, size_t N>
E ReadChoice(std::string_view key, E fallback, const std::array<std::string_view, N>& texts) {
    if (!engine::Settings().HasKey(key)) return fallback;
    const std::string stored = engine::Settings().GetString(key);
    for (size_t i = 0; i < N; ++i)
        if (texts[i] == stored) return static_cast<E>(i);
    engine::Debug::LogError("[Settings] \"" + std::string(key) + "\" holds \"" + stored +
                            "\", which it never stores; it reads as \"" +
                            std::string(texts[static_cast<size_t>(fallback)]) + "\".");
    return fallback;
}

template <class E, size_t N>
bool WriteChoice(std::string_view key, E value, const std::array<std::string_view, N>& texts) {
    // The value indexes the table unchecked, so a new enumerator needs its text added.
    return engine::Settings().SetString(key, texts[static_cast<size_t>(value)]);
}

}  // namespace

std::string StoredKey<std::string>::Read() const { return engine::Settings().GetString(Name); }

bool StoredKey<std::string>::Write(std::string_view value) const {
    return engine::Settings().SetString(Name, value);
}

template <>
bool StoredKey<bool>::Read() const {
    // Any present integer other than 1 reads as false, even where Default is true.
    return engine::Settings().HasKey(Name) ? engine::Settings().GetInt(Name) == 1 : Default;
}

template <>
bool StoredKey<bool>::Write(const bool& value) const {
    return engine::Settings().SetInt(Name, value ? 1 : 0);
}

template <>
Registration StoredKey<Registration>::Read() const {
    return ReadChoice(Name, Default, REGISTRATION_TEXTS);
}

template <>
bool StoredKey<Registration>::Write(const Registration& value) const {
    return WriteChoice(Name, value, REGISTRATION_TEXTS);
}

template <>
CaptureMark StoredKey<CaptureMark>::Read() const {
    if (!engine::Settings().HasKey(Name)) return Default;
    return engine::Settings().GetString(Name).empty() ? CaptureMark::NONE : CaptureMark::CAPTURED;
}

template <>
bool StoredKey<CaptureMark>::Write(const CaptureMark& value) const {
    return WriteChoice(Name, value, CAPTURE_TEXTS);
}

}  // namespace game
