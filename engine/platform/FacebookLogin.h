// Facebook login as the phone's SDK offers it to the game: initialisation, app activation,
// login with read permissions, the access token and Graph queries. Shells install an
// implementation with Services::Set<FacebookLogin>(...); the game reaches it through Facebook().
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Who logged in and what they allowed the game to read.
struct FacebookAccessToken {
    std::string UserId;
    std::vector<std::string> Permissions;
};

// How a login attempt ended: logged in (a token), cancelled by the player, or failed (Error).
struct FacebookLoginResult {
    bool Cancelled = false;
    std::string Error;
    std::optional<FacebookAccessToken> AccessToken;
};

// The answer of a Graph query.
struct FacebookGraphResult {
    std::string RawResult;  // the answer's text as received ("" when none came)
    std::string Error;      // "" unless the query failed
    // The answer's top-level keys; texts as they are, other values as their JSON text. Absent
    // when the answer is not a JSON object.
    std::optional<std::map<std::string, std::string>> ResultDictionary;

    // The result of the Graph API's answer text: an object with "error" is a failed query
    // (Error its message), any other object gives the dictionary, anything else neither.
    static FacebookGraphResult FromAnswer(const std::string& answer);
};

enum class FacebookHttpMethod { GET, POST };

class FacebookLogin {
public:
    using InitDelegate = std::function<void()>;
    // Called with false when the SDK's own screens cover the game and true when it shows again.
    using HideGameDelegate = std::function<void(bool isGameShown)>;
    using LoginDelegate = std::function<void(const FacebookLoginResult&)>;
    using GraphDelegate = std::function<void(const FacebookGraphResult&)>;

    virtual ~FacebookLogin() = default;

    // False where the platform offers no Facebook login to this game (a browser whose operator
    // named no Facebook app): the game then shows no Facebook option.
    virtual bool IsOffered() const { return true; }
    // True once an initialisation has succeeded.
    virtual bool IsInitialized() const = 0;
    // Initialises the SDK; onInitComplete is called when it has finished, successfully or not
    // (IsInitialized tells which); onHideGame is kept for every later login screen.
    virtual void Init(InitDelegate onInitComplete, HideGameDelegate onHideGame) = 0;
    // Reports that the app came to the front; refused with an error line before initialisation.
    virtual void ActivateApp() = 0;
    // Asks the player to log in and grant the permissions; the callback hears the outcome. Before
    // initialisation the attempt fails with an error result.
    virtual void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                          LoginDelegate callback) = 0;
    // True while a login has succeeded.
    virtual bool IsLoggedIn() const = 0;
    // The token of the current login; absent when nobody is logged in.
    virtual std::optional<FacebookAccessToken> CurrentAccessToken() const = 0;
    // Sends a Graph query ("/me?fields=first_name,email") with the form values; the callback
    // hears the answer. Without a login the query fails with an error result.
    virtual void API(const std::string& query, FacebookHttpMethod method, GraphDelegate callback,
                     const std::map<std::string, std::string>& formData = {}) = 0;
};

// The installed Facebook login; when none is installed, a simulated one whose logins the player
// cancels is installed and returned.
FacebookLogin& Facebook();

}  // namespace engine
