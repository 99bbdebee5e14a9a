// The browser build's web transport: http(s) requests go through the browser's fetch, whose
// answer is read as a stream on the main thread; file reads inside the game's folders are done
// at once; pictures are decoded on the frame loop, one a frame, after the answers. It keeps the
// desktop transport's rules: at most Workers requests at the same time; the request's deadline
// from Send, the queue included; a connection that gives no answer within ConnectTimeout or a
// transfer that stalls for StallTime ends as a network error; the body is counted as it
// arrives, decoded (a compressed answer counts what it expands to), and one over the cap ends
// as a network error without being kept; a POST or PUT follows no redirect and a GET only
// those to its own server; cutting the network or destroying the transport aborts what is in
// flight.
//
// The browser follows a GET's redirect before the page can see where it leads: an answer from
// another server is refused unread (the browser has dropped the request's Authorization on the
// way, as fetch does for another origin).
#include "engine/net/WebTransport.h"

#include <emscripten/emscripten.h>
#include <strings.h>

#include <algorithm>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/net/FileUrl.h"

namespace engine {

namespace {

std::string AbortText(WebTransport::AbortReason reason) {
    switch (reason) {
        case WebTransport::AbortReason::NETWORK_CUT:
            return "network not reachable";
        case WebTransport::AbortReason::SHUTDOWN:
            return "request aborted: the web transport stopped";
        case WebTransport::AbortReason::NONE:
            break;
    }
    return "request aborted";
}

// clang-format off
// Starts a fetch; its end comes back through ravok_fetch_done with the same id, never before
// this returns. Times are milliseconds: the transport's deadline, and what is left of it.
EM_JS(void, ravok_fetch_start, (int id, const char* method, const char* url, const char* headers,
                                const unsigned char* body, int bodyLength, double maxBytes,
                                double limitMs, double leftMs, double connectMs, double stallMs), {
    const fetches = Module.ravokFetches || (Module.ravokFetches = new Map());
    const verb = UTF8ToString(method);
    const target = UTF8ToString(url);
    const init = { method: verb, headers: JSON.parse(UTF8ToString(headers)),
                   redirect: verb === 'GET' ? 'follow' : 'manual' };
    if (verb !== 'GET') init.body = HEAPU8.slice(body, body + bodyLength);
    const controller = new AbortController();
    init.signal = controller.signal;
    const entry = { ended: false, controller: controller };
    fetches.set(id, entry);
    const text = (value) => {
        const size = lengthBytesUTF8(value) + 1;
        const copy = _malloc(size);
        stringToUTF8(value, copy, size);
        return copy;
    };
    // Ends the fetch and its timers; nothing of it is told after this.
    entry.abort = () => {
        entry.ended = true;
        clearTimeout(entry.deadline);
        clearTimeout(entry.connect);
        clearTimeout(entry.stall);
        fetches.delete(id);
        controller.abort();
    };
    const end = (status, error, bytes, headerText) => {
        if (entry.ended) return;
        entry.abort();
        let pointer = 0;
        const length = bytes ? bytes.length : 0;
        if (bytes) {
            pointer = _malloc(Math.max(1, length));
            HEAPU8.set(bytes, pointer);
        }
        Module._ravok_fetch_done(id, status, pointer, length, text(error), text(headerText));
    };
    const fail = (why) => end(0, why, null, "");
    const stalls = () => {
        clearTimeout(entry.stall);
        entry.stall = setTimeout(() => fail('the transfer stalled'), stallMs);
    };
    entry.deadline = setTimeout(() => fail('no complete answer within ' + limitMs + ' ms'),
                                Math.max(0, leftMs));
    entry.connect = setTimeout(() => fail('connection timed out'), connectMs);
    let origin = "";
    try { origin = new URL(target, location.href).origin; } catch (e) { origin = ""; }
    (async () => {
        const response = await fetch(target, init);
        clearTimeout(entry.connect);
        if (entry.ended) return;
        if (response.type === 'opaqueredirect') {
            fail('the server redirected the ' + verb + '; it is not sent again');
            return;
        }
        if (response.redirected && new URL(response.url).origin !== origin) {
            fail('the server redirected the request to another server; not followed');
            return;
        }
        let headerText = "";
        response.headers.forEach((value, name) => { headerText += name + ': ' + value + '\n'; });
        const chunks = [];
        let total = 0;
        stalls();
        const reader = response.body ? response.body.getReader() : null;
        while (reader) {
            const { done, value } = await reader.read();
            if (entry.ended) return;
            if (done) break;
            total += value.length;
            if (total > maxBytes) {
                fail('the answer is larger than ' + maxBytes + ' bytes');
                return;
            }
            chunks.push(value);
            stalls();
        }
        const bytes = new Uint8Array(total);
        let at = 0;
        for (const chunk of chunks) {
            bytes.set(chunk, at);
            at += chunk.length;
        }
        end(response.status, "", bytes, headerText);
    })().catch(() => fail('could not reach the server'));
});

// Ends a fetch without its end being told.
EM_JS(void, ravok_fetch_abort, (int id), {
    const entry = Module.ravokFetches && Module.ravokFetches.get(id);
    if (entry) entry.abort();
});
// clang-format on

// The transport whose fetches are in flight (one at a time runs the game).
WebTransport* live = nullptr;
int nextFetchId = 1;

}  // namespace

// One request the browser is performing.
struct WebTransport::Worker {
    int Id = 0;
    std::shared_ptr<WebRequest> current;
};

// The steps of a fetch, on the main thread.
struct BrowserFetch {
    using Worker = WebTransport::Worker;
    using Clock = std::chrono::steady_clock;

    // Hands queued requests to the browser while fewer than Workers are in flight.
    static void StartQueued(WebTransport& transport) {
        while (!transport.stopping && !transport.queue.empty() &&
               static_cast<int>(transport.workers.size()) <
                   std::max(1, transport.settings.Workers)) {
            std::shared_ptr<WebRequest> request = std::move(transport.queue.front());
            transport.queue.pop_front();
            Start(transport, std::move(request));
        }
    }

    static void Start(WebTransport& transport, std::shared_ptr<WebRequest> request) {
        const WebTransportSettings& settings = transport.settings;
        const std::chrono::milliseconds limit = settings.Deadline;
        const auto left = limit - std::chrono::duration_cast<std::chrono::milliseconds>(
                                      Clock::now() - request->TimeFrom());
        if (left.count() <= 0) {
            End(transport, std::move(request), 0, true,
                "no complete answer within " + std::to_string(limit.count()) + " ms", "");
            return;
        }
        nlohmann::json headers = nlohmann::json::array();
        bool hasContentType = false;
        for (const auto& [name, value] : request->headers) {
            headers.push_back({name, value});
            hasContentType = hasContentType || strcasecmp(name.c_str(), "Content-Type") == 0;
        }
        if (!hasContentType && request->method == "POST")
            headers.push_back({"Content-Type", "application/x-www-form-urlencoded"});
        auto worker = std::make_unique<Worker>();
        worker->Id = nextFetchId++;
        worker->current = request;
        const int id = worker->Id;
        transport.workers.push_back(std::move(worker));
        ravok_fetch_start(id, request->method.c_str(), request->url.c_str(), headers.dump().c_str(),
                          reinterpret_cast<const unsigned char*>(request->requestBody.data()),
                          static_cast<int>(request->requestBody.size()),
                          static_cast<double>(request->BodyCap(settings.MaxBodyBytes)),
                          static_cast<double>(limit.count()), static_cast<double>(left.count()),
                          static_cast<double>(settings.ConnectTimeout.count()),
                          1000.0 * static_cast<double>(settings.StallTime.count()));
    }

    // The browser's end of the fetch with that id.
    static void Ended(WebTransport& transport, int id, long status, std::string body,
                      std::string error, std::string_view headerText) {
        auto it = std::find_if(transport.workers.begin(), transport.workers.end(),
                               [id](const auto& worker) { return worker->Id == id; });
        if (it == transport.workers.end()) return;
        std::shared_ptr<WebRequest> request = std::move((*it)->current);
        transport.workers.erase(it);
        if (!error.empty() || status == 0) {
            // The browser tells no more than this of a failure (no route, refused, reset,
            // off-line).
            End(transport, std::move(request), 0, true,
                error.empty() ? "could not reach the server" : std::move(error), "");
        } else {
            request->responseHeaders = ReadHeaders(headerText);
            if (request->texture && status < 400)
                transport.decodes.push_back({std::move(request), status, std::move(body)});
            else
                End(transport, std::move(request), status, false,
                    status >= 400 ? "HTTP " + std::to_string(status) : "", std::move(body));
        }
        StartQueued(transport);
    }

    // "name: value" lines, the names in lower case as the browser gives them.
    static std::vector<std::pair<std::string, std::string>> ReadHeaders(std::string_view text) {
        std::vector<std::pair<std::string, std::string>> headers;
        while (!text.empty()) {
            const std::size_t end = text.find('\n');
            const std::string_view line = text.substr(0, end);
            text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
            const std::size_t colon = line.find(": ");
            if (colon != std::string_view::npos)
                headers.emplace_back(std::string(line.substr(0, colon)),
                                     std::string(line.substr(colon + 2)));
        }
        return headers;
    }

    static void End(WebTransport& transport, std::shared_ptr<WebRequest> request, long code,
                    bool networkError, std::string why, std::string body) {
        request->Finish(code, networkError, std::move(why), std::move(body));
        transport.Finished(std::move(request));
    }

    // Decodes the picture that waited longest.
    static void DecodeOne(WebTransport& transport) {
        if (transport.decodes.empty()) return;
        WebTransport::Decode next = std::move(transport.decodes.front());
        transport.decodes.pop_front();
        next.Request->FinishPicture(next.Code, std::move(next.Body));
        transport.Finished(std::move(next.Request));
    }
};

extern "C" {

EMSCRIPTEN_KEEPALIVE void ravok_fetch_done(int id, int status, unsigned char* body, int length,
                                           char* error, char* headers) {
    std::string bytes(reinterpret_cast<const char*>(body),
                      body ? static_cast<std::size_t>(length) : 0);
    std::string why(error);
    std::string headerText(headers);
    std::free(body);
    std::free(error);
    std::free(headers);
    if (live) BrowserFetch::Ended(*live, id, status, std::move(bytes), std::move(why), headerText);
}
}

WebTransport::WebTransport(WebTransportSettings settings) : settings(settings) { live = this; }

WebTransport::~WebTransport() {
    stopping = true;
    const std::string why = AbortText(AbortReason::SHUTDOWN);
    for (auto& request : queue) request->Finish(0, true, why, "");
    queue.clear();
    for (auto& worker : workers) {
        ravok_fetch_abort(worker->Id);
        worker->current->Finish(0, true, why, "");
    }
    workers.clear();
    for (Decode& left : decodes) left.Request->Finish(0, true, why, "");
    decodes.clear();
    if (live == this) live = nullptr;
}

// The page's fetches keep their own timers on the page's clock; no worker waits to be woken.
void WebTransport::ClockMoved() {}

void WebTransport::AbortHttpRequests(AbortReason reason) {
    std::vector<std::shared_ptr<WebRequest>> dropped;
    for (auto it = queue.begin(); it != queue.end();) {
        if ((*it)->http) {
            dropped.push_back(std::move(*it));
            it = queue.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = workers.begin(); it != workers.end();) {
        ravok_fetch_abort((*it)->Id);
        dropped.push_back(std::move((*it)->current));
        it = workers.erase(it);
    }
    for (auto& request : dropped) {
        request->Finish(0, true, AbortText(reason), "");
        Finished(std::move(request));
    }
}

int WebTransport::OnComplete(CompletionObserver observer) {
    int id = nextObserverId++;
    observers.emplace_back(id, std::move(observer));
    return id;
}

void WebTransport::RemoveOnComplete(int id) {
    std::erase_if(observers, [id](const auto& entry) { return entry.first == id; });
}

bool WebTransport::IsIdle() { return queue.empty() && workers.empty() && decodes.empty(); }

void WebTransport::Update() {
    BrowserFetch::DecodeOne(*this);
    std::vector<std::shared_ptr<WebRequest>> batch;
    batch.swap(finished);
    const std::vector<std::pair<int, CompletionObserver>> snapshot = observers;
    std::stable_sort(batch.begin(), batch.end(),
                     [](const auto& a, const auto& b) { return a->sendOrder < b->sendOrder; });
    for (const auto& request : batch)
        for (const auto& [id, observer] : snapshot) {
            const bool registered =
                std::any_of(observers.begin(), observers.end(),
                            [id = id](const auto& entry) { return entry.first == id; });
            if (registered) observer(*request);
        }
}

void WebTransport::Enqueue(std::shared_ptr<WebRequest> request) {
    if (stopping) {
        request->Finish(0, true, AbortText(AbortReason::SHUTDOWN), "");
        return;
    }
    request->sendOrder = nextSendOrder++;
    request->sentAt = std::chrono::steady_clock::now();
    if (!request->http) {
        FileUrl::ReadResult read = FileUrl::Read(request->url, request->allowedRoots,
                                                 request->BodyCap(settings.MaxBodyBytes));
        if (read.Ok && request->texture) {
            decodes.push_back({std::move(request), 200, std::move(read.Body)});
            return;
        }
        request->Finish(read.Ok ? 200 : 0, !read.Ok, std::move(read.Error), std::move(read.Body));
        Finished(std::move(request));
        return;
    }
    queue.push_back(std::move(request));
    BrowserFetch::StartQueued(*this);
}

void WebTransport::Finished(std::shared_ptr<WebRequest> request) {
    // Kept only for observers; with none, nothing would ever drain the list.
    if (!observers.empty()) finished.push_back(std::move(request));
}

}  // namespace engine
