#include "game/server/EmailPattern.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <memory>
#include <string>

#include "engine/core/Log.h"

namespace game {
namespace {

// Far above what any typed address needs; a pathological text ends the search instead of
// hanging the frame.
constexpr uint32_t MATCH_LIMIT = 1000000;

struct CodeDeleter {
    void operator()(pcre2_code* code) const { pcre2_code_free(code); }
};
struct MatchDataDeleter {
    void operator()(pcre2_match_data* data) const { pcre2_match_data_free(data); }
};
struct MatchContextDeleter {
    void operator()(pcre2_match_context* context) const { pcre2_match_context_free(context); }
};

struct Compiled {
    std::unique_ptr<pcre2_code, CodeDeleter> Code;
    std::unique_ptr<pcre2_match_context, MatchContextDeleter> Context;
};

// Compiled once for the run, in UTF mode with Unicode properties for \w.
const Compiled& Pattern() {
    static const Compiled compiled = [] {
        Compiled result;
        int error = 0;
        PCRE2_SIZE offset = 0;
        result.Code.reset(pcre2_compile(reinterpret_cast<PCRE2_SPTR>(EmailPattern::PATTERN),
                                        PCRE2_ZERO_TERMINATED, PCRE2_UTF | PCRE2_UCP, &error,
                                        &offset, nullptr));
        if (!result.Code) {
            PCRE2_UCHAR message[256];
            pcre2_get_error_message(error, message, sizeof message);
            engine::Debug::LogError("[Register] The e-mail pattern does not compile: " +
                                    std::string(reinterpret_cast<const char*>(message)));
        }
        result.Context.reset(pcre2_match_context_create(nullptr));
        if (result.Context) pcre2_set_match_limit(result.Context.get(), MATCH_LIMIT);
        return result;
    }();
    return compiled;
}

// Code points of UTF-8 text (bytes that do not continue a sequence); invalid text is refused by
// the pattern's own check.
std::size_t Characters(std::string_view text) {
    std::size_t count = 0;
    for (char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

}  // namespace

bool EmailPattern::IsEmail(std::string_view text) {
    const Compiled& pattern = Pattern();
    if (!pattern.Code) return false;
    std::unique_ptr<pcre2_match_data, MatchDataDeleter> data(
        pcre2_match_data_create_from_pattern(pattern.Code.get(), nullptr));
    if (!data) return false;

    // Longer texts are no address (RFC 5321 allows 254 characters) and are refused before
    // the pattern runs, which keeps the check short whatever was typed.
    if (Characters(text) > MAX_LENGTH) return false;
    auto subject = reinterpret_cast<PCRE2_SPTR>(text.data());
    PCRE2_SIZE start = 0;
    bool matched = false;
    // Every match must start where the previous one ended, so each search is anchored there:
    // an unanchored one would retry from every later position, each with the whole match
    // limit. The UTF check of the first search covers the later ones.
    uint32_t options = PCRE2_ANCHORED;
    while (start < text.size()) {
        int rc = pcre2_match(pattern.Code.get(), subject, text.size(), start, options, data.get(),
                             pattern.Context.get());
        if (rc == PCRE2_ERROR_NOMATCH) break;
        if (rc < 0) return false;  // not UTF-8, or the search gave up
        PCRE2_SIZE* span = pcre2_get_ovector_pointer(data.get());
        // Anything between the previous match (or the start) and this one would remain.
        if (span[0] != start) return false;
        matched = true;
        start = span[1];
        options = PCRE2_ANCHORED | PCRE2_NO_UTF_CHECK;
    }
    return matched && start == text.size();
}

}  // namespace game
