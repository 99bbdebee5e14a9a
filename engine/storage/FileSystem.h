// Whole-file reads and writes and folder tests for the game's own files. Nothing throws:
// failures return false or nothing and write one "[FileSystem]" error line.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class FileSystem {
public:
    // Replaces the file with exactly these bytes (created if absent; its folder must exist).
    // A failed write leaves any earlier file untouched. Returns success.
    static bool WriteAllBytes(const std::filesystem::path& path,
                              std::span<const std::uint8_t> bytes);
    // Same as WriteAllBytes for text.
    static bool WriteAllText(const std::filesystem::path& path, std::string_view text);
    // The whole file, or nothing when it cannot be read.
    static std::optional<std::vector<std::uint8_t>> ReadAllBytes(const std::filesystem::path& path);
    // The whole file as text, or nothing when it cannot be read.
    static std::optional<std::string> ReadAllText(const std::filesystem::path& path);
    // True when a regular file (or a link to one) is at the path.
    static bool FileExists(const std::filesystem::path& path);
    // True when a directory (or a link to one) is at the path.
    static bool DirectoryExists(const std::filesystem::path& path);
    // Creates the directory and any missing parents; true when it exists afterwards.
    static bool CreateDirectory(const std::filesystem::path& path);
};

}  // namespace engine
