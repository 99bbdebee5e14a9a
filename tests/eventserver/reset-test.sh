#!/usr/bin/env bash
# shellcheck disable=SC2016  # jq filters name their variables in single quotes
# A reset of the running event server (eventserver/start.sh --reset): a data file with a
# mistake is refused and changes nothing; a good one replaces the event's records and keeps
# the registered players. The player it registers is deleted again at the end.
set -euo pipefail
source "$(dirname "$0")/../../scripts/help.sh"
source "$(dirname "$0")/server-test-lib.sh"
marker="RESET-$$-$RANDOM"

curl -s --max-time 15 -u "$RAVOK_SERVER_USER:$RAVOK_SERVER_PASSWORD" -o "$work/player" "$url/clientesravok" \
  --data-urlencode "clientes_ravok_name=Reset $marker" --data-urlencode "clientes_ravok_uniqueID=$marker"
player_id="$(jq -r '.id // empty' "$work/player")"
delete_at_exit clientesravok "$player_id"
check "a player is registered" test -n "$player_id"
player_kept() {
  [ "$(curl -s --max-time 15 -u "$operator" "$url/clientesravok/$player_id" | jq -r '.clientes_ravok_uniqueID')" = "$marker" ]
}
destinations() { curl -s --max-time 15 "$url/destinosravok" | jq -c '[.[] | {id, lat: .destinos_ravok_latitude}]'; }
before="$(destinations)"

# The demo data with one latitude written with a decimal comma.
jq '.destinosravok[1].destinos_ravok_latitude = "-23,5614"' "$server_dir/demo/data.json" >"$work/data.json"
status=0
RAVOK_EVENTSERVER_DATA="$work/data.json" "$server_dir/start.sh" --reset </dev/null >"$work/out" 2>&1 || status=$?
check "a data file with a decimal comma is refused (exit 1)" test "$status" -eq 1
check "the refusal names the entry, the field and the comma" \
  grep -qF 'destinosravok[1] (id 102) destinos_ravok_latitude: "-23,5614" has a decimal comma' "$work/out"
check "the refused file changed no destination" test "$(destinations)" = "$before"
check "the refused file left the player" player_kept

status=0
"$server_dir/start.sh" --reset </dev/null >"$work/out" 2>&1 || status=$?
check "the demo data loads (exit 0)" test "$status" -eq 0
check "the load says what it loaded" grep -qF 'destinations, 5 event codes (4 unused), 1 allowed devices' "$work/out"
check "the load says it kept the players" grep -q 'kept the [0-9]* registered players' "$work/out"
check "the player is still there after the reset" player_kept

[ "$failed" -eq 0 ]
