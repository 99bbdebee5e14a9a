// The file transport of web requests: file URLs and plain paths, read directly from disk and
// only inside the folders the game allows (its persistent data and streaming assets).
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class FileUrl {
public:
    struct ReadResult {
        bool Ok = false;
        std::string Body;
        std::string Error;  // why nothing was read, when not Ok
    };

    // True for "file:" URLs and for text with no URL scheme (a plain path).
    static bool Handles(std::string_view url);
    // The local path a file URL or plain path names, or nothing (with a reason) for another
    // host, a malformed escape or a NUL byte.
    static std::optional<std::filesystem::path> ToPath(std::string_view url, std::string& error);
    // True when path, with links and ".." resolved, is root itself or lies below it.
    static bool IsInside(const std::filesystem::path& path, const std::filesystem::path& root);
    // Reads the whole file named by url if it lies inside one of allowedRoots and is at most
    // maxBytes long; anything else is refused with an error and nothing is read.
    static ReadResult Read(std::string_view url,
                           const std::vector<std::filesystem::path>& allowedRoots,
                           std::size_t maxBytes);
};

}  // namespace engine
