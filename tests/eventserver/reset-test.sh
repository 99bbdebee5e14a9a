#!/usr/bin/env bash
# shellcheck disable=SC2016  # jq filters name their variables in single quotes
# Loads into the running event server (eventserver/start.sh --reset and --merge): a data file
# with a mistake is refused and changes nothing; a reset replaces the event's records, says
# what it replaces, and keeps the registered players and the codes used on the site; with
# --unuse-codes the codes are as the file says; a merge adds and updates the file's records by
# id and leaves used marks, players and every other record alone; a plain start brings a running
# site made by an earlier version up to date (the demo's time zone) and keeps a zone its
# operator chose, and the Facebook app of the game's config; the protocol check passes on an
# event of the operator's own. The server ends with the demo data as its file says and the
# demo's time zone; the player and the code it makes are deleted again.
set -euo pipefail
source "$(dirname "$0")/../../scripts/help.sh"
source "$(dirname "$0")/server-test-lib.sh"
marker="RESET-$$-$RANDOM"
demo="$server_dir/demo/data.json"

curl -s --max-time 15 -u "$RAVOK_SERVER_USER:$RAVOK_SERVER_PASSWORD" -o "$work/player" "$url/clientesravok" \
  --data-urlencode "clientes_ravok_name=Reset $marker" --data-urlencode "clientes_ravok_email=reset@example.com" \
  --data-urlencode "clientes_ravok_shopping=101" --data-urlencode "clientes_ravok_uniqueID=$marker"
player_id="$(jq -r '.id // empty' "$work/player")"
delete_at_exit clientesravok "$player_id"
check "a player is registered" test -n "$player_id"
player_kept() {
  [ "$(curl -s --max-time 15 -u "$operator" "$url/clientesravok/$player_id" | jq -r '.clientes_ravok_uniqueID')" = "$marker" ]
}
destinations() { curl -s --max-time 15 "$url/destinosravok" | jq -c '[.[] | {id, lat: .destinos_ravok_latitude}]'; }
# used CODE_ID: "on" or "" as the site holds the code's mark.
used() { curl -s --max-time 15 -u "$operator" "$url/passwordsravok/$1" | jq -r '.password_ravok_used_password'; }
load() {
  status=0
  RAVOK_EVENTSERVER_DATA="$1" "$server_dir/start.sh" "${@:2}" </dev/null >"$work/out" 2>&1 || status=$?
}
before="$(destinations)"

# The demo data with one latitude written with a decimal comma.
jq '.destinosravok[1].destinos_ravok_latitude = "-23,5614"' "$demo" >"$work/comma.json"
load "$work/comma.json" --reset
check "a data file with a decimal comma is refused (exit 1)" test "$status" -eq 1
check "the refusal names the entry, the field and the comma" \
  grep -qF 'destinosravok[1] (id 102) destinos_ravok_latitude: "-23,5614" has a decimal comma' "$work/out"
check "the refused file changed no destination" test "$(destinations)" = "$before"
check "the refused file left the player" player_kept

# A reset keeps the marks of the codes the file names again.
curl -s -o /dev/null --max-time 15 -u "$operator" "$url/passwordsravok/202" -d password_ravok_used_password=on
load "$demo" --reset
check "the demo data loads (exit 0)" test "$status" -eq 0
check "the reset says what it replaces" grep -qF 'replacing the site' "$work/out"
check "the load says what it loaded" grep -qF '4 destinations, 5 event codes (3 unused), 1 allowed device, ' "$work/out"
check "the load says it kept the used codes" grep -qF '2 codes used on the site stay used' "$work/out"
check "a code used on the site is still used after the reset" test "$(used 202)" = on
check "the load says it kept the players" grep -q 'kept the [0-9]* registered players' "$work/out"
check "the player is still there after the reset" player_kept

load "$demo" --reset --unuse-codes
check "with --unuse-codes the codes are as the file says" test "$(used 202)" = "" -a "$(used 204)" = on

# A merge: a new code, a destination renamed, a used code the file calls unused; a code the
# site made itself stays as it is.
curl -s -o /dev/null --max-time 15 -u "$operator" "$url/passwordsravok/202" -d password_ravok_used_password=on
curl -s --max-time 15 -u "$operator" -o "$work/own_code" "$url/passwordsravok" -d status=publish \
  --data-urlencode "password_ravok_password=own-$marker" -d password_ravok_passwords_shopping=101
own_code="$(jq -r '.id // empty' "$work/own_code")"
delete_at_exit passwordsravok "$own_code"
jq --arg marker "$marker" '{placeholder_pictures, pictures, destinosravok: [.destinosravok[1] | .title = "Shopping Paulista " + $marker],
  passwordsravok: [(.passwordsravok[1] | .password_ravok_used_password = ""),
    {id: 290, password_ravok_password: ("merge-" + $marker), password_ravok_passwords_shopping: "102"}]}' "$demo" >"$work/merge.json"
load "$work/merge.json" --merge
check "a merge loads (exit 0)" test "$status" -eq 0
check "the merge says what it added and updated" grep -qF 'added 0 destinations, 1 event code and 0 allowed devices; updated destinosravok 102 (title)' "$work/out"
check "the new code is there" test "$(curl -s --max-time 15 -u "$operator" "$url/passwordsravok/290" | jq -r '.password_ravok_password')" = "merge-$marker"
check "the renamed destination has its new name" test "$(curl -s --max-time 15 "$url/destinosravok/102" | jq -r '.title.rendered')" = "Shopping Paulista $marker"
check "a used code stays used, whatever the file says" test "$(used 202)" = on
check "a code the file does not name is untouched" test "$(curl -s --max-time 15 -u "$operator" "$url/passwordsravok/$own_code" | jq -r '.password_ravok_password')" = "own-$marker"
check "the merge kept the player" player_kept
jq 'del(.passwordsravok[0].id)' "$work/merge.json" >"$work/no_id.json"
load "$work/no_id.json" --merge
check "a merge of a record without an id is refused" grep -qF 'passwordsravok[0] id: is missing: a merge matches records by id' "$work/out"
load "$demo" --merge --delete-players
check "--merge with --delete-players is refused" test "$status" -ne 0

# A site an earlier version made, still running: its zone was WordPress's own (UTC), never
# chosen. as_older_site ZONE: the site as such a version left it, with ZONE ("" for UTC).
as_older_site() {
  RAVOK_BOOTSTRAP="$server_dir/php/bootstrap.php" php -r 'require getenv("RAVOK_BOOTSTRAP");
    delete_option("ravok_time_zone_chosen"); update_option("timezone_string", $argv[3]); update_option("gmt_offset", 0);' \
    "$wp_root" "$site_url" "$1"
}
zone() { curl -s --max-time 15 "$site_url/wp-json/" | jq -r .timezone_string; }
config_before="$(cat "$game_config")"
trap 'php "$server_dir/php/set-timezone.php" "$wp_root" "$site_url" America/Sao_Paulo >/dev/null
  printf "%s\n" "$config_before" >"$game_config"; clean_up' EXIT
as_older_site ""
jq '. + {facebook_app_id: "1234567890"}' <<<"$config_before" >"$game_config"
load "$demo"
check "a start brings a running older site to the demo's time zone" test "$(zone)" = America/Sao_Paulo
check "... and keeps the Facebook app the game's config names" test "$(jq -r .facebook_app_id "$game_config")" = 1234567890
printf '%s\n' "$config_before" >"$game_config"
as_older_site America/Manaus
load "$demo"
check "... and keeps a zone its operator chose" test "$(zone)" = America/Manaus

# An event of the operator's own, with none of the demo's records: the protocol check needs
# none of them. (Its ids are far above any the site hands out, so no kept player holds them.)
jq -n '{placeholder_pictures: true, alloweddevicesravok: [],
  destinosravok: [{id: 900000001, title: "Shopping Próprio", destinos_ravok_initial_date: "01/01/2024",
    destinos_ravok_final_date: "31/12/2099", destinos_ravok_latitude: -19.9321, destinos_ravok_longitude: -43.9378,
    destinos_ravok_minimum_distance: "500", destinos_ravok_use_passwords: "on"}],
  passwordsravok: [{id: 900000002, password_ravok_password: "proprio-0001", password_ravok_passwords_shopping: "900000001"}]}' \
  >"$work/own.json"
load "$work/own.json" --reset
check "an event of the operator's own loads" test "$status" -eq 0
"$server_dir/check.sh" >"$work/check" 2>&1 || true
check "the protocol check passes on it" grep -qE '^[0-9]+ passed, 0 failed' "$work/check"
grep '^FAIL' "$work/check" || true

load "$demo" --reset --unuse-codes
check "the demo data is back" test "$status" -eq 0 -a "$(used 202)" = ""
check "and the merged code is gone with the reset" test "$(curl -s -o /dev/null -w '%{http_code}' --max-time 15 -u "$operator" "$url/passwordsravok/290")" = 404

[ "$failed" -eq 0 ]
