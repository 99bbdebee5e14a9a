# What every event server answers, the local one of start.sh and a production install
# (sourced by their tests): the game's page with its headers, each file as the browser takes
# it (brotli, else gzip, else as it is), phones' caching by file name, and the doors that stay
# shut. Needs check, $work and a get function (curl with the server's certificate).
#   make_probe_site SITE COPY    COPY: the game of SITE with probe files beside it (a file
#                                named by a build's hash with its .br and .gz, one without copies)
#   check_game_serving BASE DIR  BASE: the server's address; DIR: the folder it serves /jogo/ from
#   check_shut_doors BASE        XML-RPC, the plugin's files, WordPress's readme; wp-admin's headers

make_probe_site() {
  cp -r "$1" "$2"
  printf 'console.log("probe");\n%.0s' $(seq 1 200) >"$2/probe.0123abcd.js"
  gzip -9 -k "$2/probe.0123abcd.js"
  brotli -k "$2/probe.0123abcd.js"
  printf 'console.log("plain");\n%.0s' $(seq 1 200) >"$2/plain.js"
}

# headers NAME URL [CURL_ARGS...]: the answer's headers to $work/NAME.h (names in lower case),
# its body to $work/NAME.
headers() {
  local name="$1" url="$2"
  shift 2
  get -D - -o "$work/$name" "$@" "$url" | tr -d '\r' | sed 's/^[^:]*:/\L&/' >"$work/$name.h"
}
has() { grep -qiF -- "$2" "$work/$1.h"; }
# status [CURL_ARGS...] URL: the answer's HTTP status (its body to $work/status).
status() { get -o "$work/status" -w '%{http_code}' "$@"; }
hasnt() { ! grep -qiE -- "$2" "$work/$1.h"; }

# sent_as FILE ACCEPT ENCODING COPY: FILE asked with that Accept-Encoding comes as COPY of the
# served folder, with that Content-Encoding (none when empty).
sent_as() {
  local file="$1" accept="$2" encoding="$3" copy="$4"
  headers sent "$base/jogo/$file" -H "Accept-Encoding: $accept"
  cmp -s "$work/sent" "$served/$copy" && has sent "vary: accept-encoding" &&
    if [ -n "$encoding" ]; then has sent "content-encoding: $encoding"; else hasnt sent "^content-encoding"; fi
}

check_game_serving() {
  base="$1" served="$2"
  headers page "$base/jogo/"
  check "the game's page answers at /jogo/" has page "content-type: text/html"
  check "... nosniff" has page "x-content-type-options: nosniff"
  check "... a policy that lets the WebAssembly and the workers run" \
    bash -c 'grep -q "^content-security-policy: .*script-src .*'"'"'wasm-unsafe-eval'"'"'.*worker-src '"'"'self'"'"' blob:" "$1"' _ "$work/page.h"
  check "... and no other page frame it" has page "frame-ancestors 'none'"
  check "... asked for again at every start" has page "cache-control: no-cache"
  check "... with no version banner" hasnt page "^x-powered-by|^server: .*[0-9]"
  headers account "$base/jogo/server.json"
  check "server.json holds the game's account" test "$(jq -r .user "$work/account")" = ravokgame
  check "... and is never kept" has account "cache-control: no-store"
  # The game's code, by whatever name the build gives it (ravok.HASH.wasm).
  local wasm wasm_copy wasm_encoding=gzip
  wasm="$(cd "$served" && ls ravok*.wasm | head -n 1)"
  wasm_copy="$wasm.gz"
  [ -f "$served/$wasm.br" ] && wasm_copy="$wasm.br" wasm_encoding=br
  check "the game's code goes precompressed ($wasm_encoding)" sent_as "$wasm" "gzip, deflate, br" "$wasm_encoding" "$wasm_copy"
  check "... as application/wasm" has sent "content-type: application/wasm"
  check "a browser that takes gzip only gets the .gz" sent_as probe.0123abcd.js "gzip" gzip probe.0123abcd.js.gz
  check "one that takes brotli gets the .br" sent_as probe.0123abcd.js "gzip, br" br probe.0123abcd.js.br
  check "one that takes neither gets the file" sent_as probe.0123abcd.js "identity" "" probe.0123abcd.js
  check "a file named by the build's hash is kept for a year" has sent "cache-control: public, max-age=31536000, immutable"
  headers plain "$base/jogo/plain.js"
  check "a file without a hash in its name is asked for again" has plain "cache-control: no-cache"
}

check_shut_doors() {
  local base="$1" file
  headers login "$base/wp-login.php"
  check "wp-login is framed by no page" has login "content-security-policy: frame-ancestors 'none'"
  check "... nosniff" has login "x-content-type-options: nosniff"
  check "... no PHP version" hasnt login "^x-powered-by"
  check "XML-RPC is shut" test "$(status -d '<methodCall/>' "$base/xmlrpc.php")" = 403
  for file in ravok-event-server.php includes/players-csv.php; do
    check "the plugin's $file does not run when asked for" \
      test "$(status "$base/wp-content/plugins/ravok-event-server/$file")" = 404
  done
  check "WordPress's readme (its version) is not served" test "$(status "$base/readme.html")" = 404
}
