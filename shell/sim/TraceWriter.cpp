/*
 * Turns each thing that happens in a run into one line of JSON on a borrowed stream. The event
 * methods only choose an event name and pack their arguments into a JSON object, then hand both to
 * Write, which does all the formatting and output. Line breaks inside text values are escaped by
 * the JSON dump, so an event can't spill onto a second line. Lines may sit in the stream's buffer
 * until Flush is called or the stream is closed.
 */
#include "shell/sim/TraceWriter.h"

#include <cmath>

namespace shell {

// Without a stream nothing is written, but the caller has already built the fields by then.
void TraceWriter::Write(double t, std::string_view event, const nlohmann::ordered_json& fields) {
    if (!out) return;
    nlohmann::ordered_json line;
    // Milliseconds are finer than any frame and keep the numbers short.
    line["t"] = std::round(t * 1000) / 1000;
    line["event"] = event;
    // Assigning by key means a field called "t" or "event" would replace the value set above, so
    // event methods must use other names.
    for (auto& [key, value] : fields.items()) line[key] = value;
    // Invalid UTF-8 from the game becomes U+FFFD rather than ending the run.
    *out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
}

void TraceWriter::Flush() {
    if (out) out->flush();
}

void TraceWriter::State(double t, std::string_view from, std::string_view to) {
    Write(t, "state", {{"from", from}, {"to", to}});
}

void TraceWriter::Orientation(double t, std::string_view to) {
    Write(t, "orientation", {{"to", to}});
}

void TraceWriter::Scene(double t, std::string_view name) { Write(t, "scene", {{"name", name}}); }

void TraceWriter::Setting(double t, std::string_view key, const nlohmann::json& value) {
    Write(t, "setting", {{"key", key}, {"value", value}});
}

void TraceWriter::Request(double t, std::string_view method, std::string_view url, long status,
                          std::string_view error) {
    Write(t, "request",
          {{"method", method},
           {"url", WithoutCredentials(url)},
           {"status", status},
           {"error", error}});
}

void TraceWriter::Url(double t, std::string_view url) { Write(t, "url", {{"url", url}}); }

void TraceWriter::Villain(double t, std::string_view action, std::string_view id, double x,
                          double y) {
    Write(t, "villain", {{"action", action}, {"id", id}, {"x", x}, {"y", y}});
}

void TraceWriter::Tap(double t, glm::vec2 at, const std::string* hit) {
    // A list of two numbers becomes an array, while a pair that starts with a string becomes a key
    // and its value. A press that hit nothing gives "hit":null, so the key is present either way.
    Write(t, "tap", {{"at", {at.x, at.y}}, {"hit", hit ? nlohmann::ordered_json(*hit) : nullptr}});
}

void TraceWriter::Screen(double t, bool show, std::string_view name) {
    // The direction is the key itself, as in "show":"Map", not a value under a fixed key.
    Write(t, "screen", {{show ? "show" : "hide", name}});
}

void TraceWriter::Message(double t, std::string_view panel, std::string_view title,
                          std::string_view body, double seconds) {
    Write(t, "message", {{"panel", panel}, {"title", title}, {"body", body}, {"seconds", seconds}});
}

void TraceWriter::Log(double t, bool error, std::string_view text) {
    Write(t, "log", {{"level", error ? "error" : "info"}, {"text", text}});
}

void TraceWriter::Picture(double t, std::string_view kind, std::string_view path) {
    Write(t, "picture", {{"kind", kind}, {"path", path}});
}

void TraceWriter::Sound(double t, std::string_view name, bool play) {
    Write(t, "sound", {{"name", name}, {"action", play ? "play" : "stop"}});
}

void TraceWriter::Expect(double t, bool ok, size_t step, std::string_view what) {
    Write(t, "expect", {{"ok", ok}, {"step", step}, {"what", what}});
}

std::string WithoutCredentials(std::string_view url) {
    size_t scheme = url.find("://");
    if (scheme == std::string_view::npos) return std::string(url);
    size_t authority = scheme + 3;
    // The authority ends at the first of these characters, so an '@' in a path or query is not
    // taken for the end of a password.
    size_t end = url.find_first_of("/?#", authority);
    size_t at =
        url.substr(authority, end == std::string_view::npos ? end : end - authority).rfind('@');
    if (at == std::string_view::npos) return std::string(url);
    return std::string(url.substr(0, authority)) + std::string(url.substr(authority + at + 1));
}

}  // namespace shell
