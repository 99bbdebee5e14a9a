// The simulated Facebook login of the desktop and headless runs, driven by a profile: a login
// the player accepts (with or without an e-mail address on the account), cancels or that fails,
// and an initialisation that fails. It keeps real state (initialised, logged in, the token, the
// app activations) and answers "/me" Graph queries from the profile. It answers at once, inside
// the call, and never talks to the real service.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/FacebookLogin.h"

namespace engine {

struct FacebookProfileResult;

// What the simulated account and player do.
struct FacebookProfile {
    enum class LoginAnswer { OK, CANCEL, ERROR };

    LoginAnswer Login = LoginAnswer::CANCEL;
    bool InitFails = false;
    std::string UserId = "100000000000001";
    std::string FirstName;
    std::string LastName;
    std::optional<std::string> Email;  // absent: the account shares no e-mail address

    // Reads {"login": "ok" | "cancel" | "error" | "init_fail", "first_name", "last_name",
    // "email", "user_id"}; every key is optional (a cancelled login without names). A key of the
    // wrong type or an unknown login value is refused with a message naming it.
    static FacebookProfileResult FromJson(const nlohmann::json& profile);
};

struct FacebookProfileResult {
    std::optional<FacebookProfile> Profile;
    std::string Error;  // empty when Profile is set
    explicit operator bool() const { return Profile.has_value(); }
};

class FacebookSimulator : public FacebookLogin {
public:
    explicit FacebookSimulator(FacebookProfile profile = {});

    bool IsInitialized() const override { return initialized; }
    // Succeeds unless the profile says initialisation fails; then calls onInitComplete.
    void Init(InitDelegate onInitComplete, HideGameDelegate onHideGame) override;
    void ActivateApp() override;
    // Covers the game (hide-game false), answers as the profile says, shows the game again
    // (hide-game true) and calls back. An accepted login grants every permission asked for.
    void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                  LoginDelegate callback) override;
    bool IsLoggedIn() const override { return token.has_value(); }
    std::optional<FacebookAccessToken> CurrentAccessToken() const override { return token; }
    // Answers "/me?fields=a,b" with "id" and those of first_name, last_name, name and email
    // that the account has; any other path is an error.
    void API(const std::string& query, FacebookHttpMethod method, GraphDelegate callback,
             const std::map<std::string, std::string>& formData = {}) override;

    // What the next initialisation and login answer; the current login stays.
    void SetProfile(FacebookProfile value) { profile = std::move(value); }
    const FacebookProfile& Profile() const { return profile; }
    // App activations reported since the simulator was made.
    int ActivationCount() const { return activations; }
    // Login attempts made since the simulator was made.
    int LoginCount() const { return logins; }

private:
    FacebookProfile profile;
    bool initialized = false;
    HideGameDelegate hideGame;
    std::optional<FacebookAccessToken> token;
    int activations = 0;
    int logins = 0;
};

}  // namespace engine
