#!/usr/bin/env bash
# shellcheck disable=SC2016  # jq filters name their variables in single quotes
# Protocol check of the running event server, speaking exactly as the game does: the public
# destinations, the codes and devices read with the game's account (every page of each list),
# a player registration, marking an event code used, refused writes, the privacy of players
# and the limits of the game's account (it registers players and marks codes used, nothing
# more) on every path a write can take (REST, XML-RPC, autosaves, revisions, batches); the
# players' field limits and the body cap; the rate limits per address; the code marks' log and
# its hand-back; the logins hidden and locked out; the poster scans; no page or feed naming
# WordPress's version.
# Reads the accounts from the env file that start.sh writes. Against a server on this machine
# every request comes from a loopback address drawn for the run, and each rate limit and the
# lockout are tried from one more of their own, so each run's counts start afresh (it can run
# again at once) and no other client of the server is limited; against a server elsewhere
# those checks are skipped.
# It needs none of the event's own records: its players and codes belong to two destinations of
# its own far out at sea (one open, one over), which no phone is ever near. Records it creates
# are deleted again at the end, so nothing of a run is left in the event's figures.
#   eventserver/check.sh      the server of RAVOK_EVENTSERVER_DIR (build/eventserver), or of a
#                             production install's folder (with CURL_CA_BUNDLE for a self-signed one)
set -euo pipefail
source "$(dirname "$0")/lib.sh"
answer_help "$@"
[ $# -eq 0 ] || die "usage: eventserver/check.sh"

passed=0
failed=0
skipped=0
check() {
  local name="$1"
  shift
  if "$@"; then
    passed=$((passed + 1)) && echo "ok   $name"
  else
    failed=$((failed + 1)) && echo "FAIL $name"
  fi
}
skip() { skipped=$((skipped + 1)) && echo "skip $1"; }
finish() {
  echo "$passed passed, $failed failed$([ "$skipped" -eq 0 ] || echo ", $skipped skipped")"
  [ "$failed" -eq 0 ]
}
give_up() {
  echo "FAIL $1"
  failed=$((failed + 1))
  finish || exit 1
}

read_env_file && [ -n "${RAVOK_OPERATOR_PASSWORD:-}" ] ||
  give_up "no server settings in $env_file: start the server with eventserver/start.sh"
url="$RAVOK_SERVER_URL"
site="${url%/wp-json/wp/v2}"
event_api="$site/wp-json/ravok/v1"
game="$RAVOK_SERVER_USER:$RAVOK_SERVER_PASSWORD"
operator="$RAVOK_OPERATOR_USER:$RAVOK_OPERATOR_PASSWORD"
marker="CHECK-$$-$RANDOM"
# Loopback addresses of the run's own: one for every request, one for each probe that gets an
# address limited or locked out.
local_server=false
[[ "$site" =~ ^https?://127\.0\.0\.1(:[0-9]+)?$ ]] && local_server=true
random_loopback() { echo "127.$((RANDOM % 200 + 20)).$((RANDOM % 250 + 1)).$((RANDOM % 250 + 2))"; }
from=()
if $local_server; then
  run_address="$(random_loopback)"
  from=(--interface "$run_address")
fi
registering_from="$(random_loopback)"
marking_from="$(random_loopback)"
scanning_from="$(random_loopback)"
failing_from="$(random_loopback)"
locked_from="$(random_loopback)"

work="$(mktemp -d)"
created=()
clean_up() {
  local path
  for path in "${created[@]}"; do
    curl -s -o /dev/null --max-time 10 -u "$operator" -X DELETE "$url/$path?force=true" || true
  done
  rm -rf "$work"
}
trap clean_up EXIT

# request NAME METHOD URL [CURL_ARGS...]: the answer goes to $work/NAME, its headers to
# $work/NAME.headers, its status to $status.
status=""
request() {
  local name="$1" method="$2" target="$3"
  shift 3
  status="$(curl -g -s -o "$work/$name" -D "$work/$name.headers" -w '%{http_code}' --connect-timeout 3 --max-time 15 \
    -X "$method" "${from[@]}" "$@" "$target")" || status="000"
}
is() { [ "$status" = "$1" ]; }
refused() { [ "$status" -ge 400 ]; }
# json NAME FILTER: the answer NAME satisfies the jq FILTER, which sees $marker, $player, $code
# and $open (the run's open destination, as a text).
json() {
  jq -e --arg marker "$marker" --argjson player "${player_id:-0}" --argjson code "${code_id:-0}" \
    --arg open "${open:-0}" "$2" "$work/$1" >/dev/null 2>&1
}
# answers STATUS NAME [FILTER]: the last request answered STATUS with a body that fits FILTER.
answers() { is "$1" && { [ $# -lt 3 ] || json "$2" "$3"; }; }
header() { tr -d '\r' <"$work/$1.headers" | sed -n "s/^$2: *//Ip" | head -n 1; }

# list NAME URL [CURL_ARGS...]: every page of a collection, as the game reads it (the pages
# X-WP-TotalPages says), into one array in $work/NAME; $status is 200 only when every page was.
list() {
  local name="$1" target="$2" page=1 pages=1 separator='?'
  shift 2
  [[ "$target" == *\?* ]] && separator='&'
  echo '[]' >"$work/$name"
  while [ "$page" -le "$pages" ]; do
    request "$name.page" GET "$target${separator}page=$page" "$@"
    is 200 || return 0
    pages="$(header "$name.page" x-wp-totalpages)"
    [[ "$pages" =~ ^[0-9]+$ ]] || pages=1
    jq -s '.[0] + .[1]' "$work/$name" "$work/$name.page" >"$work/$name.all" && mv "$work/$name.all" "$work/$name"
    page=$((page + 1))
  done
}

# A player as the game sends one (fields in its order); extra arguments override or add fields.
register() {
  local name="$1"
  shift
  request "$name" POST "$url/clientesravok" -u "$game" \
    --data-urlencode "clientes_ravok_name=Zoë Conceição | Shopping Centro" \
    --data-urlencode "clientes_ravok_email=zoe+check@example.com" \
    --data-urlencode "clientes_ravok_phone=+55 (11) 98765-4321" \
    --data-urlencode "clientes_ravok_shopping=${open:-0}" \
    --data-urlencode "clientes_ravok_uniqueID=$marker" "$@"
  local id
  id="$(jq -r '.id // empty' "$work/$name" 2>/dev/null || true)"
  if [ -n "$id" ]; then created+=("clientesravok/$id"); fi
}

# destination NAME TITLE FIRST_DAY LAST_DAY: a destination of ours far out at sea, asking for
# codes, made as the operator; its id goes to $made_destination.
made_destination=""
destination() {
  request "$1" POST "$url/destinosravok" -u "$operator" --data status=publish --data-urlencode "title=$2 $marker" \
    --data "destinos_ravok_initial_date=$3" --data "destinos_ravok_final_date=$4" --data destinos_ravok_latitude=-60 \
    --data destinos_ravok_longitude=-30 --data destinos_ravok_minimum_distance=100 --data destinos_ravok_use_passwords=1
  made_destination="$(jq -r '.id // empty' "$work/$1" 2>/dev/null || true)"
  if [ -n "$made_destination" ]; then created+=("destinosravok/$made_destination"); fi
}

# A new code of ours, made as the operator; its id goes to $made_code.
made_code=""
make_code() {
  local name="$1" destination="$2"
  request "$name" POST "$url/passwordsravok" -u "$operator" --data status=publish \
    --data-urlencode "password_ravok_password=$name-$marker" --data-urlencode "password_ravok_passwords_shopping=$destination"
  made_code="$(jq -r '.id // empty' "$work/$name" 2>/dev/null || true)"
  if [ -n "$made_code" ]; then created+=("passwordsravok/$made_code"); fi
}
mark_as_game() { request "$1" PUT "$url/passwordsravok/$2" -u "$game" -H 'Content-Type: application/json' --data-binary '{"password_ravok_used_password":"on"}' "${@:3}"; }

# The game's GETs: no Authorization, a JSON content type, the destinations' own query.
list destinations "$url/destinosravok?type[]=page&type[]=post&per_page=100" -H 'Content-Type: application/json'
is 000 && give_up "no answer from $url: start the server with eventserver/start.sh"
check "GET destinations answers 200, every page" is 200
check "destinations are a non-empty array with every field the game reads" json destinations '
  type == "array" and length > 0 and all(.[];
    (.id | type == "number") and (.title.rendered | type == "string")
    and ([.destinos_ravok_initial_date, .destinos_ravok_final_date, .destinos_ravok_google_maps,
          .destinos_ravok_banner, .destinos_ravok_use_passwords, .destinos_ravok_minimum_distance]
         | all(type == "string"))
    and (.destinos_ravok_latitude | type == "number") and (.destinos_ravok_longitude | type == "number")
    and (.better_featured_image.source_url | type == "string"))'
picture="$(jq -r '[.[].better_featured_image.source_url | select(. != "")][0] // empty' "$work/destinations" 2>/dev/null || true)"
picture_is_served() {
  curl -s -o /dev/null -w '%{http_code} %{content_type}' --max-time 15 "$picture" | grep -q '^200 image/'
}
if [ -n "$picture" ]; then
  check "a destination's featured picture is served as an image" picture_is_served
else
  skip "featured pictures: no destination has one"
fi

list codes "$url/passwordsravok" -u "$game" -H 'Content-Type: application/json'
check "GET event codes answers an array of codes with their fields, every page" answers 200 codes '
  type == "array" and all(.[]; (.id | type == "number") and
    ([.password_ravok_password, .password_ravok_used_password, .password_ravok_passwords_shopping,
      .password_ravok_passwords_shopping_name] | all(type == "string")))'
check "no two codes are listed twice across the pages" json codes '(map(.id) | unique | length) == length'

list devices "$url/alloweddevicesravok" -u "$game" -H 'Content-Type: application/json'
check "GET allowed devices answers an array of device identifiers, every page" answers 200 devices '
  type == "array" and all(.[]; (.id | type == "number") and (.alloweddevices_ravok_id | type == "string"))'

# Codes, devices and the users' logins are not for anonymous readers.
for list in passwordsravok alloweddevicesravok users PasswordsRavok; do
  request "anonymous_$list" GET "$url/$list"
  check "an anonymous GET of $list is refused (401)" is 401
done
request anonymous_route GET "$site/?rest_route=/wp/v2/passwordsravok"
check "an anonymous GET of the codes through ?rest_route= is refused (401)" is 401

# The run's own open destination (a year before to a year after today), for its players and
# codes.
destination open Aberto "$(date -d '1 year ago' +%d/%m/%Y)" "$(date -d '1 year' +%d/%m/%Y)"
open="$made_destination"
check "the operator adds a destination that is open" is 201

# Registration: the game's form, fields in its order, signed with the game's password.
register player
player_id="$(jq -r '.id // empty' "$work/player" 2>/dev/null || true)"
check "POST of a player form with the game's password answers 201" is 201
request player_back GET "$url/clientesravok/$player_id" -u "$operator"
check "the operator reads the stored player back, every field as sent" answers 200 player_back '
  .clientes_ravok_name == "Zoë Conceição | Shopping Centro" and .clientes_ravok_email == "zoe+check@example.com"
  and .clientes_ravok_phone == "+55 (11) 98765-4321" and .clientes_ravok_shopping == $open
  and .clientes_ravok_uniqueID == $marker'
list operator_players "$url/clientesravok" -u "$operator"
check "the operator's list of players holds the new player" json operator_players 'any(.[]; .id == $player)'
register same_email --data-urlencode "clientes_ravok_uniqueID=$marker-again"
check "a second registration with the same e-mail is kept too (201)" is 201

request published_player POST "$url/clientesravok" -u "$operator" --data status=publish \
  --data-urlencode "clientes_ravok_name=Publicado $marker" --data-urlencode "clientes_ravok_email=publicado@example.com" \
  --data-urlencode "clientes_ravok_shopping=${open:-0}" --data-urlencode "clientes_ravok_uniqueID=$marker-published"
published_id="$(jq -r '.id // empty' "$work/published_player" 2>/dev/null || true)"
[ -n "$published_id" ] && created+=("clientesravok/$published_id")
check "a player sent with status publish is still stored private" answers 201 published_player '.status == "private"'

request anonymous_players GET "$url/clientesravok"
check "an anonymous GET of players lists none" answers 200 anonymous_players 'type == "array" and length == 0'
request anonymous_player GET "$url/clientesravok/$player_id"
check "an anonymous GET of the stored player is refused (401)" is 401
request anonymous_private GET "$url/clientesravok?status=private"
refused_without_players() { refused && ! grep -q "$marker" "$work/anonymous_private"; }
check "an anonymous GET of private players is refused" refused_without_players

# The game's account cannot read players back, not even the one it just registered.
request game_players GET "$url/clientesravok" -u "$game"
check "the game's list of players is empty" answers 200 game_players 'type == "array" and length == 0'
request game_private GET "$url/clientesravok?status=private" -u "$game"
refused_game_private() { refused && ! grep -q "$marker" "$work/game_private"; }
check "the game's GET of private players is refused" refused_game_private
request game_player GET "$url/clientesravok/$player_id" -u "$game"
refused_game_player() { refused && ! grep -q "$marker" "$work/game_player"; }
check "the game's GET of the player it registered is refused" refused_game_player
request game_edit_player POST "$url/clientesravok/$player_id" -u "$game" --data-urlencode "clientes_ravok_name=changed"
check "the game cannot change a player (403)" is 403
request game_delete_player DELETE "$url/clientesravok/$player_id?force=true" -u "$game"
check "the game cannot delete a player (403)" is 403
request player_kept GET "$url/clientesravok/$player_id" -u "$operator"
check "the player is still there, unchanged" answers 200 player_kept '.clientes_ravok_name == "Zoë Conceição | Shopping Centro"'
request game_destination POST "$url/destinosravok" -u "$game" --data-urlencode "title=$marker" --data status=publish
check "the game cannot create a destination (403)" is 403
request game_code POST "$url/passwordsravok" -u "$game" --data-urlencode "password_ravok_password=$marker"
check "the game cannot create an event code (403)" is 403

# The game's account cannot change its own user nor its application passwords, so the
# password that ships with the game can neither be taken over nor revoked.
request game_email POST "$url/users/me" -u "$game" --data-urlencode "email=$marker@example.com"
check "the game cannot change its own e-mail" refused
request game_login_password POST "$url/users/me" -u "$game" --data-urlencode "password=$marker-password"
check "the game cannot change its own login password" refused
request game_new_app_password POST "$url/users/me/application-passwords" -u "$game" --data-urlencode "name=$marker"
check "the game cannot create an application password" refused
request game_list_app_passwords GET "$url/users/me/application-passwords" -u "$game"
check "the game cannot list its application passwords" refused
request game_revoke_all DELETE "$url/users/me/application-passwords" -u "$game"
check "the game cannot revoke its application passwords" refused
request game_comment POST "$url/comments" -u "$game" --data post=1 --data-urlencode "content=$marker"
check "the game cannot post a comment (403)" is 403
request game_still_signs GET "$url/passwordsravok" -u "$game"
check "the game's application password still works" is 200

# Refused writes: a wrong password counts as no login at all.
wrong="$RAVOK_SERVER_USER:abcd efgh ijkl mnop qrst uvwx"
register wrong_post -u "$wrong" --data-urlencode "clientes_ravok_uniqueID=$marker-wrong"
check "POST of a player with a wrong password is refused (401)" is 401
request unsigned_post POST "$url/clientesravok" --data-urlencode "clientes_ravok_uniqueID=$marker-unsigned"
check "POST of a player without a password is refused (401)" is 401
list after_refused "$url/clientesravok" -u "$operator"
check "refused players were not stored" json after_refused '
  all(.[]; .clientes_ravok_uniqueID != $marker + "-wrong" and .clientes_ravok_uniqueID != $marker + "-unsigned")'
request unsigned_destination POST "$url/destinosravok" --data-urlencode "title=$marker" --data status=publish
check "POST of a destination without a password is refused (401)" is 401

# A player's fields are bounded and checked as the game's form checks them; a refused one is
# an error naming the field, never a success with the field dropped.
register long_phone --data-urlencode "clientes_ravok_phone=$(printf '9%.0s' $(seq 1 301))"
check "a phone of 301 bytes is refused (400), naming the field" answers 400 long_phone '.data.field == "clientes_ravok_phone"'
register bad_email --data-urlencode "clientes_ravok_email=zoe@example"
check "an e-mail the game's form would refuse is refused (400)" answers 400 bad_email '.data.field == "clientes_ravok_email"'
register blank_email --data-urlencode "clientes_ravok_email=  "
check "a registration without an e-mail is refused (400)" answers 400 blank_email '.data.field == "clientes_ravok_email"'
request only_device POST "$url/clientesravok" -u "$game" --data-urlencode "clientes_ravok_uniqueID=$marker-only"
check "a registration with nothing but a device is refused (400)" is 400
head -c 40000 /dev/zero | tr '\0' 'x' | sed 's/^/clientes_ravok_name=/' >"$work/big_body"
register big_body --data-binary "@$work/big_body"
check "a body over the cap is refused (413)" is 413
head -c 9000000 /dev/zero | tr '\0' 'x' | sed 's/^/clientes_ravok_phone=/' >"$work/huge_body"
register huge_body --data-binary "@$work/huge_body"
check "a body of 9 MB is refused (413), not stored without the field" is 413
list after_limits "$url/clientesravok" -u "$operator"
check "the refused players were not stored" json after_limits "[.[] | select(.clientes_ravok_uniqueID | startswith(\$marker))] | length == 3"

# Marking a code used: a code of our own, so the loaded data stays as it was.
make_code code "${open:-0}"
code_id="$made_code"
check "the operator creates an unused code" answers 201 code '.password_ravok_used_password == ""'
request game_code_text PUT "$url/passwordsravok/$code_id" -u "$game" \
  -H 'Content-Type: application/json' --data-binary '{"password_ravok_password":"changed"}'
check "the game cannot change a code's text (403)" is 403
request game_code_status PUT "$url/passwordsravok/$code_id" -u "$game" \
  -H 'Content-Type: application/json' --data-binary '{"status":"draft"}'
check "the game cannot unpublish a code (403)" is 403
request game_delete_code DELETE "$url/passwordsravok/$code_id?force=true" -u "$game"
check "the game cannot delete a code (403)" is 403
request wrong_put PUT "$url/passwordsravok/$code_id" -u "$wrong" \
  -H 'Content-Type: application/json' --data-binary '{"password_ravok_used_password":"on"}'
check "PUT of the used flag with a wrong password is refused (401)" is 401
request scalar_put PUT "$url/passwordsravok/$code_id" -u "$game" \
  -H 'Content-Type: application/json' --data-binary '"on"'
check "PUT of a JSON body that is not an object is refused (400)" is 400
request untyped_put PUT "$url/passwordsravok/$code_id" -u "$game" --data-binary '{"password_ravok_used_password":"on"}' -H 'Content-Type: text/plain'
check "PUT of a JSON body without its content type is refused (400), not answered as done" is 400

# Every other path a write can take, with the game's password: XML-RPC (off), the autosaves
# and revisions of a code (none), a batch of REST requests (not for our records).
xmlrpc_edit="<?xml version=\"1.0\"?><methodCall><methodName>wp.editPost</methodName><params>
<param><value><int>1</int></value></param><param><value><string>$RAVOK_SERVER_USER</string></value></param>
<param><value><string>$RAVOK_SERVER_PASSWORD</string></value></param><param><value><int>$code_id</int></value></param>
<param><value><struct><member><name>post_status</name><value><string>draft</string></value></member>
<member><name>post_title</name><value><string>changed</string></value></member></struct></value></param></params></methodCall>"
request xmlrpc_edit POST "$site/xmlrpc.php" -H 'Content-Type: text/xml' --data-binary "$xmlrpc_edit"
check "XML-RPC wp.editPost of a code with the game's password is refused (403)" is 403
request xmlrpc_methods POST "$site/xmlrpc.php" -H 'Content-Type: text/xml' --data-binary '<?xml version="1.0"?><methodCall><methodName>system.listMethods</methodName></methodCall>'
check "XML-RPC is off altogether (403)" is 403
for path in autosaves revisions; do
  request "game_$path" POST "$url/passwordsravok/$code_id/$path" -u "$game" --data-urlencode "password_ravok_password=changed" --data-urlencode "title=changed"
  check "the game cannot write a code through its $path (no such route)" is 404
done
request operator_autosave POST "$url/passwordsravok/$code_id/autosaves" -u "$operator" --data-urlencode "title=changed"
check "the event's records have no autosaves, for the operator either (404)" is 404
request game_batch POST "$site/wp-json/batch/v1" -u "$game" -H 'Content-Type: application/json' \
  --data-binary "{\"requests\":[{\"method\":\"PUT\",\"path\":\"/wp/v2/passwordsravok/$code_id\",\"body\":{\"password_ravok_password\":\"changed\",\"status\":\"draft\"}}]}"
batch_refused() { refused || json game_batch 'all(.responses[]; .status >= 400)'; }
check "a batch request cannot write a code" batch_refused
request code_unchanged GET "$url/passwordsravok/$code_id" -u "$operator"
check "after every refused path the code is unused, published and unchanged" answers 200 code_unchanged '
  .password_ravok_used_password == "" and .status == "publish" and .password_ravok_password == "code-" + $marker'

request put PUT "$url/passwordsravok/$code_id" -u "$game" \
  -H 'Content-Type: application/json' --data-binary '{"password_ravok_used_password":"on"}'
check "PUT of the used flag as the game sends it answers 200" is 200
list codes_after "$url/passwordsravok" -u "$game" -H 'Content-Type: application/json'
check "a later GET of the codes shows the code used" json codes_after 'any(.[]; .id == $code and .password_ravok_used_password == "on")'
mark_as_game put_again "$code_id"
check "marking a used code again answers 200 (the game does so every 600 s)" is 200
request marks GET "$event_api/marks${run_address:+?address=$run_address}" -u "$operator"
mark_logged() { $local_server || { json marks 'type == "array"'; return; }; json marks 'map(select(.code_id == $code)) | length == 1 and (.[0].marked_at | test("^[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}$")) and .[0].source == "game"'; }
check "the mark is logged once, with its time and address, for the operator" mark_logged
request game_marks GET "$event_api/marks" -u "$game"
check "the game cannot read the log of marks" refused

# A code of a destination that is over is not marked used. The destination is the run's own,
# far out at sea, so the scans below count for no destination of the event.
destination over Encerrado 01/01/2020 02/01/2020
over="$made_destination"
check "the operator adds a destination that is over" is 201
make_code ended "${over:-0}"
ended_code="$made_code"
mark_as_game ended_mark "$ended_code"
check "a mark for a destination that is not open is refused (403)" answers 403 ended_mark '.code == "ravok_destination_not_open"'
request ended_after GET "$url/passwordsravok/$ended_code" -u "$operator"
check "the code of the closed destination stays unused" answers 200 ended_after '.password_ravok_used_password == ""'

# Rate limits per address: registrations and code marks answer 429 with Retry-After past the
# limit, for that address only; the marks of a burn are handed back by unuse-code.sh.
request limits GET "$event_api/settings" -u "$operator"
check "the operator reads the rate limits" answers 200 limits '.registrations_per_minute > 0 and .marks_per_minute > 0'
is 200 || echo '{}' >"$work/limits"
# limit NAME: a setting of the server, or 0 when it has none.
limit() { jq -r --arg name "$1" '.[$name] // 0 | tonumber? // 0' "$work/limits"; }
request game_limits PUT "$event_api/settings" -u "$game" -H 'Content-Type: application/json' --data-binary '{"registrations_per_minute":100000}'
check "the game cannot raise the limits" refused
# until_limited MAX COMMAND...: runs the command (a request, given its turn) until it answers
# 429, at most MAX times.
until_limited() {
  local max="$1" i
  shift
  for i in $(seq 1 "$max"); do
    "$@" "$i"
    is 429 && return 0
  done
  return 1
}
if $local_server && [ "$(limit registrations_per_minute)" -gt 0 ] && [ "$(limit registrations_per_minute)" -le 500 ] &&
  [ "$(limit marks_per_minute)" -gt 0 ] && [ "$(limit marks_per_minute)" -le 200 ]; then
  registrations="$(limit registrations_per_minute)"
  flood_register() { register flood --interface "$registering_from" --data-urlencode "clientes_ravok_uniqueID=$marker-flood-$1"; }
  # A window of a minute may end in the middle: the limit is met again in the next one.
  check "registrations past the limit from one address answer 429" until_limited $((2 * registrations + 2)) flood_register
  retry_after_ok() { [[ "$(header flood retry-after)" =~ ^[0-9]+$ ]] && [ "$(header flood retry-after)" -ge 1 ] && [ "$(header flood retry-after)" -le 60 ]; }
  check "the 429 says when to try again (Retry-After, at most 60 s)" retry_after_ok
  register other_address --data-urlencode "clientes_ravok_uniqueID=$marker-other"
  check "another address still registers (201)" is 201

  marks_limit="$(limit marks_per_minute)"
  burn=()
  for i in $(seq 1 $((2 * marks_limit + 2))); do
    make_code "burn$i" "${open:-0}"
    burn+=("$made_code")
  done
  burn_mark() { mark_as_game burn "${burn[$(($1 - 1))]}" --interface "$marking_from"; }
  check "code marks past the limit from one address answer 429" until_limited $((2 * marks_limit + 2)) burn_mark
  request burn_log GET "$event_api/marks" -u "$operator" -G --data-urlencode "address=$marking_from"
  check "the burn is in the log under its address, each mark the limit let through" json burn_log "map(select(.code | endswith(\$marker))) | length >= $marks_limit"
  # The operator reads the burn's first minute from the log, in the site's time.
  since="$(jq -r --arg marker "$marker" '[.[] | select(.code | endswith($marker)) | .marked_at] | min // "" | .[0:16]' "$work/burn_log" 2>/dev/null || true)"
  "$server_dir/unuse-code.sh" --from "$marking_from" --since "$since" >"$work/unuse_out" 2>&1 || true
  list burn_after "$url/passwordsravok" -u "$operator"
  burn_undone() { json burn_after "map(select(.password_ravok_password | startswith(\"burn\")) | select(.password_ravok_password | endswith(\$marker))) | length == $((2 * marks_limit + 2)) and all(.password_ravok_used_password == \"\")"; }
  check "unuse-code.sh --from hands the burnt codes back" burn_undone
  request burn_log_after GET "$event_api/marks" -u "$operator" -G --data-urlencode "address=$marking_from"
  check "the log says the marks were handed back" json burn_log_after "map(select(.code | endswith(\$marker))) | all(.unmarked_at != null)"
else
  skip "rate limits: the server is not on this machine, or its limits are raised or unknown"
fi

# Logins: no list of users for the game's account, no author pages, one answer for a wrong
# login and a wrong password, and a lockout after repeated failures.
request game_users GET "$url/users" -u "$game"
check "the game's account cannot list the users" refused
request game_me GET "$url/users/me" -u "$game"
check "the game's account cannot read its own user" refused
request author_page GET "$site/?author=1"
no_author_page() { is 404 && ! grep -qi '^location:' "$work/author_page.headers"; }
check "?author=1 leads to no author page (404, no redirect)" no_author_page
request author_sitemap GET "$site/wp-sitemap-users-1.xml"
check "the sitemap lists no users" refused
login_error() {
  curl -s --max-time 15 "${@:3}" --data-urlencode "log=$1" --data-urlencode "pwd=$2" -d testcookie=1 -b 'wordpress_test_cookie=WP%20Cookie%20check' \
    "$site/wp-login.php" | tr -d '\n' | grep -o '<div id="login_error">.*</div>' | sed 's/<\/div>.*/<\/div>/'
}
# Wrong logins count towards the lockout of their address: from one of its own when it can.
login_from=()
$local_server && login_from=(--interface "$failing_from")
same_error() {
  local known unknown
  known="$(login_error "$RAVOK_OPERATOR_USER" "wrong-$marker" "${login_from[@]}")"
  unknown="$(login_error "nobody-$marker" "wrong-$marker" "${login_from[@]}")"
  [ -n "$known" ] && [ "$known" = "$unknown" ]
}
check "wp-login says the same for a wrong password and an unknown login" same_error
login_password="$secrets_dir/$RAVOK_OPERATOR_USER-password"
if $local_server && [ -r "$login_password" ] && [ "$(limit login_failures)" -gt 0 ]; then
  failures="$(limit login_failures)"
  for _ in $(seq 1 "$failures"); do login_error "$RAVOK_OPERATOR_USER" "wrong-$marker" --interface "$locked_from" >/dev/null; done
  locked_out() {
    local answer
    answer="$(curl -s -o /dev/null -w '%{http_code}' --interface "$locked_from" --max-time 15 --data-urlencode "log=$RAVOK_OPERATOR_USER" \
      --data-urlencode "pwd=$(cat "$login_password")" -d testcookie=1 -b 'wordpress_test_cookie=WP%20Cookie%20check' "$site/wp-login.php")"
    [ "$answer" = 200 ] && login_error "$RAVOK_OPERATOR_USER" "$(cat "$login_password")" --interface "$locked_from" | grep -q 'muitas tentativas'
  }
  check "after $failures wrong passwords the address cannot log in, not even with the right one" locked_out
else
  skip "login lockout: the server is not on this machine, or its limit is unknown"
fi

# No feed or page names WordPress's version (its generator tag: feeds, the page head, OPML).
names_no_version() { ! is 000 && ! grep -qiE 'generator.{0,80}[0-9]+\.[0-9]+' "$work/$1"; }
for page in "?feed=rss2" "?feed=atom" "?feed=rdf" "?feed=comments-rss2" wp-links-opml.php ""; do
  request generator GET "$site/$page"
  check "${page:-the front page} names no WordPress version" names_no_version generator
done

# Poster scans: anonymous, 204, an unknown destination refused, limited per address; of the
# run's own destination.
request scan POST "$event_api/scan" --data-urlencode "centro=${over:-0}"
check "a poster scan of a destination answers 204" is 204
request scan_unknown POST "$event_api/scan" --data-urlencode "centro=999999999"
check "a scan of an unknown destination is refused (400)" is 400
request scan_missing POST "$event_api/scan"
check "a scan without its destination is refused (400)" is 400
if $local_server; then
  scan_flood() { request scan_flood POST "$event_api/scan" --interface "$scanning_from" --data-urlencode "centro=${over:-0}"; }
  scans_limit="$(limit scans_per_minute)"
  if [ "$scans_limit" -gt 0 ] && [ "$scans_limit" -le 500 ]; then
    check "scans past the limit from one address answer 429" until_limited $((2 * scans_limit + 2)) scan_flood
  else
    skip "scan limit: raised or unknown on this server"
  fi
fi

finish
