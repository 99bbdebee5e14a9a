// One web request of the game: GET (with headers), POST of a URL-encoded form, PUT of a raw
// body, or GET of a picture's bytes, over http(s) or from a file URL inside the game's folders.
// Send() hands it to the installed WebTransport, which performs it off the main thread; the
// main thread polls IsDone() and then reads the outcome. Held by std::shared_ptr so the
// transport keeps a request alive for as long as it works on it.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Task.h"
#include "engine/render/PictureDecoder.h"

namespace engine {

// Fields of an application/x-www-form-urlencoded body, sent in the order they were added.
class WebForm {
public:
    // Appends a field; name and value are UTF-8 text.
    void AddField(std::string name, std::string value);
    // The body: name=value pairs joined by '&', each escaped as HTML forms do (space as '+',
    // every byte but letters, digits and "*-._" as %XX).
    std::string Encode() const;
    // One name or value escaped as in Encode.
    static std::string Escape(std::string_view text);

private:
    std::vector<std::pair<std::string, std::string>> fields;
};

class WebRequest : public std::enable_shared_from_this<WebRequest> {
public:
    // A GET of url.
    static std::shared_ptr<WebRequest> Get(std::string url);
    // A POST of the form to url, with Content-Type application/x-www-form-urlencoded.
    static std::shared_ptr<WebRequest> Post(std::string url, const WebForm& form);
    // A PUT of body to url; set its Content-Type with SetRequestHeader.
    static std::shared_ptr<WebRequest> Put(std::string url, std::string body);
    // A GET of a picture, decoded off the main thread into Picture(). Only a PNG or JPEG within
    // the device's picture limits is taken; any other answer ends as a network error whose
    // Error() says why, as a failed download does. Pictures are decoded on a queue of their
    // own, so a picture never holds back another request. A picture read from a file, or kept
    // as a JPEG copy (and opaque, as the copy is), can give its pixels up (Texture::Release)
    // and read them again from it, as a later run would show it.
    static std::shared_ptr<WebRequest> GetTexture(std::string url);

    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    // Sets a request header (replacing one of the same name, in any letter case). Only before
    // Send; a name or value holding a line break is refused with an error line.
    void SetRequestHeader(std::string name, std::string value);

    // Caps the answer's body at that many bytes (below the transport's own cap); a longer one
    // ends as a network error. Only before Send.
    void SetMaxBodyBytes(std::size_t bytes);
    // Counts the request's time towards the transport's deadline from when the earlier
    // request was sent instead of from its own Send: the pages of one answer share one
    // deadline. The earlier one must have been sent. Only before Send.
    void CountTimeFrom(const WebRequest& earlier);

    // Tells a GetTexture request where its picture is shown: it is decoded no larger than that
    // (a PNG larger than the fit's bound is refused). Only before Send.
    void FitPicture(PictureFit fit);

    // Makes a GetTexture request also keep a JPEG copy of its picture at that path (its folder
    // must exist; an earlier file there is replaced whole). The copy is encoded and written by
    // the transport's worker right after the decode, so the frame loop never waits for it; a
    // picture that fails or is refused leaves no copy. Only before Send.
    void SaveJpegCopy(std::filesystem::path file, int quality);

    // Starts the request. With no transport installed, or an http(s) URL while the network is
    // cut, it is done at once with a network error. Sending twice is refused with an error line.
    void Send();

    // True once the request has finished, successfully or not. Safe to poll every frame.
    bool IsDone() const;

    // The outcome below reads as empty (0, false, "") until IsDone() is true.
    // HTTP status of the final answer (200 for a file read), 0 when none arrived.
    long ResponseCode() const;
    // True when no complete answer arrived: connection failure, time-out, stall, reset,
    // oversize body, refused file, cut network.
    bool IsNetworkError() const;
    // True when a complete answer arrived with status 400 or above; its body is kept.
    bool IsHttpError() const;
    // Why the request failed ("" on success). Never holds a request header.
    const std::string& Error() const;
    // The answer's body ("" after a network error).
    const std::string& Text() const;
    // The answer's body as bytes.
    std::span<const std::uint8_t> Bytes() const;
    // A header of the final answer by its name in any letter case ("" when it did not come,
    // or after a network error).
    const std::string& ResponseHeader(std::string_view name) const;
    // The decoded picture of a GetTexture request that succeeded; nullptr otherwise.
    const std::shared_ptr<Texture>& Picture() const;
    // True when the JPEG copy asked for with SaveJpegCopy was written.
    bool JpegCopySaved() const;

    const std::string& Url() const { return url; }
    // "GET", "POST" or "PUT".
    const std::string& Method() const { return method; }
    // True for requests made by GetTexture.
    bool IsTexture() const { return texture; }

private:
    friend class WebTransport;
    // The browser build's transport (WebTransport.web.cpp).
    friend struct BrowserFetch;
    WebRequest(std::string method, std::string url, std::string body, bool texture);

    // Sets the outcome and makes it visible to IsDone(); called once by whoever finishes it.
    void Finish(long code, bool networkError, std::string error, std::string answer);
    // The body cap of this request under a transport's own.
    std::size_t BodyCap(std::size_t transportCap) const;
    // When the request's time towards the deadline began.
    std::chrono::steady_clock::time_point TimeFrom() const;
    // Finishes a picture request whose answer arrived: decodes the body within the picture
    // limits, writes the JPEG copy asked for and finishes with the picture, or as a network
    // error with the decoder's refusal. Takes as long as the decode; any thread.
    void FinishPicture(long code, std::string answer);
    static const std::string& Empty();

    // Set before Send, read-only afterwards.
    const std::string method;
    const std::string url;
    const std::string requestBody;
    const bool texture;
    std::vector<std::pair<std::string, std::string>> headers;
    bool sent = false;
    uint64_t sendOrder = 0;                           // set by the transport when queued
    uint64_t sentFrame = 0;                           // the frame Send ran in, 0 for none
    bool http = false;                                // decided by Send
    std::vector<std::filesystem::path> allowedRoots;  // folders a file URL may be read from
    std::size_t maxBodyBytes = 0;                     // 0: the transport's cap
    std::optional<std::chrono::steady_clock::time_point> timeFrom;  // sentAt when absent
    PictureFit pictureFit;                                          // where the picture is shown
    PictureLimits pictureLimits;                                    // read from the device by Send
    std::filesystem::path jpegCopyFile;                             // "" for no copy
    int jpegCopyQuality = 0;                                        // 1 to 100
    std::chrono::steady_clock::time_point sentAt;  // set by the transport when queued

    // Set by the transport; the abort reason is a WebTransport::AbortReason, 0 for none.
    std::atomic<int> abortReason{0};

    // Written once by the finishing thread before done is set, read after it.
    std::atomic<bool> done{false};
    long responseCode = 0;
    bool networkError = false;
    std::string error;
    std::string body;
    std::vector<std::pair<std::string, std::string>> responseHeaders;  // names in lower case
    std::shared_ptr<Texture> picture;
    bool jpegCopySaved = false;
};

// Lets a frame task wait for a sent request: `co_await request;` resumes after Update of the
// first later frame in which it is done. It never resumes in the frame it was awaited in, so a
// request that fails fast takes the same number of frames every time.
struct WaitForRequest : detail::WaitNode {
    explicit WaitForRequest(std::shared_ptr<WebRequest> request) : Request(std::move(request)) {}
    std::shared_ptr<WebRequest> Request;
    bool Ready() const override { return Request->IsDone(); }
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) { TaskScheduler::Current().WaitPolled(*this, h); }
    void await_resume() const noexcept {}
};

inline WaitForRequest operator co_await(const std::shared_ptr<WebRequest>& request) {
    return WaitForRequest(request);
}

}  // namespace engine
