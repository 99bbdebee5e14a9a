#include "game/geo/DestinationCatalogue.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <optional>
#include <utility>

#include "engine/core/DeviceInfo.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/net/WebLimits.h"
#include "engine/net/WebRequest.h"
#include "engine/platform/Locale.h"
#include "engine/render/PictureBudget.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/Folders.h"
#include "game/common/ShownPictures.h"
#include "game/common/StoredKeys.h"
#include "game/server/Authorization.h"
#include "game/server/RenderedText.h"
#include "game/server/WebConnection.h"

namespace game {
namespace {

constexpr const char* IMAGES_FOLDER = "Pomerin-Zuldaveka";

std::string Upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Removes every occurrence in one left-to-right pass (what is left behind is not searched again).
std::string RemoveAll(std::string_view text, std::string_view what) {
    std::string out;
    size_t from = 0;
    for (size_t at = text.find(what); at != std::string_view::npos; at = text.find(what, from)) {
        out.append(text.substr(from, at - from));
        from = at + what.size();
    }
    out.append(text.substr(from));
    return out;
}

// The path of a URL: after the scheme and the authority, up to the query or the fragment.
std::string_view UrlPath(std::string_view url) {
    if (size_t end = url.find_first_of("?#"); end != std::string_view::npos)
        url = url.substr(0, end);
    size_t colon = url.find(':');
    bool scheme = colon != std::string_view::npos && colon > 0 &&
                  std::isalpha(static_cast<unsigned char>(url[0]));
    for (size_t i = 1; scheme && i < colon; ++i) {
        unsigned char c = static_cast<unsigned char>(url[i]);
        scheme = std::isalnum(c) || c == '+' || c == '-' || c == '.';
    }
    if (!scheme) return url;
    std::string_view rest = url.substr(colon + 1);
    if (!rest.starts_with("//")) return rest;
    rest.remove_prefix(2);
    size_t slash = rest.find('/');
    return slash == std::string_view::npos ? std::string_view("/") : rest.substr(slash);
}

// Path segments as a URL parser gives them: each directory segment keeps its trailing '/'.
std::vector<std::string_view> Segments(std::string_view path) {
    std::vector<std::string_view> segments;
    size_t from = 0;
    while (from < path.size()) {
        size_t slash = path.find('/', from);
        size_t end = slash == std::string_view::npos ? path.size() : slash + 1;
        segments.push_back(path.substr(from, end - from));
        from = end;
    }
    return segments;
}

// FNV-1a of the text as eight hexadecimal digits: stable across runs and builds, so the copy
// written by one run is found by the next.
std::string Digest(std::string_view text) {
    uint32_t hash = 2166136261u;
    for (char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    static constexpr char HEX[] = "0123456789abcdef";
    std::string digits(8, '0');
    for (int i = 7; i >= 0; --i, hash >>= 4) digits[static_cast<size_t>(i)] = HEX[hash & 15];
    return digits;
}

bool NamesPicture(std::string_view segment) {
    std::string upper = Upper(segment);
    return upper.find("JPG") != std::string::npos || upper.find("JPEG") != std::string::npos ||
           upper.find("PNG") != std::string::npos;
}

// The last path segment that names a picture, upper-cased with every "JPG", "JPEG" and "PNG"
// taken out and lower-cased again ("" when no segment names one): "Banner-Shop.png" gives
// "banner-shop.", to which the copy's own ending is added.
std::string PictureStem(std::string_view url) {
    std::vector<std::string_view> segments = Segments(UrlPath(url));
    for (auto it = segments.rbegin(); it != segments.rend(); ++it) {
        if (!NamesPicture(*it)) continue;
        std::string name = RemoveAll(Upper(*it), "JPG");
        name = RemoveAll(name, "JPEG");
        name = RemoveAll(name, "PNG");
        return Lower(name);
    }
    return "";
}

// The name comes from the server: anything but lower-case letters, digits, '.', '-' and '_'
// becomes '_', so it can never name a folder (no '/' or '\') and reads back through a file
// URL unchanged (no '%', '?' or '#').
std::string PlainFileName(std::string name) {
    for (char& c : name) {
        unsigned char u = static_cast<unsigned char>(c);
        bool plain =
            (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '.' || u == '-' || u == '_';
        if (!plain) c = '_';
    }
    return name;
}

// A file URL for a local path, escaping every byte a URL would read otherwise.
std::string FileUrlOf(std::string_view path) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string url = "file://";
    for (char c : path) {
        unsigned char u = static_cast<unsigned char>(c);
        if (std::isalnum(u) || u == '/' || u == '-' || u == '.' || u == '_' || u == '~') {
            url += c;
        } else {
            url += '%';
            url += HEX[u >> 4];
            url += HEX[u & 15];
        }
    }
    return url;
}

bool IsWebUrl(std::string_view url) {
    std::string lower = Lower(url.substr(0, 8));
    return lower.starts_with("http://") || lower.starts_with("https://");
}

// A whole decimal number, as the date texts write day, month and year.
std::optional<int> WholeNumber(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    if (text.empty() || text.size() > 9) return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

bool IsCalendarDay(int year, int month, int day) {
    static constexpr int DAYS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return day <= DAYS[month - 1] + (month == 2 && leap ? 1 : 0);
}

engine::Locale DeviceLocale() { return engine::Locale::Named(engine::Device().Locale); }

// The server writes numbers in machine form ("150.5"); a device with a decimal comma would
// read that as 1505, so the machine form is tried first and the device's own format after it
// (for a value typed as "150,5").
float ParseMinimumDistance(std::string_view text) {
    std::optional<double> value = engine::ParseInvariant(text);
    if (!value) value = engine::ParseNumber(text, DeviceLocale());
    if (!value) return DestinationCatalogue::DEFAULT_MINIMUM_DISTANCE;
    return static_cast<float>(*value);
}

bool UsesPassword(std::string_view text) { return text == "1" || Lower(text) == "on"; }

}  // namespace

engine::Task DestinationCatalogue::VerifyDestinations() {
    Destinies = {};
    std::string json;
    DestinyCollection records;
    if (engine::Ref<Authorization> client = Authorization::Instance) {
        // The client lives in the main scene and goes with it; a request it abandons must not
        // leave this pass waiting for the rest of the run, so the pass also ends when it goes.
        engine::TaskHandle request = RunTask(client->RequestDestinies());
        auto ended = [request, client] { return request.Done() || !client; };
        co_await engine::WaitUntil(ended);
        if (client) {
            json = client->DestinyJson;
            records = client->DestinyRecords;
        }
    } else {
        engine::Debug::LogError(
            "[Destinations] No event server client in the scene; using the destinations kept "
            "from the last load.");
    }
    std::string cached = StoredKeys::DESTINY_JSON_NAME.Read();

    // The client keeps only an answer that read as destinations, and hands it on read.
    if (!json.empty()) {
        StoredKeys::DESTINY_JSON_NAME.Write(json);
        Destinies = std::move(records);
        TransformDestiniesInDestinations(true);
    } else if (!cached.empty()) {
        Destinies = ParseDestinyCollection(cached);
        TransformDestiniesInDestinations(false);
    }

    AllowedHunting = !Destinations.empty();
    if (AllowedHunting)
        retryDelay = RETRY_FIRST_SECONDS;
    else
        RunTask(VerifyInternetToRestart());
}

void DestinationCatalogue::TransformDestiniesInDestinations(bool fromWeb) {
    Destinations.clear();
    Destinations.reserve(Destinies.Info.size());
    for (const Destiny& record : Destinies.Info) {
        auto destination = std::make_shared<Destination>();
        destination->ID = record.Id;
        destination->Name = PlainTextOf(record.Title.Rendered);
        destination->ExternalLink = record.DestinosRavokGoogleMaps;
        destination->Latitude = record.DestinosRavokLatitude;
        destination->Longitude = record.DestinosRavokLongitude;
        destination->EventInitDate = TreatDate(record.DestinosRavokInitialDate);
        destination->EventFinalDate = TreatDate(record.DestinosRavokFinalDate);
        destination->Banner = record.DestinosRavokBanner;
        destination->MinimumDistance = ParseMinimumDistance(record.DestinosRavokMinimumDistance);
        destination->UsePassword = UsesPassword(record.DestinosRavokUsePasswords);

        const std::string& url = record.BetterFeaturedImage.SourceUrl;
        if (fromWeb)
            RunTask(DownloadImages(url, destination));
        else
            RunTask(GetAndSetTexture(url, destination, false));

        Destinations.push_back(destination);
        engine::Debug::Log("Destino: " + destination->Name);
    }
}

engine::LocalDateTime DestinationCatalogue::TreatDate(std::string_view date) {
    if (date.empty()) return Destination::MinDateTime();
    std::vector<std::string_view> parts;
    size_t from = 0;
    for (size_t slash = date.find('/'); slash != std::string_view::npos;
         slash = date.find('/', from)) {
        parts.push_back(date.substr(from, slash - from));
        from = slash + 1;
    }
    parts.push_back(date.substr(from));
    if (parts.size() != 3) return Destination::MinDateTime();

    std::optional<int> day = WholeNumber(parts[0]);
    std::optional<int> month = WholeNumber(parts[1]);
    std::optional<int> year = WholeNumber(parts[2]);
    if (!day || !month || !year || !IsCalendarDay(*year, *month, *day)) {
        engine::Debug::LogError("[Destinations] The date '" + std::string(date) +
                                "' names no calendar day; it counts as unknown.");
        return Destination::MinDateTime();
    }
    return {*year, *month, *day, 0, 0, 0, 0};
}

std::string DestinationCatalogue::GetImagesPath() {
    // The folder's name is followed by an empty sub-folder name, so the path ends in "//".
    return engine::AppFolders().PersistentDataPath() + "/" + IMAGES_FOLDER + "//";
}

std::string DestinationCatalogue::GetLegacyFileName(std::string_view url) {
    std::string stem = PictureStem(url);
    return stem.empty() ? "" : GetImagesPath() + PlainFileName(stem + "jpg");
}

std::string DestinationCatalogue::GetFileName(std::string_view url) {
    std::string stem = PictureStem(url);
    if (stem.empty()) return "";
    // Two addresses may end in the same file name (/a/same.png, /b/same.png): a short digest
    // of the whole address keeps their copies apart.
    if (size_t fragment = url.find('#'); fragment != std::string_view::npos)
        url = url.substr(0, fragment);
    return GetImagesPath() + PlainFileName(stem + Digest(url) + ".jpg");
}

engine::Task DestinationCatalogue::DownloadImages(std::string url,
                                                  std::shared_ptr<Destination> destination) {
    if (url.empty()) co_return;
    co_await GetAndSetTexture(url, destination, true);
}

engine::Task DestinationCatalogue::GetAndSetTexture(std::string url,
                                                    std::shared_ptr<Destination> destination,
                                                    bool fromWeb) {
    if (url.empty()) co_return;
    std::string source;
    if (fromWeb) {
        // The address comes from the server: only a web picture is fetched, never a file of
        // the device.
        if (!IsWebUrl(url)) {
            engine::Debug::LogError("[Destinations] Picture of '" + destination->Name +
                                    "' is not a web address: " + url);
            co_return;
        }
        source = url;
    } else {
        std::string file = GetFileName(url);
        // Copies written before the names carried a digest are still read.
        if (!file.empty() && !engine::FileSystem::FileExists(file) &&
            engine::FileSystem::FileExists(GetLegacyFileName(url)))
            file = GetLegacyFileName(url);
        if (file.empty()) {
            engine::Debug::Log("[Destinations] No local copy of the picture " + url);
            co_return;
        }
        source = FileUrlOf(file);
    }

    // A long catalogue must not start all its downloads at once.
    auto slotFree = [this] { return picturesInFlight < engine::WebLimits::MAX_PICTURE_DOWNLOADS; };
    co_await engine::WaitUntil(slotFree);
    PictureSlot slot(picturesInFlight);
    auto request = engine::WebRequest::GetTexture(source);
    request->FitPicture(ShownPictures::THUMBNAIL.OnThisScreen());
    // The copy for later runs is encoded and written by the transport's worker, not the frame.
    std::string copy = fromWeb ? GetFileName(url) : "";
    if (!copy.empty()) {
        std::string folder = GetImagesPath();
        if (!engine::FileSystem::DirectoryExists(folder))
            engine::FileSystem::CreateDirectory(folder);
        request->SaveJpegCopy(copy, JPEG_COPY_QUALITY);
    }
    request->Send();
    co_await request;
    if (request->JpegCopySaved()) PictureCached.Raise(copy);
    // A picture refused by the decoder (not PNG or JPEG, too large) fails like a download:
    // the thumbnail keeps what it had.
    if (request->IsNetworkError() || request->IsHttpError()) {
        engine::Debug::Log(request->Error());
        co_return;
    }
    if (std::shared_ptr<engine::Texture> texture = request->Picture()) {
        texture->Name = destination->Name;
        // A long catalogue's pictures are more than a phone holds at once: the ones not shown
        // give their pixels up and read them again from their copy when shown.
        if (engine::PictureBudget* budget = engine::Pictures()) budget->Hold(texture);
        destination->Thumbnail = std::move(texture);
    }
}

engine::Task DestinationCatalogue::VerifyInternetToRestart() {
    // A server that is down is asked again later and later, not every frame: a crowd of
    // phones would otherwise keep it down. A network that comes back is tried at once. One
    // question a frame, starting next frame: a pass that ends at once (no server configured)
    // must not start the next one inside itself.
    bool cut = !WebConnection::HasInternetConnection();
    const float wait = cut ? 0 : WaitBeforeRetry();
    float waited = 0;
    while (true) {
        co_await engine::NextFrame{};
        if (!WebConnection::HasInternetConnection()) {
            cut = true;
            continue;
        }
        if (cut) {
            retryDelay = RETRY_FIRST_SECONDS;
            break;
        }
        waited += engine::Time::UnscaledDeltaTime();
        if (waited >= wait) break;
    }
    RunTask(VerifyDestinations());
}

float DestinationCatalogue::WaitBeforeRetry() {
    if (!jitter) {
        // FNV-1a of the device's identifier: each phone waits its own way.
        uint32_t seed = 2166136261u;
        for (char c : engine::Device().UniqueIdentifier) {
            seed ^= static_cast<unsigned char>(c);
            seed *= 16777619u;
        }
        jitter.emplace(seed == 0 ? 1 : seed);
    }
    const float base = retryDelay;
    retryDelay = std::min(retryDelay * 2, RETRY_MAX_SECONDS);
    return base * std::uniform_real_distribution<float>(0.5f, 1.0f)(*jitter);
}

}  // namespace game
