// The desktop window idle in the main menu: the share of one core its process uses over 20
// seconds, read from /proc, after it had time to reach the menu and settle. The window runs
// on SDL's dummy video driver, so no display is needed; no event server is configured.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/storage/SettingsStore.h"

namespace {

constexpr double SETTLE_SECONDS = 8;
constexpr double MEASURED_SECONDS = 20;

// User and system clock ticks the process used so far, or -1 when it is gone.
long CpuTicks(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return -1;
    // The fields after the command's name, which is in parentheses and may hold spaces.
    std::istringstream rest(line.substr(line.rfind(')') + 2));
    std::vector<std::string> fields;
    for (std::string field; rest >> field;) fields.push_back(field);
    if (fields.size() < 13) return -1;
    return std::stol(fields[11]) + std::stol(fields[12]);  // utime, stime
}

void IdleMenu(benchmark::State& state) {
    std::string pattern = (std::filesystem::temp_directory_path() / "ravok-idle-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        state.SkipWithError("cannot make a temporary data folder");
        return;
    }
    const std::filesystem::path data = pattern;
    {
        // A registered player with a hero goes straight to the menu.
        engine::SettingsStore settings(data / engine::SettingsStore::FILE_NAME);
        settings.SetString("AlreadyMadeRegister", "Ok");
        settings.SetString("ChoosenCharacter", "ravok");
    }
    const std::filesystem::path program =
        std::filesystem::read_symlink("/proc/self/exe").parent_path() / "ravok-desktop";
    for (auto _ : state) {
        const pid_t pid = fork();
        if (pid == 0) {
            setenv("SDL_VIDEODRIVER", "dummy", 1);
            setenv("RAVOK_SERVER_URL", "", 1);
            setenv("XDG_CONFIG_HOME", (data / "config").c_str(), 1);
            execl(program.c_str(), program.c_str(), "--data-dir", data.c_str(),
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        std::this_thread::sleep_for(std::chrono::duration<double>(SETTLE_SECONDS));
        const long before = CpuTicks(pid);
        std::this_thread::sleep_for(std::chrono::duration<double>(MEASURED_SECONDS));
        const long after = CpuTicks(pid);
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        if (before < 0 || after < 0) {
            state.SkipWithError("the window did not keep running");
            break;
        }
        state.counters["cpu_percent_of_a_core"] = 100.0 * static_cast<double>(after - before) /
                                                  static_cast<double>(sysconf(_SC_CLK_TCK)) /
                                                  MEASURED_SECONDS;
    }
    std::filesystem::remove_all(data);
}
BENCHMARK(IdleMenu)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
