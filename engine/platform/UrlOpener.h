// Opening a link in the device's browser or maps application (a destination's map link).
// Only web and geo links are ever handed on. Shells install an opener with
// Services::Set<UrlOpener>(...); the game reaches it through Urls().
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// True for an http, https or geo URL (scheme in any case) with something after the scheme
// and no spaces or control characters.
bool IsOpenableUrl(std::string_view url);

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // Asks the platform to open the URL; false (and a log line) when it is refused or cannot
    // be handed on.
    virtual bool Open(const std::string& url) = 0;
};

// The desktop's opener program (xdg-open) started directly with the URL as its one argument:
// no shell, no command line.
class DesktopUrlOpener : public UrlOpener {
public:
    explicit DesktopUrlOpener(std::string program = "xdg-open") : program(std::move(program)) {}
    // Starts the program without waiting for it; false when it could not be started.
    bool Open(const std::string& url) override;

private:
    std::string program;
};

// Keeps the URLs it is asked to open, for headless runs and tests.
class RecordingUrlOpener : public UrlOpener {
public:
    bool Open(const std::string& url) override;
    // The URLs opened so far, oldest first.
    const std::vector<std::string>& Opened() const { return opened; }

private:
    std::vector<std::string> opened;
};

// The installed URL opener; when none is installed, a recording one is installed and returned.
UrlOpener& Urls();

}  // namespace engine
