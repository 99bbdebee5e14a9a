#include "engine/net/WebTransport.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <mutex>
#include <regex>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/net/FileUrl.h"
#include "engine/storage/FileSystem.h"

namespace engine {

namespace {

// curl's error texts carry elapsed times ("... after 3 ms: ..."); without them the same failure
// reads the same every time, so traces of a run can be compared.
std::string Untimed(std::string text) {
    // Turns "port 443 after 3 ms: refused" into "port 443: refused". Being static, the pattern is
    // compiled once and shared by the workers.
    static const std::regex elapsed(R"( after [0-9]+ ms)");
    return std::regex_replace(text, elapsed, "");
}

// Longest a worker sleeps in one wait; an abort wakes it sooner.
constexpr int POLL_MS = 1000;
// Ten redirects are followed; an eleventh ends the request with an error.
constexpr long MAX_REDIRECTS = 10;

std::string AbortText(int reason) {
    switch (static_cast<WebTransport::AbortReason>(reason)) {
        case WebTransport::AbortReason::NETWORK_CUT:
            return "network not reachable";
        case WebTransport::AbortReason::SHUTDOWN:
            return "request aborted: the web transport stopped";
        case WebTransport::AbortReason::NONE:
            break;
    }
    return "request aborted";
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

struct BodySink {
    std::string body;
    std::size_t maxBytes = 0;
    bool overLimit = false;
};

// When a transfer last moved a byte, on the transport's clock.
struct Progress {
    const std::function<std::chrono::steady_clock::time_point()>* clock = nullptr;
    curl_off_t bytes = -1;
    std::chrono::steady_clock::time_point at;
};

int NoteProgress(void* user, curl_off_t, curl_off_t received, curl_off_t, curl_off_t sent) {
    auto* progress = static_cast<Progress*>(user);
    if (received + sent != progress->bytes) {
        progress->bytes = received + sent;
        progress->at = (*progress->clock)();
    }
    return 0;
}

// Returning less than the given length makes curl stop the transfer with a write error, and
// overLimit tells PerformHttp the real cause. A body of exactly maxBytes passes: with a cap of 10
// and 8 bytes held, a chunk of 2 is kept and one of 3 is refused whole.
std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* sink = static_cast<BodySink*>(user);
    std::size_t length = size * count;
    if (sink->body.size() + length > sink->maxBytes) {
        sink->overLimit = true;
        return 0;
    }
    sink->body.append(data, length);
    return length;
}

// The headers of the answer being received. A redirect or an interim answer ("100 Continue")
// starts a new set with its status line, so only the final answer's are kept.
struct HeaderSink {
    static constexpr std::size_t MAX_HEADERS = 100;
    std::vector<std::pair<std::string, std::string>> headers;
};

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

std::size_t WriteHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto* sink = static_cast<HeaderSink*>(user);
    const std::size_t length = size * count;
    const std::string_view line(data, length);
    if (line.starts_with("HTTP/")) {
        sink->headers.clear();
        return length;
    }
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos || sink->headers.size() >= HeaderSink::MAX_HEADERS)
        return length;
    std::string name(Trimmed(line.substr(0, colon)));
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    sink->headers.emplace_back(std::move(name), std::string(Trimmed(line.substr(colon + 1))));
    return length;
}

}  // namespace

// The curl handles are used by the worker's own thread; other threads may only call
// curl_multi_wakeup on the multi handle. The destructor frees both after the join.
struct WebTransport::Worker {
    std::thread thread;
    CURLM* multi = nullptr;
    CURL* easy = nullptr;
    std::shared_ptr<WebRequest> current;  // guarded by the transport's mutex
};

WebTransport::WebTransport(WebTransportSettings settings) : settings(settings) {
    static std::once_flag curlReady;
    std::call_once(curlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    int count = std::max(1, settings.Workers);
    for (int i = 0; i < count; ++i) {
        auto worker = std::make_unique<Worker>();
        worker->multi = curl_multi_init();
        worker->easy = curl_easy_init();
        workers.push_back(std::move(worker));
    }
    for (auto& worker : workers)
        worker->thread = std::thread([this, w = worker.get()] { Run(*w); });
    decoder = std::thread([this] { RunDecoder(); });
}

WebTransport::~WebTransport() {
    std::deque<std::shared_ptr<WebRequest>> waiting;
    {
        std::lock_guard lock(mutex);
        stopping = true;
        waiting.swap(queue);
        for (auto& worker : workers)
            if (worker->current) {
                int none = 0;
                worker->current->abortReason.compare_exchange_strong(
                    none, static_cast<int>(AbortReason::SHUTDOWN));
                curl_multi_wakeup(worker->multi);
            }
    }
    wake.notify_all();
    decodeWake.notify_all();
    const std::string shutdown = AbortText(static_cast<int>(AbortReason::SHUTDOWN));
    for (auto& request : waiting) request->Finish(0, true, shutdown, "");
    for (auto& worker : workers) {
        worker->thread.join();
        curl_easy_cleanup(worker->easy);
        curl_multi_cleanup(worker->multi);
    }
    // The decoder ends after the picture it is on; the pictures still waiting go undecoded.
    decoder.join();
    for (Decode& left : decodes) left.Request->Finish(0, true, shutdown, "");
}

void WebTransport::ClockMoved() {
    std::lock_guard lock(mutex);
    for (auto& worker : workers)
        if (worker->current) curl_multi_wakeup(worker->multi);
}

// Queued HTTP requests are finished by this call, while running ones are only flagged and finish
// later on their worker. File requests are left alone in both places.
void WebTransport::AbortHttpRequests(AbortReason reason) {
    std::vector<std::shared_ptr<WebRequest>> dropped;
    {
        std::lock_guard lock(mutex);
        for (auto it = queue.begin(); it != queue.end();) {
            if ((*it)->http) {
                dropped.push_back(std::move(*it));
                it = queue.erase(it);
            } else {
                ++it;
            }
        }
        for (auto& worker : workers)
            if (worker->current && worker->current->http) {
                int none = 0;
                worker->current->abortReason.compare_exchange_strong(none,
                                                                     static_cast<int>(reason));
                curl_multi_wakeup(worker->multi);
            }
    }
    // Done after the lock is released, because Finished takes the same mutex.
    for (auto& request : dropped) {
        request->Finish(0, true, AbortText(static_cast<int>(reason)), "");
        Finished(std::move(request));
    }
}

// The returned id is what RemoveOnComplete needs. While no observer is registered finished
// requests are not kept, so a first observer hears nothing of earlier ones.
int WebTransport::OnComplete(CompletionObserver observer) {
    std::lock_guard lock(mutex);
    int id = nextObserverId++;
    observers.emplace_back(id, std::move(observer));
    return id;
}

// Also takes effect in the middle of an Update, which checks the id again before each call.
void WebTransport::RemoveOnComplete(int id) {
    std::lock_guard lock(mutex);
    std::erase_if(observers, [id](const auto& entry) { return entry.first == id; });
}

void WebTransport::Update() {
    // A request is told of no earlier than the frame after the one that sent it, as a task
    // awaiting it resumes then: whether a worker finished it before this call in its own frame
    // depends on how fast the worker was, and would make the same run report it a frame apart.
    const Engine* running = Engine::TryCurrent();
    const uint64_t frame = running ? running->FrameCount() : 0;
    // Frame 0 stands for no running engine; nothing is held back then.
    auto sentThisFrame = [frame](const std::shared_ptr<WebRequest>& request) {
        return frame != 0 && request->sentFrame == frame;
    };
    std::vector<std::shared_ptr<WebRequest>> batch;
    std::vector<std::pair<int, CompletionObserver>> snapshot;
    {
        std::lock_guard lock(mutex);
        // Moves the requests to hold back to the front and takes the rest. In frame 8, a list of A
        // (sent in 7) and B (sent in 8) leaves B in finished and puts A in the batch.
        auto held = std::stable_partition(finished.begin(), finished.end(), sentThisFrame);
        batch.assign(std::make_move_iterator(held), std::make_move_iterator(finished.end()));
        finished.erase(held, finished.end());
        snapshot = observers;
    }
    // Workers finish in any order, so sorting by send order makes the reports repeatable. Requests
    // that Send finished without queueing keep order 0, the lowest value, and stay in the order
    // they finished.
    std::stable_sort(batch.begin(), batch.end(),
                     [](const auto& a, const auto& b) { return a->sendOrder < b->sendOrder; });
    for (const auto& request : batch)
        for (const auto& [id, observer] : snapshot) {
            bool registered;
            {
                // Observers are called without the lock so that they can send requests or add and
                // remove observers. The snapshot may thus be out of date, and this check skips an
                // observer removed by an earlier call; one added during the loop waits for the
                // next Update.
                std::lock_guard lock(mutex);
                registered =
                    std::any_of(observers.begin(), observers.end(),
                                [id = id](const auto& entry) { return entry.first == id; });
            }
            if (registered) observer(*request);
        }
}

void WebTransport::Enqueue(std::shared_ptr<WebRequest> request) {
    {
        std::lock_guard lock(mutex);
        if (!stopping) {
            request->sendOrder = nextSendOrder++;
            request->sentAt = settings.Clock();
            queue.push_back(std::move(request));
            wake.notify_one();
            return;
        }
    }
    request->Finish(0, true, AbortText(static_cast<int>(AbortReason::SHUTDOWN)), "");
}

void WebTransport::Finished(std::shared_ptr<WebRequest> request) {
    std::lock_guard lock(mutex);
    // Kept only for observers; with none, nothing would ever drain the list.
    if (!observers.empty()) finished.push_back(std::move(request));
}

// Blocks until there is work, and returns nullptr once the transport is stopping, which ends the
// worker's loop. The request goes from queue to current under one lock, so an abort or IsIdle
// finds it in one of the two.
std::shared_ptr<WebRequest> WebTransport::NextJob(Worker& worker) {
    std::unique_lock lock(mutex);
    wake.wait(lock, [this] { return stopping || !queue.empty(); });
    if (stopping) return nullptr;
    worker.current = std::move(queue.front());
    queue.pop_front();
    return worker.current;
}

void WebTransport::Run(Worker& worker) {
    while (std::shared_ptr<WebRequest> request = NextJob(worker)) {
        std::optional<Decode> picture = Perform(worker, *request);
        if (picture) picture->Request = request;
        // Freed and handed on (to the decoder, or to the observers' list) in one step, so
        // IsIdle never sees a request that is neither running nor waiting.
        std::lock_guard lock(mutex);
        worker.current.reset();
        if (picture) {
            decodes.push_back(std::move(*picture));
            decodeWake.notify_one();
        } else if (!observers.empty()) {
            finished.push_back(std::move(request));
        }
    }
}

void WebTransport::RunDecoder() {
    while (true) {
        Decode next;
        {
            std::unique_lock lock(mutex);
            decodeWake.wait(lock, [this] { return stopping || !decodes.empty(); });
            if (stopping) return;
            next = std::move(decodes.front());
            decodes.pop_front();
            decoding = next.Request;
        }
        next.Request->FinishPicture(next.Code, std::move(next.Body));
        std::lock_guard lock(mutex);
        decoding.reset();
        if (!observers.empty()) finished.push_back(std::move(next.Request));
    }
}

bool WebTransport::IsIdle() {
    std::lock_guard lock(mutex);
    return queue.empty() && decodes.empty() && !decoding &&
           std::none_of(workers.begin(), workers.end(),
                        [](const auto& worker) { return worker->current; });
}

struct WebTransport::Exchange {
    CURLcode Result = CURLE_OK;
    bool Aborted = false;
    bool Stalled = false;       // no byte moved for the stall time
    bool PastDeadline = false;  // on the transport's clock
    // When curl ends the transfer by the real clock.
    std::chrono::steady_clock::time_point CurlDeadline;
    long Code = 0;
    std::string Redirect;  // where a 3xx answer points, "" for none
    BodySink Sink;
    HeaderSink Headers;
    std::string ErrorText;
};

std::optional<WebTransport::Decode> WebTransport::Perform(Worker& worker, WebRequest& request) {
    if (request.http) return PerformHttp(worker, request);
    FileUrl::ReadResult read =
        FileUrl::Read(request.url, request.allowedRoots, request.BodyCap(settings.MaxBodyBytes));
    if (read.Ok && request.texture) return Decode{nullptr, 200, std::move(read.Body)};
    request.Finish(read.Ok ? 200 : 0, !read.Ok, std::move(read.Error), std::move(read.Body));
    return std::nullopt;
}

namespace {

std::string Lowered(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Scheme, host and port of a URL ("" when it does not parse), the port filled in from the
// scheme when the URL names none.
std::string Origin(const std::string& url) {
    // Comparing origins as text works because the parts are normalised: scheme HTTPS and host Play
    // with no port give scheme "https", host "play" and port "443", the same as when the port is
    // written out.
    CURLU* parsed = curl_url();
    std::string origin;
    if (parsed && curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        char* scheme = nullptr;
        char* host = nullptr;
        char* port = nullptr;
        if (curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
            curl_url_get(parsed, CURLUPART_HOST, &host, 0) == CURLUE_OK &&
            curl_url_get(parsed, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK)
            origin = Lowered(scheme) + "://" + Lowered(host) + ":" + port;
        // curl allocates each part it returns; those never fetched are still null, which curl_free
        // accepts.
        curl_free(scheme);
        curl_free(host);
        curl_free(port);
    }
    curl_url_cleanup(parsed);
    return origin;
}

bool IsRedirect(long code) { return code >= 300 && code < 400; }

}  // namespace

std::optional<WebTransport::Decode> WebTransport::PerformHttp(Worker& worker, WebRequest& request) {
    if (!worker.easy || !worker.multi) {
        request.Finish(0, true, "cannot start a transfer", "");
        return std::nullopt;
    }
    using Clock = std::chrono::steady_clock;
    const std::chrono::milliseconds limit = settings.Deadline;
    const Clock::time_point deadline = request.TimeFrom() + limit;
    const std::string stallText = "too slow: no byte sent or received for " +
                                  std::to_string(settings.StallTime.count()) + " s";
    const std::string deadlineText =
        "no complete answer within " + std::to_string(limit.count()) + " ms";
    const std::size_t cap = request.BodyCap(settings.MaxBodyBytes);
    // Redirects are followed here, not by curl, so that each target is checked: a GET goes
    // on only to the same scheme, host and port (a server may move its pages, not send the
    // game elsewhere); a POST or PUT, which carries the player's data or the credentials,
    // follows none.
    std::string target = request.url;
    for (long hop = 0;; ++hop) {
        auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - settings.Clock());
        if (left.count() <= 0) {
            request.Finish(0, true, deadlineText, "");
            return std::nullopt;
        }
        Exchange exchange = PerformExchange(worker, request, target, deadline, cap);
        const long code = exchange.Code;
        if (exchange.Aborted) {
            request.Finish(0, true, AbortText(request.abortReason.load()), "");
            return std::nullopt;
        }
        if (exchange.PastDeadline) {
            request.Finish(0, true, deadlineText, "");
            return std::nullopt;
        }
        if (exchange.Stalled) {
            request.Finish(code, true, stallText, "");
            return std::nullopt;
        }
        if (exchange.Sink.overLimit || exchange.Result == CURLE_FILESIZE_EXCEEDED) {
            request.Finish(code, true,
                           "the answer is larger than " + std::to_string(cap) + " bytes", "");
            return std::nullopt;
        }
        // curl ends a transfer that outlives the deadline on the real clock, a few milliseconds
        // early at times (a connection it could not set up in time ends so too, sooner).
        if (exchange.Result == CURLE_OPERATION_TIMEDOUT &&
            Clock::now() + std::chrono::milliseconds(50) >= exchange.CurlDeadline) {
            request.Finish(code, true, deadlineText, "");
            return std::nullopt;
        }
        if (exchange.Result != CURLE_OK) {
            request.Finish(code, true,
                           exchange.ErrorText.empty() ? curl_easy_strerror(exchange.Result)
                                                      : Untimed(exchange.ErrorText),
                           "");
            return std::nullopt;
        }
        if (IsRedirect(code) && !exchange.Redirect.empty()) {
            std::string refusal;
            if (request.method != "GET")
                refusal = "the server redirected the " + request.method + " (HTTP " +
                          std::to_string(code) + "); it is not sent again";
            else if (Origin(exchange.Redirect) != Origin(target) || Origin(target).empty())
                refusal = "the server redirected the request to another server (HTTP " +
                          std::to_string(code) + "); not followed";
            else if (hop >= MAX_REDIRECTS)
                refusal = "more than " + std::to_string(MAX_REDIRECTS) + " redirects";
            if (!refusal.empty()) {
                request.Finish(code, true, refusal, "");
                return std::nullopt;
            }
            target = exchange.Redirect;
            continue;
        }
        request.responseHeaders = std::move(exchange.Headers.headers);
        if (request.texture && code < 400)
            return Decode{nullptr, code, std::move(exchange.Sink.body)};
        request.Finish(code, false, code >= 400 ? "HTTP " + std::to_string(code) : "",
                       std::move(exchange.Sink.body));
        return std::nullopt;
    }
}

WebTransport::Exchange WebTransport::PerformExchange(Worker& worker, WebRequest& request,
                                                     const std::string& url,
                                                     std::chrono::steady_clock::time_point deadline,
                                                     std::size_t maxBytes) {
    const auto timeout =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - settings.Clock());
    CURL* easy = worker.easy;
    // Reset keeps the worker's connection cache, so requests to one server reuse connections.
    curl_easy_reset(easy);

    Exchange exchange;
    exchange.Sink.maxBytes = maxBytes;
    exchange.CurlDeadline = std::chrono::steady_clock::now() + timeout;
    char errorText[CURL_ERROR_SIZE] = {};

    curl_slist* headerList = nullptr;
    bool hasContentType = false;
    for (const auto& [name, value] : request.headers) {
        // "Name;" is curl's way of sending a header with an empty value.
        std::string line = value.empty() ? name + ";" : name + ": " + value;
        headerList = curl_slist_append(headerList, line.c_str());
        hasContentType = hasContentType || EqualsIgnoringCase(name, "Content-Type");
    }
    // The server answers at once; waiting for "100 Continue" would only add a round trip.
    headerList = curl_slist_append(headerList, "Expect:");
    if (!hasContentType && request.method == "PUT")
        headerList = curl_slist_append(headerList, "Content-Type:");

    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(std::min(settings.ConnectTimeout, timeout).count()));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout.count()));
    // Stalls are the transport's to tell, on its own clock: curl's low-speed check averages
    // over a window of seconds, so a quick upload would hide a stalled answer for that long.
    Progress progress{&settings.Clock, -1, settings.Clock()};
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, NoteProgress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &progress);
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBytes));
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, WriteBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &exchange.Sink);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, WriteHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &exchange.Headers);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headerList);
    if (request.method == "GET") {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    } else {
        if (request.method != "POST")
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.method.c_str());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.requestBody.data());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(request.requestBody.size()));
    }

    curl_multi_add_handle(worker.multi, easy);
    int running = 1;
    while (true) {
        if (curl_multi_perform(worker.multi, &running) != CURLM_OK) {
            exchange.Result = CURLE_FAILED_INIT;
            break;
        }
        if (running == 0) {
            int left = 0;
            while (CURLMsg* message = curl_multi_info_read(worker.multi, &left))
                if (message->msg == CURLMSG_DONE) exchange.Result = message->data.result;
            break;
        }
        if (request.abortReason.load() != 0) {
            exchange.Aborted = true;
            break;
        }
        const auto now = settings.Clock();
        if (now >= deadline) {
            exchange.PastDeadline = true;
            break;
        }
        if (now - progress.at >= settings.StallTime) {
            exchange.Stalled = true;
            break;
        }
        curl_multi_poll(worker.multi, nullptr, 0, POLL_MS, nullptr);
    }
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &exchange.Code);
    char* redirect = nullptr;
    if (curl_easy_getinfo(easy, CURLINFO_REDIRECT_URL, &redirect) == CURLE_OK && redirect)
        exchange.Redirect = redirect;
    curl_multi_remove_handle(worker.multi, easy);
    // The handle must not keep pointers to this call's buffers and header list.
    curl_easy_reset(easy);
    curl_slist_free_all(headerList);
    exchange.ErrorText = errorText;
    return exchange;
}

}  // namespace engine
