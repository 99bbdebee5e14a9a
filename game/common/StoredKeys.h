// Every key the game keeps in the phone's settings store, in one place, each declared with the
// type of what it holds and what it reads as while absent, so a reader sees at once what the
// game remembers between starts and a writer cannot store the wrong form. The spellings and
// the stored texts are the ones phones already hold, so they never change (typos included).
#pragma once

#include <string>
#include <string_view>

namespace game {

// The player's registration: stored as "" not registered, "Wait" registered on this phone and
// not yet sent, "Ok" stored by the event server.
enum class Registration { NONE, WAIT, OK };

// A character's captured flag: stored as "1" captured, "" not (any text but "" reads as
// captured).
enum class CaptureMark { NONE, CAPTURED };

// A key of the settings store holding a T, read as Default while absent. A text reads as the
// text; a bool is stored as the integer 1 or 0; Registration and CaptureMark as their texts
// above (a registration text that is none of them reads as Default, with an error line).
template <class T>
struct StoredKey {
    std::string_view Name;
    T Default{};

    // The value under the key, or Default.
    T Read() const;
    // Stores the value under the key; true once it is on disk.
    bool Write(const T& value) const;
};

// A text key; absent, it reads as "".
template <>
struct StoredKey<std::string> {
    std::string_view Name;

    std::string Read() const;
    bool Write(std::string_view value) const;
};

template <>
bool StoredKey<bool>::Read() const;
template <>
bool StoredKey<bool>::Write(const bool& value) const;
template <>
Registration StoredKey<Registration>::Read() const;
template <>
bool StoredKey<Registration>::Write(const Registration& value) const;
template <>
CaptureMark StoredKey<CaptureMark>::Read() const;
template <>
bool StoredKey<CaptureMark>::Write(const CaptureMark& value) const;

namespace StoredKeys {

// The player's registration and the form it was made with.
inline constexpr StoredKey<Registration> ALREADY_MADE_REGISTER{"AlreadyMadeRegister",
                                                               Registration::NONE};
inline constexpr StoredKey<std::string> USER_NAME{"UserName"};
inline constexpr StoredKey<std::string> USER_EMAIL{"UserEmail"};
inline constexpr StoredKey<std::string> USER_PHONE{"UserPhone"};
inline constexpr StoredKey<std::string> SHOPPING_CENTER{"ShoppingCenter"};

// The hero the player chose (a character ID).
inline constexpr StoredKey<std::string> CHOOSEN_CHARACTER{"ChoosenCharacter"};

// The villain tapped on the hunt map, whose capture match is running (a character ID).
inline constexpr StoredKey<std::string> CURRENT_CHARACTER_TO_SAVE{"CurrentCharacterToSave"};

// Prefix of each character's captured flag, a StoredKey<CaptureMark> whose name is the prefix
// followed by the character's ID.
inline constexpr const char* CAPTURE_PREFIX = "CAPTURE_PREFIX";

// The pace of villain appearances: when (an ISO date and time) and where (decimal degrees) the
// last one appeared.
inline constexpr StoredKey<std::string> LAST_ELEMENT_CREATED{"LastEggCreated"};
inline constexpr StoredKey<std::string> LAST_LATITUDE{"LastLatitude"};
inline constexpr StoredKey<std::string> LAST_LONGITUDE{"LastLongitude"};

// The destinations of the last successful download (the server's answer), kept for off-line
// starts.
inline constexpr StoredKey<std::string> DESTINY_JSON_NAME{"DestinyJsonRavokTrevalon"};

// The event code this phone last had accepted.
inline constexpr StoredKey<std::string> PASSWORD_SAVE{"PASSWORD_USED"};

// Whether this phone was on the event's allow-list of devices at the last online check (the
// cave opens).
inline constexpr StoredKey<bool> ALLOWED_DEVICES{"ALLOWED_DEVICES", false};

}  // namespace StoredKeys

}  // namespace game
