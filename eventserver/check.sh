#!/usr/bin/env bash
# shellcheck disable=SC2016  # jq filters name their variables in single quotes
# Protocol check of the running event server, speaking exactly as the game does: the public
# destinations, the codes and devices read with the game's account, a player registration, marking an event code used, refused writes, the
# privacy of players and the limits of the game's account (it registers players and marks codes
# used, nothing more). Reads the accounts from the env file that start.sh writes.
# Records it creates (a player, an event code) are deleted again at the end.
#   eventserver/check.sh      the server of RAVOK_EVENTSERVER_DIR (build/eventserver), or of a
#                             production install's folder (with CURL_CA_BUNDLE for a self-signed one)
set -euo pipefail
source "$(dirname "$0")/lib.sh"
answer_help "$@"

passed=0
failed=0
check() {
  local name="$1"
  shift
  if "$@"; then
    passed=$((passed + 1)) && echo "ok   $name"
  else
    failed=$((failed + 1)) && echo "FAIL $name"
  fi
}
finish() {
  echo "$passed passed, $failed failed"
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
game="$RAVOK_SERVER_USER:$RAVOK_SERVER_PASSWORD"
operator="$RAVOK_OPERATOR_USER:$RAVOK_OPERATOR_PASSWORD"
marker="CHECK-$$-$RANDOM"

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

# request NAME METHOD URL [CURL_ARGS...]: the answer goes to $work/NAME, its status to $status.
status=""
request() {
  local name="$1" method="$2" target="$3"
  shift 3
  status="$(curl -g -s -o "$work/$name" -w '%{http_code}' --connect-timeout 3 --max-time 15 \
    -X "$method" "$@" "$target")" || status="000"
}
is() { [ "$status" = "$1" ]; }
# json NAME FILTER: the answer NAME satisfies the jq FILTER, which sees $marker, $player and $code.
json() {
  jq -e --arg marker "$marker" --argjson player "${player_id:-0}" --argjson code "${code_id:-0}" \
    "$2" "$work/$1" >/dev/null 2>&1
}
# answers STATUS NAME [FILTER]: the last request answered STATUS with a body that fits FILTER.
answers() { is "$1" && { [ $# -lt 3 ] || json "$2" "$3"; }; }

# The game's GETs: no Authorization, a JSON content type, the destinations' own query.
request destinations GET "$url/destinosravok?type[]=page&type[]=post&per_page=100" -H 'Content-Type: application/json'
is 000 && give_up "no answer from $url: start the server with eventserver/start.sh"
check "GET destinations answers 200" is 200
check "destinations are a non-empty array with every field the game reads" answers 200 destinations '
  type == "array" and length > 0 and all(.[];
    (.id | type == "number") and (.title.rendered | type == "string")
    and ([.destinos_ravok_initial_date, .destinos_ravok_final_date, .destinos_ravok_google_maps,
          .destinos_ravok_banner, .destinos_ravok_use_passwords, .destinos_ravok_minimum_distance]
         | all(type == "string"))
    and (.destinos_ravok_latitude | type == "number") and (.destinos_ravok_longitude | type == "number")
    and (.better_featured_image.source_url | type == "string"))'
picture="$(jq -r '[.[].better_featured_image.source_url | select(. != "")][0] // empty' "$work/destinations" 2>/dev/null || true)"
picture_is_served() {
  [ -n "$picture" ] &&
    curl -s -o /dev/null -w '%{http_code} %{content_type}' --max-time 15 "$picture" | grep -q '^200 image/'
}
check "a destination's featured picture is served as an image" picture_is_served

request codes GET "$url/passwordsravok" -u "$game" -H 'Content-Type: application/json'
check "GET event codes answers an array of codes with their fields" answers 200 codes '
  type == "array" and all(.[]; (.id | type == "number") and
    ([.password_ravok_password, .password_ravok_used_password, .password_ravok_passwords_shopping,
      .password_ravok_passwords_shopping_name] | all(type == "string")))'

request devices GET "$url/alloweddevicesravok" -u "$game" -H 'Content-Type: application/json'
check "GET allowed devices answers an array of device identifiers" answers 200 devices '
  type == "array" and all(.[]; (.id | type == "number") and (.alloweddevices_ravok_id | type == "string"))'

# Codes, devices and the users' logins are not for anonymous readers.
for list in passwordsravok alloweddevicesravok users PasswordsRavok; do
  request "anonymous_$list" GET "$url/$list"
  check "an anonymous GET of $list is refused (401)" is 401
done
request anonymous_route GET "$site_url/?rest_route=/wp/v2/passwordsravok"
check "an anonymous GET of the codes through ?rest_route= is refused (401)" is 401

# Registration: the game's form, fields in its order, signed with the game's password.
player_form=(
  --data-urlencode "clientes_ravok_name=Zoë Conceição | Shopping Centro"
  --data-urlencode "clientes_ravok_email=zoe+check@example.com"
  --data-urlencode "clientes_ravok_phone=+55 (11) 98765-4321"
  --data-urlencode "clientes_ravok_shopping=101"
  --data-urlencode "clientes_ravok_uniqueID=$marker"
)
request player POST "$url/clientesravok" -u "$game" "${player_form[@]}"
player_id="$(jq -r '.id // empty' "$work/player" 2>/dev/null || true)"
[ -n "$player_id" ] && created+=("clientesravok/$player_id")
check "POST of a player form with the game's password answers 201" is 201
request player_back GET "$url/clientesravok/$player_id" -u "$operator"
check "the operator reads the stored player back, every field as sent" answers 200 player_back '
  .clientes_ravok_name == "Zoë Conceição | Shopping Centro" and .clientes_ravok_email == "zoe+check@example.com"
  and .clientes_ravok_phone == "+55 (11) 98765-4321" and .clientes_ravok_shopping == "101"
  and .clientes_ravok_uniqueID == $marker'
request operator_players GET "$url/clientesravok" -u "$operator"
check "the operator's list of players holds the new player" answers 200 operator_players 'any(.[]; .id == $player)'

request published_player POST "$url/clientesravok" -u "$operator" --data status=publish \
  --data-urlencode "clientes_ravok_uniqueID=$marker-published"
published_id="$(jq -r '.id // empty' "$work/published_player" 2>/dev/null || true)"
[ -n "$published_id" ] && created+=("clientesravok/$published_id")
check "a player sent with status publish is still stored private" answers 201 published_player '.status == "private"'

request anonymous_players GET "$url/clientesravok"
check "an anonymous GET of players lists none" answers 200 anonymous_players 'type == "array" and length == 0'
request anonymous_player GET "$url/clientesravok/$player_id"
check "an anonymous GET of the stored player is refused (401)" is 401
request anonymous_private GET "$url/clientesravok?status=private"
refused_without_players() { [ "$status" -ge 400 ] && ! grep -q "$marker" "$work/anonymous_private"; }
check "an anonymous GET of private players is refused" refused_without_players

# The game's account cannot read players back, not even the one it just registered.
request game_players GET "$url/clientesravok" -u "$game"
check "the game's list of players is empty" answers 200 game_players 'type == "array" and length == 0'
request game_private GET "$url/clientesravok?status=private" -u "$game"
refused_game_private() { [ "$status" -ge 400 ] && ! grep -q "$marker" "$work/game_private"; }
check "the game's GET of private players is refused" refused_game_private
request game_player GET "$url/clientesravok/$player_id" -u "$game"
refused_game_player() { [ "$status" -ge 400 ] && ! grep -q "$marker" "$work/game_player"; }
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
check "the game cannot change its own e-mail (403)" is 403
request game_login_password POST "$url/users/me" -u "$game" --data-urlencode "password=$marker-password"
check "the game cannot change its own login password (403)" is 403
request game_new_app_password POST "$url/users/me/application-passwords" -u "$game" --data-urlencode "name=$marker"
check "the game cannot create an application password (403)" is 403
request game_list_app_passwords GET "$url/users/me/application-passwords" -u "$game"
check "the game cannot list its application passwords (403)" is 403
request game_revoke_all DELETE "$url/users/me/application-passwords" -u "$game"
check "the game cannot revoke its application passwords (403)" is 403
request game_comment POST "$url/comments" -u "$game" --data post=1 --data-urlencode "content=$marker"
check "the game cannot post a comment (403)" is 403
request game_still_signs GET "$url/passwordsravok" -u "$game"
check "the game's application password still works" is 200

# Refused writes: a wrong password counts as no login at all.
wrong="$RAVOK_SERVER_USER:abcd efgh ijkl mnop qrst uvwx"
request wrong_post POST "$url/clientesravok" -u "$wrong" --data-urlencode "clientes_ravok_uniqueID=$marker-wrong"
check "POST of a player with a wrong password is refused (401)" is 401
request unsigned_post POST "$url/clientesravok" --data-urlencode "clientes_ravok_uniqueID=$marker-unsigned"
check "POST of a player without a password is refused (401)" is 401
request after_refused GET "$url/clientesravok" -u "$operator"
check "refused players were not stored" answers 200 after_refused '
  all(.[]; .clientes_ravok_uniqueID != $marker + "-wrong" and .clientes_ravok_uniqueID != $marker + "-unsigned")'
request unsigned_destination POST "$url/destinosravok" --data-urlencode "title=$marker" --data status=publish
check "POST of a destination without a password is refused (401)" is 401

# Marking a code used: a code of our own, so the loaded data stays as it was.
request code POST "$url/passwordsravok" -u "$operator" --data status=publish \
  --data-urlencode "password_ravok_password=$marker" --data-urlencode "password_ravok_passwords_shopping=101"
code_id="$(jq -r '.id // empty' "$work/code" 2>/dev/null || true)"
[ -n "$code_id" ] && created+=("passwordsravok/$code_id")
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
request codes_before GET "$url/passwordsravok" -u "$game"
check "the refused writes left the code unused and unchanged" answers 200 codes_before '
  any(.[]; .id == $code and .password_ravok_used_password == "" and .password_ravok_password == $marker)'
request put PUT "$url/passwordsravok/$code_id" -u "$game" \
  -H 'Content-Type: application/json' --data-binary '{"password_ravok_used_password":"on"}'
check "PUT of the used flag as the game sends it answers 200" is 200
request codes_after GET "$url/passwordsravok" -u "$game" -H 'Content-Type: application/json'
check "a later GET of the codes shows the code used" answers 200 codes_after 'any(.[]; .id == $code and .password_ravok_used_password == "on")'

finish
