// What the browser build's standard library (libc++ 14) lacks of the C++20 the game is
// written in: a few range algorithms and floating-point to_chars/from_chars. Included before
// every source of the browser build only; with a newer library it adds nothing.
#pragma once

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <string>
#include <system_error>

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 15000

namespace std::ranges {

// In these range algorithms each element passes through the projection j first, and p sees its
// result. std::invoke lets either be a member pointer as well as a callable.
template <class R, class P, class J = std::identity>
bool any_of(R&& r, P p, J j = {}) {
    return std::any_of(std::begin(r), std::end(r),
                       [&](auto&& x) { return std::invoke(p, std::invoke(j, x)); });
}
template <class R, class P, class J = std::identity>
bool none_of(R&& r, P p, J j = {}) {
    return std::none_of(std::begin(r), std::end(r),
                        [&](auto&& x) { return std::invoke(p, std::invoke(j, x)); });
}
template <class R, class P, class J = std::identity>
auto count_if(R&& r, P p, J j = {}) {
    return std::count_if(std::begin(r), std::end(r),
                         [&](auto&& x) { return std::invoke(p, std::invoke(j, x)); });
}
// The result is an iterator into r, its end when nothing matches, so r has to outlive it.
template <class R, class P, class J = std::identity>
auto find_if(R&& r, P p, J j = {}) {
    return std::find_if(std::begin(r), std::end(r),
                        [&](auto&& x) { return std::invoke(p, std::invoke(j, x)); });
}
// The projection is applied to both sides before c compares them; elements that compare equal keep
// their order.
template <class R, class C = std::ranges::less, class J = std::identity>
auto stable_sort(R&& r, C c = {}, J j = {}) {
    std::stable_sort(std::begin(r), std::end(r), [&](auto&& a, auto&& b) {
        return std::invoke(c, std::invoke(j, a), std::invoke(j, b));
    });
    return std::end(r);
}

}  // namespace std::ranges

namespace std {

namespace ravok_gaps {

template <class T>
to_chars_result Scientific(char* first, char* last, T value, int precision) {
    // snprintf adds a terminating zero, which to_chars must not write, so the text is made here
    // and copied without it. 1.5 with precision 2 gives "1.50e+00", eight characters.
    char buffer[64];
    const int n = snprintf(buffer, sizeof buffer, "%.*e", precision, static_cast<double>(value));
    // n leaves out the terminator, so an exact fit passes. On failure the caller's range is
    // untouched.
    if (n < 0 || n > last - first) return {last, errc::value_too_large};
    std::copy(buffer, buffer + n, first);
    return {first + n, errc()};
}

// The shortest scientific form that reads back as the same value.
template <class T>
to_chars_result Shortest(char* first, char* last, T value) {
    // Precision counts the digits after the point. 1.5 fails at 0, where "2e+00" reads back as 2,
    // and stops at 1 with "1.5e+00".
    for (int precision = 0; precision < 17; ++precision) {
        char buffer[64];
        snprintf(buffer, sizeof buffer, "%.*e", precision, static_cast<double>(value));
        // The cast back to T keeps floats short: 0.1f widened to double is not 0.1, but "1e-01"
        // rounded to float equals it.
        if (static_cast<T>(strtod(buffer, nullptr)) == value)
            return Scientific(first, last, value, precision);
    }
    // Finite values have matched by 17 significant digits, which is precision 16. NaN gets here
    // because it never equals itself.
    return Scientific(first, last, value, 17);
}

}  // namespace ravok_gaps

inline to_chars_result to_chars(char* first, char* last, double value, chars_format,
                                int precision) {
    return ravok_gaps::Scientific(first, last, value, precision);
}
inline to_chars_result to_chars(char* first, char* last, float value, chars_format, int precision) {
    return ravok_gaps::Scientific(first, last, value, precision);
}
inline to_chars_result to_chars(char* first, char* last, double value, chars_format) {
    return ravok_gaps::Shortest(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, float value, chars_format) {
    return ravok_gaps::Shortest(first, last, value);
}
// Without a format the text is scientific too: 100 becomes "1e+02".
inline to_chars_result to_chars(char* first, char* last, double value) {
    return ravok_gaps::Shortest(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, float value) {
    return ravok_gaps::Shortest(first, last, value);
}

inline from_chars_result from_chars(const char* first, const char* last, double& value) {
    // strtod needs a terminating zero, which the caller's range may lack; the copy also keeps it
    // from reading past last.
    std::string text(first, last);
    // strtod would accept a leading plus sign or white space, which from_chars must refuse.
    if (text.empty() || text[0] == '+' || isspace(static_cast<unsigned char>(text[0])))
        return {first, errc::invalid_argument};
    char* end = nullptr;
    // strtod does not clear errno on success, so an older ERANGE would be taken for this call's.
    errno = 0;
    const double read = strtod(text.c_str(), &end);
    if (end == text.c_str()) return {first, errc::invalid_argument};
    // end points into the copy, so its offset is carried over to the caller's text: "2.5km" stops
    // at first + 3.
    const char* stop = first + (end - text.c_str());
    // Out of range still reports where the number ended, but leaves value as it was.
    if (errno == ERANGE) return {stop, errc::result_out_of_range};
    value = read;
    return {stop, errc()};
}

}  // namespace std

#endif
