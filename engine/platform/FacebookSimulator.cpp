/*
 * Plays the part of the Facebook SDK without any network, with answers set by a FacebookProfile.
 * Init must succeed before a login can; a login answered with OK stores the token, and API needs
 * that token before it answers from the profile. Callbacks run inside the call that was given
 * them, before it returns, so the caller's state must be ready beforehand.
 */
#include "engine/platform/FacebookSimulator.h"

#include <nlohmann/json.hpp>
#include <string_view>
#include <utility>

#include "engine/core/Log.h"

namespace engine {
namespace {

FacebookProfileResult Refuse(const std::string& why) {
    return {std::nullopt, "facebook profile: " + why};
}

// Splits "a,b,c" (or "a&b&c") into its non-empty parts.
std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    while (!text.empty()) {
        size_t end = text.find(separator);
        std::string_view part = text.substr(0, end);
        if (!part.empty()) parts.emplace_back(part);
        // The last part has no separator after it. Going on would add 1 to npos, which wraps to 0,
        // and the loop would never end.
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return parts;
}

}  // namespace

FacebookProfileResult FacebookProfile::FromJson(const nlohmann::json& json) {
    if (!json.is_object()) return Refuse("must be an object");
    FacebookProfile profile;
    // The types are checked first because json.value and get throw on a value of another type;
    // here that becomes a refusal naming the key.
    for (const char* key : {"login", "first_name", "last_name", "email", "user_id"})
        if (json.contains(key) && !json[key].is_string())
            return Refuse(std::string("\"") + key + "\" must be a text");

    // An absent "login" means "cancel". "init_fail" is not a login answer: it sets a flag of its
    // own, which makes Init fail.
    std::string login = json.value("login", "cancel");
    if (login == "ok")
        profile.Login = LoginAnswer::OK;
    else if (login == "cancel")
        profile.Login = LoginAnswer::CANCEL;
    else if (login == "error")
        profile.Login = LoginAnswer::ERROR;
    else if (login == "init_fail")
        profile.InitFails = true;
    else
        return Refuse("\"login\" must be \"ok\", \"cancel\", \"error\" or \"init_fail\", not \"" +
                      login + "\"");
    profile.FirstName = json.value("first_name", "");
    profile.LastName = json.value("last_name", "");
    // An absent email stays unset rather than empty, so a query can leave the field out as if it
    // had not been shared.
    if (json.contains("email")) profile.Email = json["email"].get<std::string>();
    if (json.contains("user_id")) profile.UserId = json["user_id"].get<std::string>();
    return {std::move(profile), ""};
}

FacebookSimulator::FacebookSimulator(FacebookProfile profile) : profile(std::move(profile)) {}

void FacebookSimulator::Init(InitDelegate onInitComplete, HideGameDelegate onHideGame) {
    hideGame = std::move(onHideGame);
    // Set before the callback runs, since the callback asks IsInitialized to learn how the
    // initialisation ended.
    initialized = !profile.InitFails;
    if (onInitComplete) onInitComplete();
}

void FacebookSimulator::ActivateApp() {
    if (!initialized) {
        Debug::LogError("[Facebook] ActivateApp before a successful Init; call Init first.");
        return;
    }
    ++activations;
}

void FacebookSimulator::LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                                 LoginDelegate callback) {
    // Counts attempts, including those refused for want of initialisation.
    ++logins;
    FacebookLoginResult result;
    if (!initialized) {
        result.Error = "Facebook login is not initialised";
        if (callback) callback(result);
        return;
    }
    // The game is told it is covered before the outcome is settled and shown again before the
    // callback, so the callback runs with the game back in view.
    if (hideGame) hideGame(false);
    switch (profile.Login) {
        case FacebookProfile::LoginAnswer::OK:
            token = FacebookAccessToken{profile.UserId, permissions};
            result.AccessToken = token;
            break;
        // Neither a cancelled nor a failed login touches token, so an earlier login stays in
        // force.
        case FacebookProfile::LoginAnswer::CANCEL:
            result.Cancelled = true;
            break;
        case FacebookProfile::LoginAnswer::ERROR:
            result.Error = "The login could not be completed";
            break;
    }
    if (hideGame) hideGame(true);
    if (callback) callback(result);
}

// Answers only the player's own record and ignores the method and the form values. For
// "/me?fields=first_name,email" the path is "/me" and the part after the question mark gives the
// fields first_name and email; without a fields parameter only the id comes back.
void FacebookSimulator::API(const std::string& query, FacebookHttpMethod, GraphDelegate callback,
                            const std::map<std::string, std::string>&) {
    std::string_view text = query;
    size_t mark = text.find('?');
    std::string_view path = text.substr(0, mark);
    nlohmann::ordered_json answer;
    if (!token) {
        answer["error"]["message"] = "An active access token must be used to query the Graph API";
    } else if (path != "/me" && path != "me") {
        answer["error"]["message"] = "Unsupported Graph path '" + std::string(path) + "'";
    } else {
        std::vector<std::string> fields;
        if (mark != std::string_view::npos)
            for (const std::string& parameter : Split(text.substr(mark + 1), '&'))
                if (parameter.starts_with("fields=")) fields = Split(parameter.substr(7), ',');
        answer["id"] = profile.UserId;
        // A field that is not known here is left out of the answer without an error.
        for (const std::string& field : fields) {
            if (field == "first_name")
                answer[field] = profile.FirstName;
            else if (field == "last_name")
                answer[field] = profile.LastName;
            else if (field == "name")
                answer[field] = profile.FirstName + " " + profile.LastName;
            else if (field == "email" && profile.Email)
                answer[field] = *profile.Email;
        }
    }
    // Errors and data alike go out as JSON text and back through FromAnswer, so the "error" object
    // built above becomes the result's Error.
    if (callback) callback(FacebookGraphResult::FromAnswer(answer.dump()));
}

}  // namespace engine
