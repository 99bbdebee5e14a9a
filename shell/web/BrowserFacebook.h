// Facebook login in the browser through Facebook's JavaScript SDK, for the operator's Facebook
// app (server.json's "facebook_app_id"): Init loads the SDK and initialises it, a login opens
// Facebook's own window (the game is paused behind it), Graph queries go through the SDK with
// the login's token. Without an app id no login is offered and the game hides the option.
// The SDK answers between frames; each answer reaches the game on the frame loop's poll.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/PolledService.h"
#include "engine/platform/FacebookLogin.h"

namespace shell {

class BrowserFacebook : public engine::FacebookLogin, public engine::PolledService {
public:
    // Seconds the SDK may take to load and initialise before the initialisation counts as
    // failed (a network that lets the page through but not Facebook).
    static constexpr int INIT_TIMEOUT_SECONDS = 15;

    // appId: the operator's Facebook app; empty (or not an app id, with an error line) offers
    // no login.
    explicit BrowserFacebook(const std::string& appId);
    ~BrowserFacebook() override;

    bool IsOffered() const override { return !appId.empty(); }
    bool IsInitialized() const override { return initialized; }
    void Init(InitDelegate onInitComplete, HideGameDelegate onHideGame) override;
    void ActivateApp() override;
    void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                  LoginDelegate callback) override;
    bool IsLoggedIn() const override { return token.has_value(); }
    std::optional<engine::FacebookAccessToken> CurrentAccessToken() const override { return token; }
    void API(const std::string& query, engine::FacebookHttpMethod method, GraphDelegate callback,
             const std::map<std::string, std::string>& formData = {}) override;

    // Delivers the SDK's answers that came since the last frame.
    void Update() override;

    // From the page: the SDK's answers.
    void OnInit(bool ok);
    void OnLogin(int request, bool connected, const std::string& userId,
                 const std::string& grantedScopes);
    void OnGraph(int request, const std::string& answer);

    // The one instance the page's callbacks reach.
    static BrowserFacebook* Current();

private:
    struct InitAnswer {
        bool Ok;
    };
    struct LoginAnswer {
        int Request;
        engine::FacebookLoginResult Result;
    };
    struct GraphAnswer {
        int Request;
        engine::FacebookGraphResult Result;
    };
    using Answer = std::variant<InitAnswer, LoginAnswer, GraphAnswer>;

    std::string appId;
    bool initialized = false;
    bool initializing = false;
    InitDelegate onInit;
    HideGameDelegate hideGame;
    std::optional<engine::FacebookAccessToken> token;
    int nextRequest = 1;
    std::map<int, LoginDelegate> logins;
    std::map<int, GraphDelegate> queries;
    std::vector<Answer> answers;
};

}  // namespace shell
