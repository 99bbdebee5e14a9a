/*
 * Turns a file URL or plain path into a local path and reads the file if it lies under an allowed
 * root. Read runs the whole chain: ToPath parses and decodes, IsInside compares the resolved path
 * with each root, then the file's type and size are checked before its content is loaded. Failures
 * come back as an error text in the result, with Ok left false.
 */
#include "engine/net/FileUrl.h"

#include <cctype>
#include <cstdint>
#include <fstream>
#include <system_error>

namespace engine {
namespace fs = std::filesystem;

namespace {

std::optional<std::size_t> SchemeLength(std::string_view url) {
    if (url.empty() || !std::isalpha(static_cast<unsigned char>(url[0]))) return std::nullopt;
    for (std::size_t i = 1; i < url.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(url[i]);
        if (c == ':') return i;
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return std::nullopt;
    }
    return std::nullopt;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Compares in lower case, since URL schemes ignore case.
bool IsFileScheme(std::string_view url, std::size_t length) {
    if (length != 4) return false;
    std::string scheme;
    for (char c : url.substr(0, 4))
        scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return scheme == "file";
}

// Lets IsInside append exactly one slash. The root "/" becomes empty here, and the appended slash
// then matches every absolute path.
std::string WithoutTrailingSlash(std::string text) {
    while (!text.empty() && text.back() == '/') text.pop_back();
    return text;
}

}  // namespace

bool FileUrl::Handles(std::string_view url) {
    std::optional<std::size_t> length = SchemeLength(url);
    return !length || IsFileScheme(url, *length);
}

std::optional<fs::path> FileUrl::ToPath(std::string_view url, std::string& error) {
    std::optional<std::size_t> length = SchemeLength(url);
    if (!length) {
        if (url.find('\0') != std::string_view::npos) {
            error = "the path holds a NUL byte";
            return std::nullopt;
        }
        // A plain path is taken literally: percent signs, "?" and "#" are part of the name.
        return fs::path(std::string(url));
    }
    if (!IsFileScheme(url, *length)) {
        error = "not a file URL";
        return std::nullopt;
    }
    std::string_view rest = url.substr(*length + 1);
    // Query and fragment are cut before decoding, so an escaped %3F stays in the file name as a
    // question mark.
    if (std::size_t end = rest.find_first_of("?#"); end != std::string_view::npos)
        rest = rest.substr(0, end);
    if (rest.starts_with("//")) {
        rest.remove_prefix(2);
        std::size_t slash = rest.find('/');
        std::string_view host = rest.substr(0, slash);
        if (!host.empty() && host != "localhost") {
            error = "file URLs on another host are not read";
            return std::nullopt;
        }
        rest = slash == std::string_view::npos ? std::string_view("/") : rest.substr(slash);
    }
    if (!rest.starts_with('/')) {
        error = "a file URL needs an absolute path";
        return std::nullopt;
    }
    std::string decoded;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] != '%') {
            decoded += rest[i];
            continue;
        }
        // Both digits must lie within the text, so a trailing "%4" is malformed. For "%20" the
        // digits 2 and 0 give 2 * 16 + 0 = 32, a space.
        int high = i + 2 < rest.size() ? HexValue(rest[i + 1]) : -1;
        int low = i + 2 < rest.size() ? HexValue(rest[i + 2]) : -1;
        if (high < 0 || low < 0) {
            error = "malformed escape in the file URL";
            return std::nullopt;
        }
        char c = static_cast<char>(high * 16 + low);
        // The system's file calls end a path at a NUL, so the opened path would differ from the
        // checked one.
        if (c == '\0') {
            error = "the path holds a NUL byte";
            return std::nullopt;
        }
        decoded += c;
        i += 2;
    }
    return fs::path(decoded);
}

// Both sides are made absolute and resolved before comparing, so links and ".." are followed
// first. weakly_canonical accepts a tail that does not exist, so the file need not be there. An
// empty path or a failed lookup counts as outside.
bool FileUrl::IsInside(const fs::path& path, const fs::path& root) {
    if (path.empty() || root.empty()) return false;
    std::error_code error;
    fs::path absolute = fs::absolute(path, error);
    if (error) return false;
    fs::path resolved = fs::weakly_canonical(absolute, error);
    if (error) return false;
    fs::path absoluteRoot = fs::absolute(root, error);
    if (error) return false;
    fs::path resolvedRoot = fs::weakly_canonical(absoluteRoot, error);
    if (error) return false;
    std::string candidate = resolved.string();
    std::string base = WithoutTrailingSlash(resolvedRoot.string());
    // The added slash keeps "/data/game2" from passing as inside "/data/game".
    return candidate == base || candidate.starts_with(base + "/");
}

FileUrl::ReadResult FileUrl::Read(std::string_view url, const std::vector<fs::path>& allowedRoots,
                                  std::size_t maxBytes) {
    ReadResult result;
    std::optional<fs::path> path = ToPath(url, result.Error);
    if (!path) return result;

    // One matching root is enough; an empty list refuses every path.
    bool allowed = false;
    for (const fs::path& root : allowedRoots) allowed = allowed || IsInside(*path, root);
    if (!allowed) {
        result.Error = "refused to read " + path->string() + ": outside the game's folders";
        return result;
    }

    std::error_code error;
    fs::path resolved = fs::weakly_canonical(fs::absolute(*path, error), error);
    // Folders and devices are turned away here along with missing files.
    if (error || !fs::is_regular_file(resolved, error)) {
        result.Error = "cannot read " + path->string() + ": no such file";
        return result;
    }
    std::uintmax_t size = fs::file_size(resolved, error);
    if (error) {
        result.Error = "cannot read " + path->string() + ": " + error.message();
        return result;
    }
    // Checked before the buffer is sized, so a file over the limit costs no memory.
    if (size > maxBytes) {
        result.Error = "refused to read " + path->string() + ": larger than " +
                       std::to_string(maxBytes) + " bytes";
        return result;
    }
    std::ifstream in(resolved, std::ios::binary);
    result.Body.resize(static_cast<std::size_t>(size));
    // A file that has shrunk since its size was taken gives a short read, which fails; the partly
    // filled body is dropped.
    if (!in || !in.read(result.Body.data(), static_cast<std::streamsize>(size))) {
        result.Body.clear();
        result.Error = "cannot read " + path->string() + ": read failed";
        return result;
    }
    result.Ok = true;
    return result;
}

}  // namespace engine
