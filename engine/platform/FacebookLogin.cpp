/*
 * Turns a Graph answer's text into a result and finds the login service in use. The first
 * Facebook() call with nothing installed registers a simulator, so later calls return that same
 * object and its login state lasts.
 */
#include "engine/platform/FacebookLogin.h"

#include <memory>
#include <nlohmann/json.hpp>

#include "engine/core/Services.h"
#include "engine/platform/FacebookSimulator.h"

namespace engine {

FacebookGraphResult FacebookGraphResult::FromAnswer(const std::string& answer) {
    FacebookGraphResult result;
    result.RawResult = answer;
    // With exceptions switched off, bad JSON gives a discarded value, which is not an object; such
    // text leaves only RawResult set.
    const nlohmann::json parsed = nlohmann::json::parse(answer, nullptr, false);
    if (!parsed.is_object()) return result;
    if (parsed.contains("error")) {
        const nlohmann::json& error = parsed["error"];
        if (error.is_object() && error.contains("message") && error["message"].is_string())
            result.Error = error["message"].get<std::string>();
        else if (error.is_string())
            result.Error = error.get<std::string>();
        else
            result.Error = error.dump();
        // An empty Error means success to callers, so a failed query must carry some text.
        if (result.Error.empty()) result.Error = "The Graph API answered an error";
        return result;
    }
    std::map<std::string, std::string> dictionary;
    for (auto& [key, value] : parsed.items())
        dictionary[key] = value.is_string() ? value.get<std::string>() : value.dump();
    // For {"id":"7","age":30} this holds id as 7 and age as 30, both as text.
    result.ResultDictionary = std::move(dictionary);
    return result;
}

FacebookLogin& Facebook() {
    if (FacebookLogin* service = Services::Find<FacebookLogin>()) return *service;
    return Services::Set<FacebookLogin>(std::make_unique<FacebookSimulator>());
}

}  // namespace engine
