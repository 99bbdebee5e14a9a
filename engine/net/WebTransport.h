// The service that performs web requests: a small pool of worker threads running http(s)
// transfers over libcurl and file reads inside the game's folders, and a thread of its own
// that decodes the pictures they bring, so that a picture never holds a transfer back.
// Destroying it aborts what is in flight, fails what is queued and joins the threads, so no
// request runs past it.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/PolledService.h"
#include "engine/net/WebLimits.h"
#include "engine/net/WebRequest.h"

namespace engine {

struct WebTransportSettings {
    // Longest wait for a connection to be set up (name lookup, TCP, TLS).
    std::chrono::milliseconds ConnectTimeout{15000};
    // A transfer that receives or sends no byte for this long ends as a network error.
    std::chrono::seconds StallTime{30};
    // Bodies larger than this end as a network error instead of filling memory.
    std::size_t MaxBodyBytes = 64u * 1024u * 1024u;
    // Longest a request may take from Send to its end, queue and redirects included.
    std::chrono::milliseconds Deadline = WebLimits::REQUEST_DEADLINE;
    // Requests performed at the same time; more wait in a queue.
    int Workers = 4;
    // The clock stalls and deadlines are measured on, read from the workers; a test may drive a
    // clock of its own (and call ClockMoved when it moves it). The browser's fetches keep the
    // page's timers instead.
    std::function<std::chrono::steady_clock::time_point()> Clock = std::chrono::steady_clock::now;
};

class WebTransport : public PolledService {
public:
    enum class AbortReason { NONE = 0, NETWORK_CUT = 1, SHUTDOWN = 2 };
    using CompletionObserver = std::function<void(const WebRequest&)>;

    // Starts the workers.
    explicit WebTransport(WebTransportSettings settings = {});
    // Aborts requests in flight, fails queued ones and joins the workers.
    ~WebTransport() override;
    WebTransport(const WebTransport&) = delete;
    WebTransport& operator=(const WebTransport&) = delete;

    const WebTransportSettings& Config() const { return settings; }

    // Ends every queued and running http(s) request with a network error for the reason;
    // file reads go on. Called by Network when the network is cut.
    void AbortHttpRequests(AbortReason reason);

    // Wakes the workers to read the clock again: a test that drives the clock calls it after
    // moving it, so a stall or a deadline it passed ends its request now.
    void ClockMoved();

    // Adds an observer told of every finished request (it may read method, URL, status and
    // error; headers are not exposed). Returns an id for RemoveOnComplete.
    int OnComplete(CompletionObserver observer);
    void RemoveOnComplete(int id);

    // True when no request is queued or being performed; every request sent before is then
    // done and waits only for Update to be reported. The headless player settles on it.
    bool IsIdle();

    // Main thread, once per frame before frame tasks waiting for requests resume: tells the
    // completion observers of the requests that finished since the last call, in the order they
    // were sent (so a run reports the same order however the workers raced). A request sent in
    // the current frame waits for the next call, however soon it finished.
    void Update() override;

private:
    friend class WebRequest;
    // The browser build's fetch-based implementation (WebTransport.web.cpp).
    friend struct BrowserFetch;
    struct Worker;
    // A picture whose answer arrived, waiting for its decode.
    struct Decode {
        std::shared_ptr<WebRequest> Request;
        long Code = 0;
        std::string Body;
    };

    void Enqueue(std::shared_ptr<WebRequest> request);
    void Finished(std::shared_ptr<WebRequest> request);
    std::shared_ptr<WebRequest> NextJob(Worker& worker);
    void Run(Worker& worker);
    // Performs the request; a picture's answer comes back to be decoded, anything else is
    // finished.
    std::optional<Decode> Perform(Worker& worker, WebRequest& request);
    std::optional<Decode> PerformHttp(Worker& worker, WebRequest& request);
    struct Exchange;
    Exchange PerformExchange(Worker& worker, WebRequest& request, const std::string& url,
                             std::chrono::steady_clock::time_point deadline, std::size_t maxBytes);
    void RunDecoder();

    const WebTransportSettings settings;
    std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
    std::deque<std::shared_ptr<WebRequest>> queue;
    std::vector<std::unique_ptr<Worker>> workers;
    std::deque<Decode> decodes;
    std::shared_ptr<WebRequest> decoding;  // the picture being decoded
    std::condition_variable decodeWake;
    std::thread decoder;
    std::vector<std::shared_ptr<WebRequest>> finished;
    std::vector<std::pair<int, CompletionObserver>> observers;
    int nextObserverId = 1;
    uint64_t nextSendOrder = 1;
};

}  // namespace engine
