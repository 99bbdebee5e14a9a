// Every key the game keeps in the phone's settings store, in one place, so a reader sees at once
// what the game remembers between starts. The spellings are the stored ones: phones already
// hold them, so they never change (typos included).
#pragma once

namespace game::StoredKeys {

// The player's registration: "" not registered; "Wait" registered on this phone, not yet sent;
// "Ok" stored by the event server.
inline constexpr const char* ALREADY_MADE_REGISTER = "AlreadyMadeRegister";
inline constexpr const char* USER_NAME = "UserName";
inline constexpr const char* USER_EMAIL = "UserEmail";
inline constexpr const char* USER_PHONE = "UserPhone";
inline constexpr const char* SHOPPING_CENTER = "ShoppingCenter";

// The hero the player chose (a character ID).
inline constexpr const char* CHOOSEN_CHARACTER = "ChoosenCharacter";

// The villain tapped on the hunt map, whose capture match is running (a character ID).
inline constexpr const char* CURRENT_CHARACTER_TO_SAVE = "CurrentCharacterToSave";

// Prefix of each character's captured flag ("1" captured, "" not): the key is prefix + ID.
inline constexpr const char* CAPTURE_PREFIX = "CAPTURE_PREFIX";

// The pace of villain appearances: when and where the last one appeared.
inline constexpr const char* LAST_ELEMENT_CREATED = "LastEggCreated";
inline constexpr const char* LAST_LATITUDE = "LastLatitude";
inline constexpr const char* LAST_LONGITUDE = "LastLongitude";

// The destinations of the last successful download, kept for off-line starts.
inline constexpr const char* DESTINY_JSON_NAME = "DestinyJsonRavokTrevalon";

// The event code this phone last had accepted.
inline constexpr const char* PASSWORD_SAVE = "PASSWORD_USED";

// 1 when this phone is on the event's allow-list of devices (the cave opens), 0 otherwise.
inline constexpr const char* ALLOWED_DEVICES = "ALLOWED_DEVICES";

}  // namespace game::StoredKeys
