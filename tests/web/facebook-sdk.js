// A stand-in for Facebook's JavaScript SDK, served in its place by the browser tests: the same
// calls the game makes (FB.init, FB.login, FB.api, FB.AppEvents.logPageView), answered as the
// test scripts them in window.ravokFacebookScript, each call noted in window.ravokFacebookCalls.
//   init:    "ok" | "fail"      (a failure throws from FB.init, as with an unknown app)
//   login:   "ok" | "cancel"    (a cancelled login answers status "unknown")
//   granted: the permissions the player grants, "public_profile,email" unless told
//   profile: the account's fields (first_name, last_name, email; a refused e-mail leaves it out)
(() => {
  const script = window.ravokFacebookScript || {};
  const calls = (window.ravokFacebookCalls = []);
  const later = (answer) => setTimeout(answer, 50);
  window.FB = {
    init(options) {
      calls.push(['init', options]);
      if (script.init === 'fail') throw new Error('Invalid App Id');
    },
    login(callback, options) {
      calls.push(['login', options]);
      later(() => {
        if (script.login !== 'ok') {
          callback({ status: 'unknown', authResponse: null });
          return;
        }
        callback({
          status: 'connected',
          authResponse: { accessToken: 'EAAB-stand-in', userID: '10000000000042', expiresIn: 5000,
                          grantedScopes: script.granted || 'public_profile,email' },
        });
      });
    },
    api(path, method, params, callback) {
      calls.push(['api', path, method, params]);
      const profile = script.profile || {};
      const fields = (new URL(path, 'https://graph.invalid').searchParams.get('fields') || '').split(',');
      const answer = { id: '10000000000042' };
      for (const field of fields) if (field in profile) answer[field] = profile[field];
      later(() => callback(answer));
    },
    AppEvents: { logPageView() { calls.push(['logPageView']); } },
  };
  setTimeout(() => window.fbAsyncInit && window.fbAsyncInit(), 0);
})();
