/*
 * Builds one web request, checks it as it is sent, and publishes its outcome to the thread that
 * polls it. The setters work until Send, which freezes the request, fails it on the spot or queues
 * it on the transport. A transport thread later calls Finish, or FinishPicture for a picture,
 * which decodes first and ends in Finish. The outcome fields are plain members shared between
 * threads without a lock: they are written before the done flag is stored, and the public readers
 * look at them only after seeing it.
 */
#include "engine/net/WebRequest.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/net/FileUrl.h"
#include "engine/net/Network.h"
#include "engine/net/WebTransport.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/Folders.h"

namespace engine {

namespace {

// The four-iterator form of equal also compares lengths, so a prefix does not match a longer name.
// The casts matter because tolower is undefined for negative char values.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           EqualsIgnoringCase(text.substr(0, prefix.size()), prefix);
}

// NUL counts as a break too, since the transport hands header lines to curl as C strings, which
// end there. It needs its own search: the "\r\n" literal is read only up to its terminator.
bool HasLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos ||
           text.find('\0') != std::string_view::npos;
}

}  // namespace

void WebForm::AddField(std::string name, std::string value) {
    fields.emplace_back(std::move(name), std::move(value));
}

// Works byte by byte, so a UTF-8 character becomes one %XX group per byte: "a b&é" gives
// "a+b%26%C3%A9". For '&', 0x26, the high half picks '2' and the low half '6'.
std::string WebForm::Escape(std::string_view text) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string escaped;
    escaped.reserve(text.size());
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '*' || c == '-' || c == '.' || c == '_') {
            escaped += c;
        } else if (c == ' ') {
            escaped += '+';
        } else {
            escaped += '%';
            escaped += HEX[byte >> 4];
            escaped += HEX[byte & 0x0f];
        }
    }
    return escaped;
}

std::string WebForm::Encode() const {
    std::string body;
    for (const auto& [name, value] : fields) {
        // Testing the body instead of a counter is enough, because even a field with an empty name
        // and value has already written "=".
        if (!body.empty()) body += '&';
        body += Escape(name);
        body += '=';
        body += Escape(value);
    }
    return body;
}

WebRequest::WebRequest(std::string method, std::string url, std::string body, bool texture)
    : method(std::move(method)),
      url(std::move(url)),
      requestBody(std::move(body)),
      texture(texture) {}

// The constructor is private, so make_shared cannot reach it. The shared_ptr must exist before
// Send, which calls shared_from_this.
std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
    return std::shared_ptr<WebRequest>(new WebRequest("GET", std::move(url), "", false));
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, const WebForm& form) {
    std::shared_ptr<WebRequest> request(
        new WebRequest("POST", std::move(url), form.Encode(), false));
    // Goes through the setter, so a caller who sets Content-Type later replaces this one instead
    // of sending two.
    request->SetRequestHeader("Content-Type", "application/x-www-form-urlencoded");
    return request;
}

std::shared_ptr<WebRequest> WebRequest::Put(std::string url, std::string body) {
    return std::shared_ptr<WebRequest>(
        new WebRequest("PUT", std::move(url), std::move(body), false));
}

std::shared_ptr<WebRequest> WebRequest::GetTexture(std::string url) {
    return std::shared_ptr<WebRequest>(new WebRequest("GET", std::move(url), "", true));
}

void WebRequest::SetRequestHeader(std::string name, std::string value) {
    if (sent) {
        Debug::LogError("[Net] Header \"" + name + "\" set after Send on " + url +
                        "; set headers before sending.");
        return;
    }
    // A line break would let a value smuggle extra headers into the request. The value is
    // not logged: it may be a credential.
    if (name.empty() || HasLineBreak(name) || HasLineBreak(value) ||
        name.find(':') != std::string::npos) {
        Debug::LogError("[Net] Header \"" + name + "\" refused on " + url +
                        ": names need no colon and neither part may hold a line break.");
        return;
    }
    // A replaced header keeps its place and the spelling of its name from the first call; only the
    // value changes.
    for (auto& header : headers)
        if (EqualsIgnoringCase(header.first, name)) {
            header.second = std::move(value);
            return;
        }
    headers.emplace_back(std::move(name), std::move(value));
}

void WebRequest::SetMaxBodyBytes(std::size_t bytes) {
    if (sent) {
        Debug::LogError("[Net] Body cap set after Send on " + url + "; set it before sending.");
        return;
    }
    maxBodyBytes = bytes;
}

void WebRequest::CountTimeFrom(const WebRequest& earlier) {
    if (sent || !earlier.sent) {
        Debug::LogError("[Net] The time of " + url + " was counted from " + earlier.url +
                        (sent ? " after Send" : ", which was not sent") +
                        "; count it from a request sent before, before sending.");
        return;
    }
    // Takes the earlier request's own starting point, not its send time, so chains work: if page 2
    // counts from page 1 and page 3 from page 2, page 3 also counts from page 1.
    timeFrom = earlier.TimeFrom();
}

void WebRequest::FitPicture(PictureFit fit) {
    if (sent || !texture) {
        Debug::LogError("[Net] A picture fit was set on " + url +
                        (sent ? " after Send" : ", which is no picture request") +
                        "; set it on a picture request before sending.");
        return;
    }
    pictureFit = fit;
}

void WebRequest::SaveJpegCopy(std::filesystem::path file, int quality) {
    if (sent || !texture) {
        Debug::LogError("[Net] A JPEG copy was asked for " + url +
                        (sent ? " after Send" : ", which is no picture request") +
                        "; ask for it on a picture request before sending.");
        return;
    }
    jpegCopyFile = std::move(file);
    jpegCopyQuality = quality;
}

void WebRequest::Send() {
    if (sent) {
        Debug::LogError("[Net] " + method + " " + url +
                        " was sent twice; make a new request to send again.");
        return;
    }
    // Set before any early exit, so a request that fails at once is also spent and cannot be
    // changed or sent again.
    sent = true;
    // The transport's Update holds back a request finished in the frame that sent it; 0, with no
    // engine running, is never held back.
    if (const Engine* running = Engine::TryCurrent()) sentFrame = running->FrameCount();
    if (texture) pictureLimits = DevicePictureLimits();
    WebTransport* transport = Services::Find<WebTransport>();
    if (!transport) {
        Debug::LogError("[Net] No web transport is installed; " + method + " " + url + " fails.");
        Finish(0, true, "no web transport is installed", "");
        return;
    }
    // Stored as a member because the transport later uses it to choose between curl and a file
    // read, and to pick which requests a network cut aborts.
    http = StartsWithIgnoringCase(url, "http://") || StartsWithIgnoringCase(url, "https://");
    if (http) {
        // Without a Network service the request goes ahead. When refused, it never enters the
        // queue, so it is handed to Finished directly for the completion observers to hear of it.
        if (const Network* network = Services::Find<Network>();
            network && !network->IsReachable()) {
            Finish(0, true, "network not reachable", "");
            transport->Finished(shared_from_this());
            return;
        }
    } else if (FileUrl::Handles(url)) {
        // Without a Folders service the list stays empty, and the file read is then refused
        // because no root contains it.
        if (const Folders* folders = Services::Find<Folders>())
            allowedRoots = {folders->PersistentDataPath(), folders->StreamingAssetsPath()};
    } else {
        Finish(0, true, "unsupported URL scheme", "");
        transport->Finished(shared_from_this());
        return;
    }
    transport->Enqueue(shared_from_this());
}

// The release store must stay last: it pairs with the acquire load in IsDone, so a thread that
// sees done also sees every field written before it. A failure drops the body and any headers
// already received, so no partial answer can be read.
void WebRequest::Finish(long code, bool failed, std::string why, std::string answer) {
    responseCode = code;
    networkError = failed;
    error = std::move(why);
    body = failed ? std::string() : std::move(answer);
    if (failed) responseHeaders.clear();
    done.store(true, std::memory_order_release);
}

// The smaller cap wins, so a request can tighten the transport's limit but not raise it; 0 means
// no cap of its own.
std::size_t WebRequest::BodyCap(std::size_t transportCap) const {
    return maxBodyBytes > 0 ? std::min(maxBodyBytes, transportCap) : transportCap;
}

std::chrono::steady_clock::time_point WebRequest::TimeFrom() const {
    return timeFrom.value_or(sentAt);
}

// Runs on the transport's decoder thread, before done is set. The byte span points into answer, so
// answer may be moved away only after decoding.
void WebRequest::FinishPicture(long code, std::string answer) {
    std::string refusal;
    std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(answer.data()),
                                        answer.size());
    // The texture is named by whoever takes it; the URL stands in until then.
    std::shared_ptr<Texture> picture =
        DecodeOutsidePicture(bytes, url, pictureLimits, pictureFit, refusal);
    if (!picture) {
        Finish(code, true, refusal, "");
        return;
    }
    // Encoding takes longer than a frame for a large picture; here it holds only the decoder.
    std::filesystem::path rereadFrom;
    if (!jpegCopyFile.empty()) {
        std::vector<std::uint8_t> jpeg = picture->EncodeToJPG(jpegCopyQuality);
        // A copy that fails to encode or write does not fail the request. The picture is still
        // delivered, but gets no file to read its pixels from again.
        jpegCopySaved = !jpeg.empty() && FileSystem::WriteAllBytes(jpegCopyFile, jpeg);
        if (jpegCopySaved) rereadFrom = jpegCopyFile;
    } else if (!http) {
        std::string ignored;
        rereadFrom = FileUrl::ToPath(url, ignored).value_or(std::filesystem::path());
    }
    // A JPEG copy has no transparency to give back: such a picture keeps its own pixels.
    const std::vector<std::uint8_t>& rgba = std::as_const(*picture).Pixels();
    bool opaque = true;
    // Alpha is every fourth byte from index 3, so two pixels are checked at 3 and 7. The loop
    // stops at the first value other than 255.
    for (std::size_t i = 3; i < rgba.size() && opaque; i += 4) opaque = rgba[i] == 255;
    if (!opaque && !jpegCopyFile.empty()) rereadFrom.clear();
    if (!rereadFrom.empty()) {
        // The picture as it reads again from its file, decoded the same way: the pixels can
        // go while the picture is not drawn and come back when it is.
        const PictureLimits limits = pictureLimits;
        const PictureFit fit = pictureFit;
        const std::string name = url;
        // Captures copies, not the request: the picture can outlive it, and holding a shared_ptr
        // to it here would make a cycle, request to picture to source. A file that is gone or no
        // longer decodes yields nullopt.
        Texture::PixelSource source = [rereadFrom, limits, fit,
                                       name]() -> std::optional<std::vector<std::uint8_t>> {
            std::optional<std::vector<std::uint8_t>> file = FileSystem::ReadAllBytes(rereadFrom);
            if (!file) return std::nullopt;
            std::string why;
            std::shared_ptr<Texture> again = DecodeOutsidePicture(*file, name, limits, fit, why);
            if (!again) return std::nullopt;
            return std::move(again->Pixels());
        };
        picture->SetPixelSource(std::move(source));
    }
    // Must come before Finish, which makes the member visible to other threads. The encoded bytes
    // stay available as the body.
    this->picture = std::move(picture);
    Finish(code, false, "", std::move(answer));
}

// Gives accessors that return references something lasting to refer to before the request is done.
const std::string& WebRequest::Empty() {
    static const std::string empty;
    return empty;
}

bool WebRequest::IsDone() const { return done.load(std::memory_order_acquire); }

long WebRequest::ResponseCode() const { return IsDone() ? responseCode : 0; }

bool WebRequest::IsNetworkError() const { return IsDone() && networkError; }

// Excludes network errors, so the two kinds never overlap: a picture refused by the decoder after
// a 404-free answer keeps its status but counts as a network error.
bool WebRequest::IsHttpError() const { return IsDone() && !networkError && responseCode >= 400; }

const std::string& WebRequest::Error() const { return IsDone() ? error : Empty(); }

const std::string& WebRequest::Text() const { return IsDone() ? body : Empty(); }

const std::shared_ptr<Texture>& WebRequest::Picture() const {
    static const std::shared_ptr<Texture> none;
    return IsDone() ? picture : none;
}

// Returns the first match when a header arrived more than once. The reference lives as long as the
// request.
const std::string& WebRequest::ResponseHeader(std::string_view name) const {
    if (IsDone())
        for (const auto& [key, value] : responseHeaders)
            if (EqualsIgnoringCase(key, name)) return value;
    return Empty();
}

bool WebRequest::JpegCopySaved() const { return IsDone() && jpegCopySaved; }

// A view into the request's body, not a copy, so the request must outlive it.
std::span<const std::uint8_t> WebRequest::Bytes() const {
    const std::string& text = Text();
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace engine
