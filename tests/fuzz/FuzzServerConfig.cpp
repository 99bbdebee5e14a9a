// The event server config file (server.json), with no environment variables.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "game/server/ServerConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The process id in the name keeps fuzzer processes running side by side from overwriting each
    // other's input; being static, the path is built once.
    static const std::filesystem::path file =
        std::filesystem::temp_directory_path() /
        ("ravok-fuzz-server-" + std::to_string(getpid()) + ".json");
    {
        // The block closes the stream, so the bytes are flushed before Load opens the file.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    game::ServerConfig::Load(file, [](const char*) { return std::optional<std::string>(); });
    return 0;
}
