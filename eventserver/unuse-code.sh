#!/usr/bin/env bash
# shellcheck disable=SC2016  # jq filters name their variables in single quotes
# Hands event codes back: marks each code given (compared without regard to letter case, as
# the game compares them) unused again on the running server, as the operator.
#   eventserver/unuse-code.sh CODE...
set -euo pipefail
source "$(dirname "$0")/lib.sh"
answer_help "$@"
[ $# -gt 0 ] || die "usage: eventserver/unuse-code.sh CODE..."
read_env_file && [ -n "${RAVOK_OPERATOR_PASSWORD:-}" ] ||
  die "no server settings in $env_file: start the server with eventserver/start.sh"
operator="$RAVOK_OPERATOR_USER:$RAVOK_OPERATOR_PASSWORD"

codes="$(mktemp)"
headers="$(mktemp)"
trap 'rm -f "$codes" "$headers"' EXIT
page=1 pages=1
while [ "$page" -le "$pages" ]; do
  body="$(curl -sf --max-time 30 -D "$headers" -u "$operator" "$RAVOK_SERVER_URL/passwordsravok?per_page=100&page=$page")" ||
    die "cannot read the codes from $RAVOK_SERVER_URL"
  pages="$(tr -d '\r' <"$headers" | sed -n 's/^x-wp-totalpages: *//Ip')"
  jq -c '.[] | {id, code: .password_ravok_password}' <<<"$body" >>"$codes"
  page=$((page + 1))
done

for code in "$@"; do
  ids="$(jq -r --arg code "$code" 'select((.code | ascii_downcase) == ($code | ascii_downcase)) | .id' "$codes")"
  [ -n "$ids" ] || die "no event code \"$code\" on the server"
  for id in $ids; do
    curl -sf -o /dev/null --max-time 30 -u "$operator" -X POST "$RAVOK_SERVER_URL/passwordsravok/$id" \
      --data-urlencode "password_ravok_used_password=" || die "cannot mark code $id unused"
    say "code \"$code\" (record $id) is unused again"
  done
done
