// The trace of a run: one JSON object a line, each with `t` (game seconds) and `event`, then
// the event's own fields. Request URLs lose any user name and password they carry.
#pragma once

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <string_view>

namespace shell {

class TraceWriter {
public:
    // Writes to out; with nullptr the trace is dropped (a run without --trace).
    explicit TraceWriter(std::ostream* out) : out(out) {}

    bool Enabled() const { return out != nullptr; }

    void State(double t, std::string_view from, std::string_view to);
    void Orientation(double t, std::string_view to);
    void Scene(double t, std::string_view name);
    void Setting(double t, std::string_view key, const nlohmann::json& value);
    void Request(double t, std::string_view method, std::string_view url, long status,
                 std::string_view error);
    void Url(double t, std::string_view url);
    // A screen starts to appear (show) or to go (hide); name is its state's name.
    void Screen(double t, bool show, std::string_view name);
    void Message(double t, std::string_view panel, std::string_view title, std::string_view body,
                 double seconds);
    void Log(double t, bool error, std::string_view text);
    // A villain showed up on the hunt map, left it or was tapped; x and y are metres east and
    // north of the player.
    void Villain(double t, std::string_view action, std::string_view id, double x, double y);
    // A picture the game wrote: kind "gallery", "share" or "cache"; path inside the data folder.
    void Picture(double t, std::string_view kind, std::string_view path);
    // A finger pressed and lifted at a screen pixel; hit is the name of the object the press
    // landed on, or nothing.
    void Tap(double t, glm::vec2 at, const std::string* hit);
    // An audio source (by its object's name) started its clip or a one-shot ("play"), or was
    // stopped while it played ("stop").
    void Sound(double t, std::string_view name, bool play);
    void Expect(double t, bool ok, size_t step, std::string_view what);

    // Writes any event; fields come after `t` and `event` in their own order.
    void Write(double t, std::string_view event, const nlohmann::ordered_json& fields);
    void Flush();

private:
    std::ostream* out;
};

// The URL without the user name and password of its authority part.
std::string WithoutCredentials(std::string_view url);

}  // namespace shell
