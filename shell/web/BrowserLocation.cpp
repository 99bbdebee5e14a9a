/*
 * Keeps one geolocation watch of the page and turns its answers into the game's location status
 * and last fix. Start opens the watch; the page then calls the exported C functions, which pass a
 * fix or an error to the instance in current, where the status decides whether it still counts.
 * Stop, a failure and the destructor end the watch.
 */
#include "shell/web/BrowserLocation.h"

#include <emscripten/emscripten.h>

#include <string>

#include "engine/core/Log.h"

namespace {

shell::BrowserLocation* current = nullptr;

// clang-format off
EM_JS(void, ravok_watch_position, (int timeoutMs), {
    if (!navigator.geolocation) { Module._ravok_location_error(2); return; }
    if (Module.ravokWatch !== undefined) navigator.geolocation.clearWatch(Module.ravokWatch);
    Module.ravokWatch = navigator.geolocation.watchPosition(
        (p) => Module._ravok_location_fix(p.coords.latitude, p.coords.longitude,
                                          p.coords.altitude || 0, p.coords.accuracy || 0,
                                          p.coords.altitudeAccuracy || 0, p.timestamp / 1000),
        (e) => Module._ravok_location_error(e.code),
        { enableHighAccuracy: true, maximumAge: 0, timeout: timeoutMs });
});

EM_JS(void, ravok_clear_watch, (), {
    if (Module.ravokWatch !== undefined && navigator.geolocation)
        navigator.geolocation.clearWatch(Module.ravokWatch);
    Module.ravokWatch = undefined;
});
// clang-format on

}  // namespace

extern "C" {

// The page has already turned milliseconds into seconds, and a missing altitude or accuracy into
// 0.
EMSCRIPTEN_KEEPALIVE void ravok_location_fix(double latitude, double longitude, double altitude,
                                             double accuracy, double verticalAccuracy,
                                             double timestamp) {
    if (!current) return;
    engine::LocationInfo fix;
    fix.Latitude = static_cast<float>(latitude);
    fix.Longitude = static_cast<float>(longitude);
    fix.Altitude = static_cast<float>(altitude);
    fix.HorizontalAccuracy = static_cast<float>(accuracy);
    fix.VerticalAccuracy = static_cast<float>(verticalAccuracy);
    fix.Timestamp = timestamp;
    current->OnFix(fix);
}

EMSCRIPTEN_KEEPALIVE void ravok_location_error(int code) {
    if (current) current->OnError(code);
}
}

namespace shell {

BrowserLocation::BrowserLocation() { current = this; }

BrowserLocation::~BrowserLocation() {
    ravok_clear_watch();
    if (current == this) current = nullptr;
}

BrowserLocation* BrowserLocation::Current() { return current; }

// One refusal holds for the life of the object, as nothing sets refused back.
bool BrowserLocation::IsEnabledByUser() const { return !refused; }

void BrowserLocation::Start(float, float) {
    using engine::LocationServiceStatus;
    if (status == LocationServiceStatus::INITIALIZING || status == LocationServiceStatus::RUNNING)
        return;
    // Set before the watch is asked for: without geolocation the page calls OnError inside that
    // call, and setting the status afterwards would cover its FAILED with INITIALIZING.
    status = LocationServiceStatus::INITIALIZING;
    ravok_watch_position(TIMEOUT_SECONDS * 1000);
}

void BrowserLocation::Stop() {
    ravok_clear_watch();
    status = engine::LocationServiceStatus::STOPPED;
}

void BrowserLocation::OnFix(const engine::LocationInfo& fix) {
    using engine::LocationServiceStatus;
    // Drops a fix that was still on its way when the service stopped or failed, which would
    // otherwise turn it back to RUNNING.
    if (status == LocationServiceStatus::STOPPED || status == LocationServiceStatus::FAILED) return;
    last = fix;
    status = LocationServiceStatus::RUNNING;
}

void BrowserLocation::OnError(int code) {
    using engine::LocationServiceStatus;
    // A time-out while fixes already come is a pause in the signal; the watch goes on.
    if (code == 3 && status == LocationServiceStatus::RUNNING) return;
    // Code 3 comes this far only when the service is not running; codes 1 and 2 fail even a
    // running one.
    if (code == 1) refused = true;
    engine::Debug::Log("[Location] The browser gave no position (code " + std::to_string(code) +
                       ")");
    // A watch can go on after an error, so it is ended here; Start may open a new one from FAILED.
    ravok_clear_watch();
    status = LocationServiceStatus::FAILED;
}

}  // namespace shell
