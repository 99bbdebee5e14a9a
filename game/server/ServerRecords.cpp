/*
 * Turns the server's JSON into typed records and builds the texts and the form that go with them.
 * Text is parsed into a JSON tree, then get<>() picks the from_json overload for the wanted type,
 * and these overloads pull out fields with helpers that throw ShapeError on a wrong type. Read
 * turns such exceptions into an error text, so the Try functions return nothing plus a reason,
 * while the Parse functions log the reason and return an empty collection. One bad entry therefore
 * refuses its whole list.
 */
#include "game/server/ServerRecords.h"

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"

namespace game {

namespace {

using nlohmann::json;

// A value that is JSON but not of the shape a record expects.
struct ShapeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string Quoted(std::string_view key) { return "\"" + std::string(key) + "\""; }

// The value under key, or nullptr when it is missing or null (both read as the default).
const json* Field(const json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return nullptr;
    // Points into the caller's tree, so it is valid only while that tree lives unchanged.
    return &*it;
}

// The library's find reports "not found" on a value that is no object, so without this check a 5
// or a [] would read as a record full of defaults.
void RequireObject(const json& value, const std::string& what) {
    if (!value.is_object()) throw ShapeError(what + " is not an object");
}

std::string ReadText(const json& object, const char* key) {
    const json* value = Field(object, key);
    if (!value) return "";
    if (!value->is_string()) throw ShapeError(Quoted(key) + " is not a text");
    return value->get<std::string>();
}

double ReadNumber(const json& object, const char* key) {
    const json* value = Field(object, key);
    if (!value) return 0;
    // Whole numbers pass too, so -23 reads as -23.0, but the quoted text "-23.5" is refused.
    if (!value->is_number()) throw ShapeError(Quoted(key) + " is not a number");
    return value->get<double>();
}

// WordPress sends ids as numbers; other servers may send text. Both become the decimal text,
// so that a destination's id compares equal to the destination field of its codes.
std::string ReadId(const json& object, const char* key) {
    const json* value = Field(object, key);
    if (!value) return "";
    // Text is kept unchanged: 42 and "42" both give "42", while "042" stays "042" and matches
    // neither.
    if (value->is_string()) return value->get<std::string>();
    // Tested before the signed case because is_number_integer is true for unsigned values as well,
    // and those above 9223372036854775807 do not fit in an int64.
    if (value->is_number_unsigned()) return std::to_string(value->get<std::uint64_t>());
    if (value->is_number_integer()) return std::to_string(value->get<std::int64_t>());
    if (value->is_number_float()) {
        double number = value->get<double>();
        // Below 9.0e15, which is under 2^53, a double holds every whole number exactly and the
        // cast cannot overflow. 12.0 becomes "12"; 12.5 is refused.
        if (std::isfinite(number) && number == std::trunc(number) && std::fabs(number) < 9.0e15)
            return std::to_string(static_cast<std::int64_t>(number));
        throw ShapeError(Quoted(key) + " is not a whole number");
    }
    throw ShapeError(Quoted(key) + " is neither a number nor a text");
}

// A missing nested record becomes a default one, but a value that is present must be an object.
template <class T>
T ReadRecord(const json& object, const char* key) {
    const json* value = Field(object, key);
    if (!value) return T{};
    RequireObject(*value, Quoted(key));
    return value->get<T>();
}

// Builds the list aside and hands it over at the end, so a throw on a late entry leaves the
// caller's vector as it was.
template <class Record>
void ReadInfo(const json& object, std::vector<Record>& info) {
    RequireObject(object, "the answer");
    const json* array = Field(object, "info");
    // Unlike other fields, "info" has no default: missing or null is an error, whereas an empty
    // array is a valid list of nothing.
    if (!array) throw ShapeError("the answer has no \"info\"");
    if (!array->is_array()) throw ShapeError("the answer is not a JSON array");
    std::vector<Record> records;
    records.reserve(array->size());
    for (std::size_t i = 0; i < array->size(); ++i) {
        const json& entry = (*array)[i];
        try {
            RequireObject(entry, "it");
            records.push_back(entry.get<Record>());
        } catch (const ShapeError& e) {
            // Adds the position, counted from 0: a fractional id in the third entry reads 'entry
            // 2: "id" is not a whole number'.
            throw ShapeError("entry " + std::to_string(i) + ": " + e.what());
        }
    }
    info = std::move(records);
}

// The text parsed, or nothing and why in error. The parser's own message quotes the text it
// read; the position (or the field of a number out of range) is enough.
std::optional<json> ParseText(std::string_view text, std::string& error) {
    engine::JsonTextError problem;
    std::optional<json> parsed = engine::ParseJsonText(text, problem);
    if (parsed) return parsed;
    if (problem.OutOfRange)
        error = (problem.Field.empty() ? std::string("the answer") : Quoted(problem.Field)) +
                ": number out of range";
    else
        error = "not valid JSON (byte " + std::to_string(problem.Byte) + " of " +
                std::to_string(text.size()) + ")";
    return std::nullopt;
}

// ShapeError and the library's exceptions share no base below std::exception, hence two handlers;
// anything else, such as running out of memory, passes through.
template <class Collection>
std::optional<Collection> Read(const json& wrapped, std::string& error) {
    try {
        return wrapped.get<Collection>();
    } catch (const ShapeError& e) {
        error = e.what();
    } catch (const json::exception& e) {
        error = e.what();
    }
    return std::nullopt;
}

// Expects text that is already wrapped; a bare array is refused as "the answer is not an object".
template <class Collection>
std::optional<Collection> TryParse(std::string_view text, std::string& error) {
    std::optional<json> parsed = ParseText(text, error);
    if (!parsed) return std::nullopt;
    return Read<Collection>(*parsed, error);
}

template <class Collection>
std::optional<Collection> TryReadAnswer(std::string_view body, std::string& error) {
    std::optional<json> parsed = ParseText(body, error);
    if (!parsed) return std::nullopt;
    // Wraps the parsed tree instead of the text, so the body is not copied into a longer string
    // and error positions refer to the body itself. After WrapAnswer they would be 9 bytes higher.
    json wrapped = json::object();
    wrapped["info"] = std::move(*parsed);
    return Read<Collection>(wrapped, error);
}

// The caller cannot tell a failure from an empty list; only the log line does.
template <class Collection>
Collection ParseOrEmpty(std::string_view text, const char* what) {
    std::string error;
    std::optional<Collection> parsed = TryParse<Collection>(text, error);
    if (parsed) return std::move(*parsed);
    engine::Debug::LogError(std::string("[REST] Cannot read the ") + what + ": " + error);
    return Collection{};
}

}  // namespace

engine::WebForm ClientForm::ToForm() const {
    engine::WebForm form;
    form.AddField("clientes_ravok_name", Name);
    form.AddField("clientes_ravok_email", Email);
    form.AddField("clientes_ravok_phone", Phone);
    form.AddField("clientes_ravok_shopping", Shopping);
    form.AddField("clientes_ravok_uniqueID", UniqueID);
    return form;
}

// The body is not checked here; if it is broken, that shows when the wrapped text is parsed. "[]"
// becomes '{ "info":[]}'.
std::string WrapAnswer(std::string_view body) {
    std::string wrapped = "{ \"info\":";
    wrapped.append(body);
    wrapped.push_back('}');
    return wrapped;
}

// Joins as text, without parsing, so the records keep their exact spelling. The first and last
// character of each trimmed page are cut off unchecked, which is why each must be an array. "[1]",
// " [ ] " and "[2,3]" give "[1,2,3]"; no pages at all give "[]".
std::string JoinPages(const std::vector<std::string>& pages) {
    if (pages.size() == 1) return pages.front();
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    std::string joined = "[";
    for (std::string_view page : pages) {
        while (!page.empty() && isSpace(page.front())) page.remove_prefix(1);
        while (!page.empty() && isSpace(page.back())) page.remove_suffix(1);
        // Inside the page's brackets.
        std::string_view records = page.size() >= 2 ? page.substr(1, page.size() - 2) : "";
        while (!records.empty() && isSpace(records.front())) records.remove_prefix(1);
        // An empty page adds nothing; going on would leave a stray comma.
        if (records.empty()) continue;
        // A length of 1 means only the opening bracket is there, so the first records get no
        // comma.
        if (joined.size() > 1) joined += ',';
        joined.append(records);
    }
    joined += ']';
    return joined;
}

void from_json(const json& value, TitleWP& record) {
    record.Rendered = ReadText(value, "rendered");
}

void from_json(const json& value, BetterFeaturedImage& record) {
    record.SourceUrl = ReadText(value, "source_url");
}

// Fills a local record and moves it over at the end, so a throw part-way leaves the target
// untouched.
void from_json(const json& value, Destiny& record) {
    Destiny read;
    read.Id = ReadId(value, "id");
    read.Title = ReadRecord<TitleWP>(value, "title");
    read.DestinosRavokInitialDate = ReadText(value, "destinos_ravok_initial_date");
    read.DestinosRavokFinalDate = ReadText(value, "destinos_ravok_final_date");
    // Coordinates must be JSON numbers, while the minimum distance below must be text: an unquoted
    // 500 there refuses the entry.
    read.DestinosRavokLatitude = ReadNumber(value, "destinos_ravok_latitude");
    read.DestinosRavokLongitude = ReadNumber(value, "destinos_ravok_longitude");
    read.DestinosRavokGoogleMaps = ReadText(value, "destinos_ravok_google_maps");
    read.DestinosRavokBanner = ReadText(value, "destinos_ravok_banner");
    read.DestinosRavokUsePasswords = ReadText(value, "destinos_ravok_use_passwords");
    read.DestinosRavokMinimumDistance = ReadText(value, "destinos_ravok_minimum_distance");
    read.BetterFeaturedImage = ReadRecord<BetterFeaturedImage>(value, "better_featured_image");
    record = std::move(read);
}

void from_json(const json& value, Password& record) {
    Password read;
    read.Id = ReadId(value, "id");
    read.PasswordRavokPassword = ReadText(value, "password_ravok_password");
    read.PasswordRavokUsedPassword = ReadText(value, "password_ravok_used_password");
    // Read as text, not with ReadId, so a destination id sent here as a number is refused.
    read.PasswordRavokPasswordsShopping = ReadText(value, "password_ravok_passwords_shopping");
    read.PasswordRavokPasswordsShoppingName =
        ReadText(value, "password_ravok_passwords_shopping_name");
    record = std::move(read);
}

void from_json(const json& value, AllowedDevicesRavok& record) {
    AllowedDevicesRavok read;
    read.Id = ReadId(value, "id");
    read.AlloweddevicesRavokId = ReadText(value, "alloweddevices_ravok_id");
    record = std::move(read);
}

// Reads four of the five values ClientForm sends; the unique ID is not among them.
void from_json(const json& value, Client& record) {
    Client read;
    read.ClientesRavokName = ReadText(value, "clientes_ravok_name");
    read.ClientesRavokEmail = ReadText(value, "clientes_ravok_email");
    read.ClientesRavokPhone = ReadText(value, "clientes_ravok_phone");
    read.ClientesRavokShopping = ReadText(value, "clientes_ravok_shopping");
    record = std::move(read);
}

// The vector's element type tells ReadInfo which record overload to use for the entries.
void from_json(const json& value, DestinyCollection& record) { ReadInfo(value, record.Info); }
void from_json(const json& value, PasswordsCollection& record) { ReadInfo(value, record.Info); }
void from_json(const json& value, AllowedDevicesCollection& record) {
    ReadInfo(value, record.Info);
}

// The templates are local to this source file, so other code reaches them through these named
// functions.
std::optional<DestinyCollection> TryParseDestinyCollection(std::string_view text,
                                                           std::string& error) {
    return TryParse<DestinyCollection>(text, error);
}
std::optional<PasswordsCollection> TryParsePasswordsCollection(std::string_view text,
                                                               std::string& error) {
    return TryParse<PasswordsCollection>(text, error);
}
std::optional<AllowedDevicesCollection> TryParseAllowedDevicesCollection(std::string_view text,
                                                                         std::string& error) {
    return TryParse<AllowedDevicesCollection>(text, error);
}

// Takes the bare array; an already wrapped answer would be wrapped twice and refused as "not a
// JSON array".
std::optional<DestinyCollection> TryReadDestinyAnswer(std::string_view body, std::string& error) {
    return TryReadAnswer<DestinyCollection>(body, error);
}
std::optional<PasswordsCollection> TryReadPasswordsAnswer(std::string_view body,
                                                          std::string& error) {
    return TryReadAnswer<PasswordsCollection>(body, error);
}
std::optional<AllowedDevicesCollection> TryReadAllowedDevicesAnswer(std::string_view body,
                                                                    std::string& error) {
    return TryReadAnswer<AllowedDevicesCollection>(body, error);
}

// The second argument only names the list in the log line, as in "[REST] Cannot read the
// destinations: ...".
DestinyCollection ParseDestinyCollection(std::string_view text) {
    return ParseOrEmpty<DestinyCollection>(text, "destinations");
}
PasswordsCollection ParsePasswordsCollection(std::string_view text) {
    return ParseOrEmpty<PasswordsCollection>(text, "event codes");
}
AllowedDevicesCollection ParseAllowedDevicesCollection(std::string_view text) {
    return ParseOrEmpty<AllowedDevicesCollection>(text, "allowed devices");
}

}  // namespace game
