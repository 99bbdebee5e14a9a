/*
 * Both writers go through WriteBytes, which fills a temporary file and renames it onto the target;
 * both readers go through ReadWhole, which is compiled once for each container type. File system
 * calls report through an error_code and streams through their state, and LogFailure turns a
 * failure into one error line. The two existence tests stay silent and answer false on an error.
 * The only state shared between calls is the counter that names temporaries.
 */
#include "engine/storage/FileSystem.h"

#include <unistd.h>

#include <atomic>
#include <fstream>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

void LogFailure(std::string_view what, const fs::path& path, const std::string& reason) {
    Debug::LogError("[FileSystem] " + std::string(what) + " " + path.string() + ": " + reason);
}

bool WriteBytes(const fs::path& path, const char* data, std::size_t size) {
    // Written beside the target and renamed over it, so a failed or interrupted write never
    // leaves a half-written file where the old one was.
    static std::atomic<unsigned> counter{0};
    fs::path temporary = path;
    // The process id keeps two programs apart and the counter two calls in one program: "a.txt"
    // may become "a.txt.part-4021-0", then "a.txt.part-4021-1". Lying in the target's folder, it
    // can be renamed without crossing file systems.
    temporary += ".part-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) {
            LogFailure("Cannot write", path, "cannot create the file");
            return false;
        }
        out.write(data, static_cast<std::streamsize>(size));
        // Closing flushes what the stream still buffers, so a full disk may show only here; that
        // is why the state is tested after it.
        out.close();
        if (!out) {
            std::error_code ignored;
            fs::remove(temporary, ignored);
            LogFailure("Cannot write", path, "write failed");
            return false;
        }
    }
    std::error_code error;
    fs::rename(temporary, path, error);
    if (error) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        LogFailure("Cannot write", path, error.message());
        return false;
    }
    return true;
}

template <class Container>
std::optional<Container> ReadWhole(const fs::path& path) {
    std::error_code error;
    if (!fs::is_regular_file(path, error)) {
        LogFailure("Cannot read", path, error ? error.message() : "not a file");
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        LogFailure("Cannot read", path, "cannot open the file");
        return std::nullopt;
    }
    Container content;
    char buffer[64 * 1024];
    // The last, short block makes read() fail yet still delivers bytes, which gcount() catches:
    // 100000 bytes arrive as 65536, then 34464, and a third pass with 0 ends the loop.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0)
        content.insert(content.end(), buffer, buffer + in.gcount());
    // Reaching the end also sets the fail flag, so only bad() tells a read error from a finished
    // file.
    if (in.bad()) {
        LogFailure("Cannot read", path, "read failed");
        return std::nullopt;
    }
    return content;
}

}  // namespace

bool FileSystem::WriteAllBytes(const fs::path& path, std::span<const std::uint8_t> bytes) {
    return WriteBytes(path, reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

bool FileSystem::WriteAllText(const fs::path& path, std::string_view text) {
    return WriteBytes(path, text.data(), text.size());
}

std::optional<std::vector<std::uint8_t>> FileSystem::ReadAllBytes(const fs::path& path) {
    return ReadWhole<std::vector<std::uint8_t>>(path);
}

std::optional<std::string> FileSystem::ReadAllText(const fs::path& path) {
    return ReadWhole<std::string>(path);
}

bool FileSystem::FileExists(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

bool FileSystem::DirectoryExists(const fs::path& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

bool FileSystem::CreateDirectory(const fs::path& path) {
    std::error_code error;
    fs::create_directories(path, error);
    std::error_code ignored;
    // Success is judged by what is there now, so a folder that already existed counts.
    if (fs::is_directory(path, ignored)) return true;
    LogFailure("Cannot create the folder", path, error ? error.message() : "a file is in the way");
    return false;
}

}  // namespace engine
