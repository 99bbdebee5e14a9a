// The event server's collection answers, read as each kind of record.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "game/server/ServerRecords.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A static initialiser runs once, so the log goes off on the first input only; the comma
    // expression just yields a value to store.
    static const bool quiet = (engine::Debug::SetOutputEnabled(false), true);
    (void)quiet;
    std::string_view body(reinterpret_cast<const char*>(data), size);
    std::string error;
    game::TryReadDestinyAnswer(body, error);
    game::TryReadPasswordsAnswer(body, error);
    game::TryReadAllowedDevicesAnswer(body, error);
    // This parser gets the wrapped body, while the three readers above take it raw.
    game::ParseDestinyCollection(game::WrapAnswer(body));
    return 0;
}
