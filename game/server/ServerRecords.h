// The JSON records the game exchanges with the event server, with their explicit mappings.
// Each field is named after its JSON key in UpperCamelCase; a missing key (or a null) reads as
// the empty text or 0, keys not listed are ignored, and "id" is read as its decimal text
// whether it arrives as a number or as a text.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/net/WebRequest.h"

namespace game {

// A destination's display name as WordPress renders it.
struct TitleWP {
    std::string Rendered;  // "rendered"
};

// A destination's thumbnail picture.
struct BetterFeaturedImage {
    std::string SourceUrl;  // "source_url"
};

// One event destination (a shopping centre) as the server lists it.
struct Destiny {
    std::string Id;                                 // "id"
    game::TitleWP Title;                            // "title"
    std::string DestinosRavokInitialDate;           // day/month/year
    std::string DestinosRavokFinalDate;             // day/month/year
    double DestinosRavokLatitude = 0;               // degrees
    double DestinosRavokLongitude = 0;              // degrees
    std::string DestinosRavokGoogleMaps;            // map link
    std::string DestinosRavokBanner;                // banner picture URL
    std::string DestinosRavokUsePasswords;          // "1" or "on" when an event code is needed
    std::string DestinosRavokMinimumDistance;       // metres, as decimal text
    game::BetterFeaturedImage BetterFeaturedImage;  // "better_featured_image"
};

// One event code record.
struct Password {
    std::string Id;                                  // "id", used in the path that marks it
    std::string PasswordRavokPassword;               // the code the player types
    std::string PasswordRavokUsedPassword;           // "on" once a device has used it
    std::string PasswordRavokPasswordsShopping;      // id of the destination it belongs to
    std::string PasswordRavokPasswordsShoppingName;  // that destination's name
};

// One device on the allow-list.
struct AllowedDevicesRavok {
    std::string Id;                     // "id"
    std::string AlloweddevicesRavokId;  // a device's unique identifier
};

// A registered player as the server lists it to its operator.
struct Client {
    std::string ClientesRavokName;
    std::string ClientesRavokEmail;
    std::string ClientesRavokPhone;
    std::string ClientesRavokShopping;
};

// The player registration the game POSTs, as a URL-encoded form.
struct ClientForm {
    std::string Name;
    std::string Email;
    std::string Phone;
    std::string Shopping;
    std::string UniqueID;

    // The form with the server's field names, in the order the server documents them.
    engine::WebForm ToForm() const;
};

// The collections: a stored answer is { "info": <the server's array> }.
struct DestinyCollection {
    std::vector<Destiny> Info;
};
struct PasswordsCollection {
    std::vector<Password> Info;
};
struct AllowedDevicesCollection {
    std::vector<AllowedDevicesRavok> Info;
};

// Makes a collection answer the value of "info": a brace, one space, "info" in quotes, a colon,
// the body exactly as received and a closing brace.
std::string WrapAnswer(std::string_view body);

// The pages of one collection answer as one array: each page's records, in page order, as
// received. Each page must be a JSON array (as the readers below check); a single page comes
// back exactly as it was.
std::string JoinPages(const std::vector<std::string>& pages);

// Reads a wrapped answer into its collection. Text that is not JSON or not of the expected
// shape (an object where an array belongs, an entry that is no object, a field of the wrong
// type) gives no collection and says why in error; no partial record is ever returned.
std::optional<DestinyCollection> TryParseDestinyCollection(std::string_view text,
                                                           std::string& error);
std::optional<PasswordsCollection> TryParsePasswordsCollection(std::string_view text,
                                                               std::string& error);
std::optional<AllowedDevicesCollection> TryParseAllowedDevicesCollection(std::string_view text,
                                                                         std::string& error);

// Reads a server's answer as received (the bare array, before wrapping) into its collection,
// parsing it once; the same refusals as above.
std::optional<DestinyCollection> TryReadDestinyAnswer(std::string_view body, std::string& error);
std::optional<PasswordsCollection> TryReadPasswordsAnswer(std::string_view body,
                                                          std::string& error);
std::optional<AllowedDevicesCollection> TryReadAllowedDevicesAnswer(std::string_view body,
                                                                    std::string& error);

// The same, for the Parts that read the stored answers: a bad text gives an empty collection
// and one "[REST]" error line.
DestinyCollection ParseDestinyCollection(std::string_view text);
PasswordsCollection ParsePasswordsCollection(std::string_view text);
AllowedDevicesCollection ParseAllowedDevicesCollection(std::string_view text);

// Explicit mappings. The readers throw on a wrong shape; the parsers above catch that.
void from_json(const nlohmann::json& value, TitleWP& record);
void from_json(const nlohmann::json& value, BetterFeaturedImage& record);
void from_json(const nlohmann::json& value, Destiny& record);
void from_json(const nlohmann::json& value, Password& record);
void from_json(const nlohmann::json& value, AllowedDevicesRavok& record);
void from_json(const nlohmann::json& value, Client& record);
void from_json(const nlohmann::json& value, DestinyCollection& record);
void from_json(const nlohmann::json& value, PasswordsCollection& record);
void from_json(const nlohmann::json& value, AllowedDevicesCollection& record);

}  // namespace game
