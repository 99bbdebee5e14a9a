/*
 * Carries Facebook logins and Graph queries between the game and the page's JavaScript SDK. A
 * request stores its callback under a number and passes that number to the page; the SDK's reply
 * comes back through the exported C functions to the current instance, which only queues it.
 * Update then empties the queue and runs the callbacks, so they run inside the game's own poll.
 * Requests turned down on the spot go through the same queue. The order matters: a login needs an
 * Init whose success Update has already delivered, and a query needs the token of a delivered
 * login.
 */
#include "shell/web/BrowserFacebook.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/core/Log.h"

namespace {

// The instance that receives the page's replies, not owned. While it is null, replies are dropped.
shell::BrowserFacebook* current = nullptr;

// The Graph API version the game speaks; Facebook keeps each one for two years at least.
constexpr const char* GRAPH_VERSION = "v21.0";

// clang-format off
// Loads Facebook's SDK (Brazilian Portuguese texts) once and initialises it for the app; the
// answer comes once, within the time-out.
EM_JS(void, ravok_facebook_init, (const char* app, const char* version, int timeoutMs), {
    const appId = UTF8ToString(app);
    const graph = UTF8ToString(version);
    let answered = false;
    const answer = (ok) => {
        if (answered) return;
        answered = true;
        Module._ravok_facebook_initialised(ok ? 1 : 0);
    };
    setTimeout(() => answer(false), timeoutMs);
    window.fbAsyncInit = () => {
        try {
            // With status off the SDK does not look up an existing Facebook session while
            // initialising, so a token comes from a login made here.
            FB.init({ appId: appId, version: graph, xfbml: false, cookie: false, status: false });
            // Has no effect if the time-out has answered already: the first answer stands.
            answer(true);
        } catch (error) {
            console.error('[Facebook] cannot initialise the SDK: ' + error);
            answer(false);
        }
    };
    if (window.FB) { window.fbAsyncInit(); return; }
    if (document.getElementById('facebook-jssdk')) return;
    const script = document.createElement('script');
    script.id = 'facebook-jssdk';
    script.src = 'https://connect.facebook.net/pt_BR/sdk.js';
    script.async = true;
    script.crossOrigin = 'anonymous';
    script.onerror = () => {
        console.error('[Facebook] cannot load the SDK');
        answer(false);
    };
    document.head.appendChild(script);
});

EM_JS(void, ravok_facebook_activate, (), {
    if (window.FB && FB.AppEvents && FB.AppEvents.logPageView) FB.AppEvents.logPageView();
});

// Facebook's login window; the answer names the user and the permissions granted.
EM_JS(void, ravok_facebook_login, (int request, const char* scope), {
    const done = (connected, user, scopes) => {
        const userText = allocateUTF8(user);
        const scopesText = allocateUTF8(scopes);
        Module._ravok_facebook_logged_in(request, connected ? 1 : 0, userText, scopesText);
        _free(userText);
        _free(scopesText);
    };
    try {
        // return_scopes makes the SDK add grantedScopes, a comma-separated list, to the response;
        // without it the token would list no permissions.
        FB.login((response) => {
            const auth = response && response.status === 'connected' ? response.authResponse : null;
            done(!!auth, auth ? String(auth.userID || '') : '', auth ? String(auth.grantedScopes || '') : '');
        }, { scope: UTF8ToString(scope), return_scopes: true });
    } catch (error) {
        console.error('[Facebook] the login failed: ' + error);
        // Answers even after an exception, so that the waiting callback still runs; OnLogin turns
        // this into a cancelled result.
        done(false, '', '');
    }
});

// A Graph query with the form values (a JSON object); the answer as JSON text.
EM_JS(void, ravok_facebook_api, (int request, const char* query, const char* method, const char* form), {
    const done = (answer) => {
        const text = allocateUTF8(JSON.stringify(answer === undefined ? null : answer));
        Module._ravok_facebook_answered(request, text);
        _free(text);
    };
    try {
        FB.api(UTF8ToString(query), UTF8ToString(method), JSON.parse(UTF8ToString(form)), done);
    } catch (error) {
        // Shaped like Graph's own error answers, so the failure takes the same path as a refusal
        // by Facebook.
        done({ error: { message: 'The Graph query failed: ' + error } });
    }
});
// clang-format on

bool IsAppId(const std::string& text) {
    // The unsigned char parameter matters: isdigit is undefined for negative values, which a plain
    // char can hold for non-ASCII bytes.
    return !text.empty() && text.size() <= 32 &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

// Empty pieces are skipped: "email,,user_friends" gives two scopes and an empty text gives none.
// After the last piece start becomes size + 1, which ends the loop.
std::vector<std::string> SplitScopes(const std::string& text) {
    std::vector<std::string> scopes;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(',', start);
        if (end == std::string::npos) end = text.size();
        if (end > start) scopes.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return scopes;
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void ravok_facebook_initialised(int ok) {
    if (current) current->OnInit(ok != 0);
}

// The page frees both texts as soon as this returns, so whatever is kept must be copied before
// then.
EMSCRIPTEN_KEEPALIVE void ravok_facebook_logged_in(int request, int connected, const char* user,
                                                   const char* scopes) {
    if (current) current->OnLogin(request, connected != 0, user ? user : "", scopes ? scopes : "");
}

EMSCRIPTEN_KEEPALIVE void ravok_facebook_answered(int request, const char* answer) {
    if (current) current->OnGraph(request, answer ? answer : "");
}
}

namespace shell {

BrowserFacebook::BrowserFacebook(const std::string& app) {
    // An empty id is accepted silently and a malformed one is logged; both leave appId empty,
    // which makes Init answer false.
    if (IsAppId(app))
        appId = app;
    else if (!app.empty())
        engine::Debug::LogError("[Facebook] \"" + app +
                                "\" is not a Facebook app id (digits only): no Facebook login");
    current = this;
}

BrowserFacebook::~BrowserFacebook() {
    // The check keeps an older instance's destruction from cutting off a newer one that has taken
    // over.
    if (current == this) current = nullptr;
}

BrowserFacebook* BrowserFacebook::Current() { return current; }

void BrowserFacebook::Init(InitDelegate onInitComplete, HideGameDelegate onHideGame) {
    onInit = std::move(onInitComplete);
    hideGame = std::move(onHideGame);
    if (appId.empty()) {
        // Queued rather than called here, so onInit runs from Update in this case too.
        answers.push_back(InitAnswer{false});
        return;
    }
    // A second Init during the wait replaces the callbacks without asking the page again; the one
    // answer goes to the newest callback.
    if (initializing) return;
    initializing = true;
    ravok_facebook_init(appId.c_str(), GRAPH_VERSION, INIT_TIMEOUT_SECONDS * 1000);
}

void BrowserFacebook::ActivateApp() {
    // Update sets this flag, so it stays false between the SDK's answer and the next poll.
    if (!initialized) {
        engine::Debug::LogError(
            "[Facebook] ActivateApp before a successful Init; call Init first.");
        return;
    }
    ravok_facebook_activate();
}

void BrowserFacebook::LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                               LoginDelegate callback) {
    // Logins and queries share one counter, so a number identifies a single request across both
    // maps.
    const int request = nextRequest++;
    if (!initialized) {
        engine::FacebookLoginResult result;
        result.Error = "Facebook login is not initialised";
        answers.push_back(LoginAnswer{request, std::move(result)});
        logins[request] = std::move(callback);
        return;
    }
    std::string scope;
    // Joins the names as the SDK expects them: "email" and "user_friends" become
    // "email,user_friends".
    for (const std::string& permission : permissions)
        scope += (scope.empty() ? "" : ",") + permission;
    logins[request] = std::move(callback);
    // The matching call with true comes from Update, ahead of the login's own callback.
    if (hideGame) hideGame(false);
    ravok_facebook_login(request, scope.c_str());
}

void BrowserFacebook::API(const std::string& query, engine::FacebookHttpMethod method,
                          GraphDelegate callback, const std::map<std::string, std::string>& form) {
    const int request = nextRequest++;
    queries[request] = std::move(callback);
    if (!token) {
        answers.push_back(GraphAnswer{
            request,
            engine::FacebookGraphResult::FromAnswer(
                R"({"error":{"message":"An active access token must be used to query the Graph API"}})")});
        return;
    }
    const char* verb = method == engine::FacebookHttpMethod::POST ? "post" : "get";
    // The form travels as a JSON object, such as {"fields":"name"}. The temporary string lives
    // until the call returns, and the page reads it during the call.
    ravok_facebook_api(request, query.c_str(), verb, nlohmann::json(form).dump().c_str());
}

void BrowserFacebook::OnInit(bool ok) { answers.push_back(InitAnswer{ok}); }

void BrowserFacebook::OnLogin(int request, bool connected, const std::string& userId,
                              const std::string& grantedScopes) {
    engine::FacebookLoginResult result;
    // A connected reply without a user id counts as cancelled, so a token made here has a
    // non-empty id.
    if (connected && !userId.empty())
        result.AccessToken = engine::FacebookAccessToken{userId, SplitScopes(grantedScopes)};
    else
        result.Cancelled = true;
    answers.push_back(LoginAnswer{request, std::move(result)});
}

void BrowserFacebook::OnGraph(int request, const std::string& answer) {
    answers.push_back(GraphAnswer{request, engine::FacebookGraphResult::FromAnswer(answer)});
}

void BrowserFacebook::Update() {
    // A callback may ask again (a login, then a query): what it adds waits for the next poll.
    std::vector<Answer> ready;
    ready.swap(answers);
    for (Answer& answer : ready) {
        if (auto* init = std::get_if<InitAnswer>(&answer)) {
            // Both flags change before onInit runs, so the callback can log in at once, or call
            // Init again after a failure.
            initializing = false;
            initialized = init->Ok;
            if (onInit) onInit();
        } else if (auto* login = std::get_if<LoginAnswer>(&answer)) {
            auto waiting = logins.find(login->Request);
            if (waiting == logins.end()) continue;
            // Moved out and erased before it is called: the callback may start another login,
            // which changes the map, and a repeated answer finds nothing to run.
            LoginDelegate callback = std::move(waiting->second);
            logins.erase(waiting);
            const bool asked = initialized;
            // A login that does not succeed leaves the current one as it was.
            if (login->Result.AccessToken) token = login->Result.AccessToken;
            if (asked && hideGame) hideGame(true);
            if (callback) callback(login->Result);
        } else if (auto* graph = std::get_if<GraphAnswer>(&answer)) {
            auto waiting = queries.find(graph->Request);
            if (waiting == queries.end()) continue;
            GraphDelegate callback = std::move(waiting->second);
            queries.erase(waiting);
            if (callback) callback(graph->Result);
        }
    }
}

}  // namespace shell
