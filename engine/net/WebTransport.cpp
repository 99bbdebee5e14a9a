#include "engine/net/WebTransport.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <mutex>
#include <regex>
#include <string>
#include <string_view>

#include "engine/net/FileUrl.h"

namespace engine {

namespace {

// curl's error texts carry elapsed times ("... after 3 ms: ..."); without them the same failure
// reads the same every time, so traces of a run can be compared.
std::string Untimed(std::string text) {
    static const std::regex elapsed(R"( after [0-9]+ ms)");
    return std::regex_replace(text, elapsed, "");
}


// Longest a worker sleeps in one wait; an abort wakes it sooner.
constexpr int POLL_MS = 1000;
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

}  // namespace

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
    for (auto& request : waiting)
        request->Finish(0, true, AbortText(static_cast<int>(AbortReason::SHUTDOWN)), "");
    for (auto& worker : workers) {
        worker->thread.join();
        curl_easy_cleanup(worker->easy);
        curl_multi_cleanup(worker->multi);
    }
}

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
    for (auto& request : dropped) {
        request->Finish(0, true, AbortText(static_cast<int>(reason)), "");
        Finished(std::move(request));
    }
}

int WebTransport::OnComplete(CompletionObserver observer) {
    std::lock_guard lock(mutex);
    int id = nextObserverId++;
    observers.emplace_back(id, std::move(observer));
    return id;
}

void WebTransport::RemoveOnComplete(int id) {
    std::lock_guard lock(mutex);
    std::erase_if(observers, [id](const auto& entry) { return entry.first == id; });
}

void WebTransport::Update() {
    std::vector<std::shared_ptr<WebRequest>> batch;
    std::vector<std::pair<int, CompletionObserver>> snapshot;
    {
        std::lock_guard lock(mutex);
        batch.swap(finished);
        snapshot = observers;
    }
    std::stable_sort(batch.begin(), batch.end(),
                     [](const auto& a, const auto& b) { return a->sendOrder < b->sendOrder; });
    for (const auto& request : batch)
        for (const auto& [id, observer] : snapshot) {
            bool registered;
            {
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
        Perform(worker, *request);
        // Freed and handed to the observers' list in one step, so IsIdle never sees a request
        // that is neither running nor waiting to be reported.
        std::lock_guard lock(mutex);
        worker.current.reset();
        if (!observers.empty()) finished.push_back(std::move(request));
    }
}

bool WebTransport::IsIdle() {
    std::lock_guard lock(mutex);
    return queue.empty() && std::none_of(workers.begin(), workers.end(),
                                         [](const auto& worker) { return worker->current; });
}

void WebTransport::Perform(Worker& worker, WebRequest& request) {
    if (request.http) {
        PerformHttp(worker, request);
        return;
    }
    FileUrl::ReadResult read =
        FileUrl::Read(request.url, request.allowedRoots, settings.MaxBodyBytes);
    request.Finish(read.Ok ? 200 : 0, !read.Ok, std::move(read.Error), std::move(read.Body));
}

void WebTransport::PerformHttp(Worker& worker, WebRequest& request) {
    CURL* easy = worker.easy;
    if (!easy || !worker.multi) {
        request.Finish(0, true, "cannot start a transfer", "");
        return;
    }
    // Reset keeps the worker's connection cache, so requests to one server reuse connections.
    curl_easy_reset(easy);

    BodySink sink;
    sink.maxBytes = settings.MaxBodyBytes;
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

    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, MAX_REDIRECTS);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(settings.ConnectTimeout.count()));
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>(settings.StallTime.count()));
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE,
                     static_cast<curl_off_t>(settings.MaxBodyBytes));
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, WriteBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &sink);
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
    CURLcode result = CURLE_OK;
    bool aborted = false;
    int running = 1;
    while (true) {
        if (curl_multi_perform(worker.multi, &running) != CURLM_OK) {
            result = CURLE_FAILED_INIT;
            break;
        }
        if (running == 0) {
            int left = 0;
            while (CURLMsg* message = curl_multi_info_read(worker.multi, &left))
                if (message->msg == CURLMSG_DONE) result = message->data.result;
            break;
        }
        if (request.abortReason.load() != 0) {
            aborted = true;
            break;
        }
        curl_multi_poll(worker.multi, nullptr, 0, POLL_MS, nullptr);
    }
    long code = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
    curl_multi_remove_handle(worker.multi, easy);
    // The handle must not keep pointers to this call's buffers and header list.
    curl_easy_reset(easy);
    curl_slist_free_all(headerList);

    if (aborted) {
        request.Finish(0, true, AbortText(request.abortReason.load()), "");
    } else if (sink.overLimit || result == CURLE_FILESIZE_EXCEEDED) {
        request.Finish(
            code, true,
            "the answer is larger than " + std::to_string(settings.MaxBodyBytes) + " bytes", "");
    } else if (result != CURLE_OK) {
        request.Finish(code, true, errorText[0] ? Untimed(errorText) : curl_easy_strerror(result),
                       "");
    } else {
        request.Finish(code, false, code >= 400 ? "HTTP " + std::to_string(code) : "",
                       std::move(sink.body));
    }
}

}  // namespace engine
