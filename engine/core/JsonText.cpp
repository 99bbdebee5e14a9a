/*
 * Parses JSON text and, on failure, works out where it went wrong. A syntax error already carries
 * its byte, but other parser exceptions do not name the field, so the same text is read again
 * through a tracker that keeps one frame per open container. The frames joined together give the
 * path.
 */
#include "engine/core/JsonText.h"

#include <vector>

namespace engine {

namespace {

using nlohmann::json;

// Follows where the parser is, so that a number it cannot hold can be named by its field.
class FieldTracker : public nlohmann::json_sax<json> {
public:
    std::string OverflowField;
    bool Overflow = false;

    bool null() override { return Value(); }
    bool boolean(bool) override { return Value(); }
    bool number_integer(number_integer_t) override { return Value(); }
    bool number_unsigned(number_unsigned_t) override { return Value(); }
    bool number_float(number_float_t, const string_t&) override { return Value(); }
    bool string(string_t&) override { return Value(); }
    bool binary(binary_t&) override { return Value(); }
    bool start_object(std::size_t) override { return Open(false); }
    bool key(string_t& name) override {
        // Each key overwrites the last, so the frame names the member being read.
        frames.back().Key = name;
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(true); }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t, const std::string&,
                     const nlohmann::detail::exception& e) override {
        // Id 406 is the library's number overflow. No value callback has run for that number, so
        // the frames still point at it.
        if (e.id == 406) {
            Overflow = true;
            OverflowField = Here();
        }
        return false;
    }

private:
    struct Frame {
        bool Array = false;
        std::size_t Index = 0;
        std::string Key;
    };

    // The path of the value being read now.
    std::string Here() const {
        // For {"a":[5,{"b":1e400}]} the frames give "a", "[1]" and ".b", hence "a[1].b". A number
        // at the top has no frames and yields an empty path.
        std::string path;
        for (const Frame& frame : frames) {
            if (frame.Array) {
                path += "[" + std::to_string(frame.Index) + "]";
            } else {
                if (!path.empty()) path += ".";
                path += frame.Key;
            }
        }
        return path;
    }
    bool Value() {
        // Counts finished elements, so the index is that of the next one: after the 5 in [5,1e400]
        // it is 1.
        if (!frames.empty() && frames.back().Array) ++frames.back().Index;
        return true;
    }
    bool Open(bool array) {
        frames.push_back({array, 0, {}});
        return true;
    }
    bool Close() {
        // Pops first, since the closed container counts as one finished element of its parent.
        frames.pop_back();
        return Value();
    }

    std::vector<Frame> frames;
};

}  // namespace

std::optional<json> ParseJsonText(std::string_view text, JsonTextError& error) {
    try {
        return json::parse(text);
    } catch (const json::parse_error& e) {
        error = {"", "not valid JSON (byte " + std::to_string(e.byte) + ")", e.byte, false};
    } catch (const json::exception&) {
        FieldTracker tracker;
        json::sax_parse(text, &tracker);
        error = {tracker.OverflowField, "number out of range", 0, tracker.Overflow};
        if (!tracker.Overflow) error.Message = "not valid JSON";
    }
    return std::nullopt;
}

}  // namespace engine
