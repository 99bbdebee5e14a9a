// The browser build's web transport: http(s) requests go through the browser's fetch
// (emscripten_fetch, answered on the main thread), file reads inside the game's folders are
// done at once. It keeps the desktop transport's rules: at most Workers requests at the same
// time, a connection that gives no answer within ConnectTimeout or a transfer that stalls for
// StallTime ends as a network error, a body over MaxBodyBytes ends as a network error, and
// cutting the network or destroying the transport aborts what is in flight.
#include "engine/net/WebTransport.h"

#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>
#include <strings.h>

#include <algorithm>
#include <cstring>
#include <string>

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

std::string TooLarge(std::size_t limit) {
    return "the answer is larger than " + std::to_string(limit) + " bytes";
}

}  // namespace

// One request the browser is performing.
struct WebTransport::Worker {
    WebTransport* transport = nullptr;
    std::shared_ptr<WebRequest> current;
    emscripten_fetch_t* fetch = nullptr;
    double startedMs = 0;       // when it was handed to the browser
    double lastProgressMs = 0;  // when the last byte arrived
    bool answered = false;      // the server's status line came
    // Header names and values, kept until the fetch is done.
    std::vector<std::string> headerTexts;
    std::vector<const char*> headerPointers;
};

// The steps of a fetch, on the main thread.
struct BrowserFetch {
    using Worker = WebTransport::Worker;

    static Worker* Of(emscripten_fetch_t* fetch) { return static_cast<Worker*>(fetch->userData); }

    static auto Find(WebTransport& transport, const Worker* worker) {
        return std::find_if(transport.workers.begin(), transport.workers.end(),
                            [worker](const auto& w) { return w.get() == worker; });
    }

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
        auto worker = std::make_unique<Worker>();
        worker->transport = &transport;
        worker->current = request;
        bool hasContentType = false;
        for (const auto& [name, value] : request->headers) {
            worker->headerTexts.push_back(name);
            worker->headerTexts.push_back(value);
            hasContentType = hasContentType || strcasecmp(name.c_str(), "Content-Type") == 0;
        }
        if (!hasContentType && request->method == "POST") {
            worker->headerTexts.push_back("Content-Type");
            worker->headerTexts.push_back("application/x-www-form-urlencoded");
        }
        for (const std::string& text : worker->headerTexts)
            worker->headerPointers.push_back(text.c_str());
        worker->headerPointers.push_back(nullptr);

        emscripten_fetch_attr_t attr;
        emscripten_fetch_attr_init(&attr);
        std::strncpy(attr.requestMethod, request->method.c_str(), sizeof attr.requestMethod - 1);
        attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_REPLACE;
        attr.requestHeaders = worker->headerPointers.data();
        if (request->method != "GET") {
            attr.requestData = request->requestBody.data();
            attr.requestDataSize = request->requestBody.size();
        }
        attr.onsuccess = Ended;
        attr.onerror = Ended;
        attr.onprogress = Progressed;
        attr.userData = worker.get();
        worker->startedMs = worker->lastProgressMs = emscripten_get_now();
        Worker* started = worker.get();
        transport.workers.push_back(std::move(worker));
        emscripten_fetch_t* fetch = emscripten_fetch(&attr, request->url.c_str());
        // The browser may have ended it already (a refused URL); then the worker is gone.
        if (Find(transport, started) != transport.workers.end()) started->fetch = fetch;
    }

    // Ends the request of a worker in flight with the outcome and starts the next one.
    static void Done(Worker& worker, long code, bool networkError, std::string why,
                     std::string body) {
        WebTransport& transport = *worker.transport;
        auto it = Find(transport, &worker);
        if (it == transport.workers.end()) return;
        std::unique_ptr<Worker> owned = std::move(*it);
        transport.workers.erase(it);
        if (owned->fetch) emscripten_fetch_close(owned->fetch);
        owned->current->Finish(code, networkError, std::move(why), std::move(body));
        transport.Finished(std::move(owned->current));
        StartQueued(transport);
    }

    static void Ended(emscripten_fetch_t* fetch) {
        Worker* worker = Of(fetch);
        worker->fetch = fetch;
        const long code = fetch->status;
        const std::size_t limit = worker->transport->settings.MaxBodyBytes;
        if (fetch->numBytes > limit) {
            Done(*worker, code, true, TooLarge(limit), "");
        } else if (code == 0) {
            // The browser tells no more than this (no route, refused, reset, off-line).
            Done(*worker, 0, true, "could not reach the server", "");
        } else {
            std::string body(fetch->data ? fetch->data : "",
                             static_cast<std::size_t>(fetch->numBytes));
            Done(*worker, code, false, code >= 400 ? "HTTP " + std::to_string(code) : "",
                 std::move(body));
        }
    }

    static void Progressed(emscripten_fetch_t* fetch) {
        Worker* worker = Of(fetch);
        worker->fetch = fetch;
        worker->lastProgressMs = emscripten_get_now();
        if (fetch->status != 0) worker->answered = true;
        const std::size_t limit = worker->transport->settings.MaxBodyBytes;
        if (fetch->totalBytes > limit || fetch->dataOffset + fetch->numBytes > limit)
            Done(*worker, fetch->status, true, TooLarge(limit), "");
    }

    // The connect and stall time-outs, checked once a frame.
    static void EndLate(WebTransport& transport) {
        const double now = emscripten_get_now();
        const auto& settings = transport.settings;
        std::vector<std::pair<Worker*, std::string>> late;
        for (auto& worker : transport.workers) {
            if (!worker->answered &&
                now - worker->startedMs > static_cast<double>(settings.ConnectTimeout.count()))
                late.emplace_back(worker.get(), "connection timed out");
            else if (now - worker->lastProgressMs >
                     1000.0 * static_cast<double>(settings.StallTime.count()))
                late.emplace_back(worker.get(), "the transfer stalled");
        }
        for (auto& [worker, why] : late) Done(*worker, 0, true, why, "");
    }
};

WebTransport::WebTransport(WebTransportSettings settings) : settings(settings) {}

WebTransport::~WebTransport() {
    stopping = true;
    const std::string why = AbortText(AbortReason::SHUTDOWN);
    for (auto& request : queue) request->Finish(0, true, why, "");
    queue.clear();
    for (auto& worker : workers) {
        if (worker->fetch) emscripten_fetch_close(worker->fetch);
        worker->current->Finish(0, true, why, "");
    }
    workers.clear();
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
        if ((*it)->current->http) {
            if ((*it)->fetch) emscripten_fetch_close((*it)->fetch);
            dropped.push_back(std::move((*it)->current));
            it = workers.erase(it);
        } else {
            ++it;
        }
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

bool WebTransport::IsIdle() { return queue.empty() && workers.empty(); }

void WebTransport::Update() {
    BrowserFetch::EndLate(*this);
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
    if (!request->http) {
        FileUrl::ReadResult read =
            FileUrl::Read(request->url, request->allowedRoots, settings.MaxBodyBytes);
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
