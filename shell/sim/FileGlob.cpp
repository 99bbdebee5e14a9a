/*
 * Finds out whether a folder holds a regular file that fits a pattern, one pattern part for each
 * directory level. AnyFileMatches turns down a pattern with a problem, then Matches descends only
 * into directories whose names fit and stops at the first hit.
 */
#include "shell/sim/FileGlob.h"

#include <fnmatch.h>

#include <system_error>
#include <vector>

namespace shell {

namespace {

std::vector<std::string> Parts(std::string_view pattern) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t slash = pattern.find('/', start);
        parts.emplace_back(pattern.substr(start, slash - start));
        if (slash == std::string_view::npos) return parts;
        start = slash + 1;
    }
}

bool Matches(const std::filesystem::path& folder, const std::vector<std::string>& parts,
             size_t index) {
    // With an error code a folder that cannot be opened ends the loop as no match instead of
    // throwing.
    std::error_code error;
    bool last = index + 1 == parts.size();
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        std::string name = it->path().filename().string();
        // FNM_PERIOD makes a leading dot match only a literal one, so "*" passes over ".hidden".
        if (fnmatch(parts[index].c_str(), name.c_str(), FNM_PERIOD) != 0) continue;
        if (last ? it->is_regular_file(error)
                 : it->is_directory(error) && Matches(it->path(), parts, index + 1))
            return true;
    }
    return false;
}

}  // namespace

std::string PatternProblem(std::string_view pattern) {
    if (pattern.empty()) return "expected a file pattern, not an empty text";
    if (pattern.front() == '/') return "the pattern must be relative to the data folder";
    for (const std::string& part : Parts(pattern)) {
        if (part.empty()) return "the pattern has an empty part between slashes";
        if (part == "." || part == "..")
            return "the pattern may not step out of the data folder with \"" + part + "\"";
    }
    return {};
}

bool AnyFileMatches(const std::filesystem::path& root, std::string_view pattern) {
    if (!PatternProblem(pattern).empty()) return false;
    return Matches(root, Parts(pattern), 0);
}

}  // namespace shell
