#include "game/server/EmailPattern.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>
#include <utf8proc.h>

#include <cstdlib>
#include <memory>
#include <optional>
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

// The pattern with each \w spelled out: PCRE2's own \w leaves marks and connector punctuation
// other than the underscore out.
std::string Expanded() {
    std::string pattern = EmailPattern::PATTERN;
    const std::string word = EmailPattern::WORD_CHARACTER;
    for (std::size_t at = pattern.find("\\w"); at != std::string::npos;
         at = pattern.find("\\w", at + word.size()))
        pattern.replace(at, 2, word);
    return pattern;
}

// Compiled once for the run, in UTF mode.
const Compiled& Pattern() {
    static const Compiled compiled = [] {
        Compiled result;
        int error = 0;
        PCRE2_SIZE offset = 0;
        const std::string pattern = Expanded();
        result.Code.reset(pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.c_str()),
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

// The text in Unicode's composed form (NFC); nothing when it is not valid UTF-8.
std::optional<std::string> Composed(std::string_view text) {
    utf8proc_uint8_t* composed = nullptr;
    const utf8proc_ssize_t length =
        utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(text.data()),
                     static_cast<utf8proc_ssize_t>(text.size()), &composed,
                     static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE));
    if (length < 0) return std::nullopt;
    std::string result(reinterpret_cast<const char*>(composed), static_cast<std::size_t>(length));
    std::free(composed);
    return result;
}

}  // namespace

bool EmailPattern::IsEmail(std::string_view typed) {
    const Compiled& pattern = Pattern();
    if (!pattern.Code) return false;
    // Longer texts are no address and are refused before composing them.
    if (typed.size() > MAX_LENGTH * 4) return false;
    const std::optional<std::string> composed = Composed(typed);
    if (!composed) return false;
    const std::string_view text = *composed;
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
