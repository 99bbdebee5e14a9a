#!/usr/bin/env bash
# shellcheck disable=SC2016  # jq filters name their variables in single quotes
# The event server with more records than one page holds: the demo data with 120 more
# destinations (far out at sea), 250 more event codes and 120 more allowed devices is loaded,
# every list answers in pages of 100 that X-WP-TotalPages counts, the protocol check passes
# reading every page, every destination gets its poster, the 250th code is read and handed
# back, and the demo data is loaded again at the end.
set -euo pipefail
source "$(dirname "$0")/../../scripts/help.sh"
source "$(dirname "$0")/server-test-lib.sh"
marker="MANY-$$-$RANDOM"
demo="$server_dir/demo/data.json"
load() {
  status=0
  RAVOK_EVENTSERVER_DATA="$1" "$server_dir/start.sh" --reset </dev/null >"$work/out" 2>&1 || status=$?
}
trap 'load "$demo"; clean_up' EXIT

jq --arg marker "$marker" '
  .destinosravok += [range(1; 121) as $i | {title: "Mar \($i) \($marker)", destinos_ravok_initial_date: "01/03/2024",
    destinos_ravok_final_date: "31/12/2099", destinos_ravok_latitude: -60, destinos_ravok_longitude: (-30 + $i / 100),
    destinos_ravok_minimum_distance: "100", destinos_ravok_use_passwords: "0"}]
  | .passwordsravok += [range(1; 251) as $i | {password_ravok_password: "lote-\($i)-\($marker)", password_ravok_passwords_shopping: "101"}]
  | .alloweddevicesravok += [range(1; 121) as $i | {title: "Tablet \($i)", alloweddevices_ravok_id: "MANY-\($i)-\($marker)"}]' \
  "$demo" >"$work/many.json"
load "$work/many.json"
check "the data file with 124 destinations, 255 codes and 121 devices loads" test "$status" -eq 0

# pages COLLECTION [CURL_ARGS...]: "total pages" as the server counts a collection's pages.
pages() {
  curl -s -o /dev/null -D - --max-time 30 "$@" | tr -d '\r' |
    awk 'tolower($1) == "x-wp-total:" { t = $2 } tolower($1) == "x-wp-totalpages:" { p = $2 } END { print t, p }'
}
check "the destinations come in 2 pages of 100" test "$(pages "$url/destinosravok?type[]=page&type[]=post&per_page=100")" = "124 2"
check "the codes come in 3 pages of 100" test "$(pages -u "$RAVOK_SERVER_USER:$RAVOK_SERVER_PASSWORD" "$url/passwordsravok")" = "255 3"
check "the devices come in 2 pages of 100" test "$(pages -u "$RAVOK_SERVER_USER:$RAVOK_SERVER_PASSWORD" "$url/alloweddevicesravok")" = "121 2"
last_page="$(curl -s --max-time 30 -u "$RAVOK_SERVER_USER:$RAVOK_SERVER_PASSWORD" "$url/passwordsravok?page=3")"
check "the third page ends with the 250th code of the file" test "$(jq -r '.[-1].password_ravok_password' <<<"$last_page")" = "lote-250-$marker"

"$server_dir/check.sh" >"$work/check" 2>&1 || true
check "the protocol check passes, reading every page" grep -qE '^[0-9]+ passed, 0 failed' "$work/check"
grep '^FAIL' "$work/check" || true

"$server_dir/posters.sh" "$work/posters" >"$work/posters.out" 2>&1 || true
check "posters.sh writes a poster for each of the 124 destinations" test "$(find "$work/posters" -name 'destino-*.html' | wc -l)" -eq 124

last_id="$(jq -r '.[-1].id' <<<"$last_page")"
curl -s -o /dev/null --max-time 15 -u "$RAVOK_SERVER_USER:$RAVOK_SERVER_PASSWORD" -X PUT -H 'Content-Type: application/json' \
  --data-binary '{"password_ravok_used_password":"on"}' "$url/passwordsravok/$last_id"
"$server_dir/unuse-code.sh" "LOTE-250-$marker" >"$work/unuse" 2>&1 || true
check "unuse-code.sh finds the 250th code on the third page and hands it back" grep -qF "is unused again" "$work/unuse"

load "$demo"
check "the demo data loads again" test "$status" -eq 0
trap clean_up EXIT
check "the extra records are gone" test "$(pages -u "$RAVOK_SERVER_USER:$RAVOK_SERVER_PASSWORD" "$url/passwordsravok")" = "5 1"

[ "$failed" -eq 0 ]
