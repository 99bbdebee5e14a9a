/*
 * Checks a link before passing it on, then either starts a helper program with it or records it.
 * Both Open methods run IsOpenableUrl first, so a refused link is logged by Refuse and reaches
 * neither the process nor the list. Urls() looks the opener up in Services and installs a
 * recording one when none is there.
 */
#include "engine/platform/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cstring>
#include <memory>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Services.h"

extern char** environ;

namespace engine {
namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

bool Refuse(const std::string& url) {
    Debug::LogError("[URL] Refused to open '" + url +
                    "': only http, https and geo links without spaces are opened");
    return false;
}

}  // namespace

bool IsOpenableUrl(std::string_view url) {
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
    for (std::string_view scheme : {"http://", "https://", "geo:"})
        if (StartsWithNoCase(url, scheme)) return url.size() > scheme.size();
    return false;
}

bool DesktopUrlOpener::Open(const std::string& url) {
    if (!IsOpenableUrl(url)) return Refuse(url);
    // posix_spawnp takes mutable char pointers, so both strings are copied into locals, which stay
    // alive through the call.
    std::string programArgument = program;
    std::string urlArgument = url;
    char* argv[] = {programArgument.data(), urlArgument.data(), nullptr};
    pid_t child = 0;
    int error = posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv, environ);
    if (error != 0) {
        Debug::LogError("[URL] Could not start " + program + " to open '" + url +
                        "': " + std::strerror(error));
        return false;
    }
    // The opener hands the link to the browser and exits; reap it so it leaves no zombie.
    std::thread([child] {
        // The child id was copied into the detached thread, which blocks here so that Open can
        // return at once.
        int status = 0;
        waitpid(child, &status, 0);
    }).detach();
    return true;
}

bool RecordingUrlOpener::Open(const std::string& url) {
    if (!IsOpenableUrl(url)) return Refuse(url);
    opened.push_back(url);
    return true;
}

UrlOpener& Urls() {
    if (UrlOpener* opener = Services::Find<UrlOpener>()) return *opener;
    return Services::Set<UrlOpener>(std::make_unique<RecordingUrlOpener>());
}

}  // namespace engine
