#!/usr/bin/env bash
# shellcheck disable=SC2016  # jq filters name their variables in single quotes
# Hands event codes back: marks codes unused again on the running server, as the operator.
#   eventserver/unuse-code.sh CODE...
#       each code given (compared without regard to letter case, as the game compares them);
#       a code that was not used is left as it is, and said so
#   eventserver/unuse-code.sh --from ADDRESS [--since "YYYY-MM-DD HH:MM"]
#       every code the game marked used from that address (since that time, in the site's time
#       zone), and not handed back since: the undoing of a burn seen on the event page
set -euo pipefail
source "$(dirname "$0")/lib.sh"
usage='usage: eventserver/unuse-code.sh CODE... | --from ADDRESS [--since "YYYY-MM-DD HH:MM"]'
answer_help "$@"
[ $# -gt 0 ] || die "$usage"
read_env_file && [ -n "${RAVOK_OPERATOR_PASSWORD:-}" ] ||
  die "no server settings in $env_file: start the server with eventserver/start.sh"
operator="$RAVOK_OPERATOR_USER:$RAVOK_OPERATOR_PASSWORD"
event_api="${RAVOK_SERVER_URL%/wp/v2}/ravok/v1"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Every code of the server, one JSON object a line, every page of the list.
read_codes() {
  every_page "$RAVOK_SERVER_URL/passwordsravok?per_page=100" -u "$operator" >"$work/records" ||
    die "cannot read the codes from $RAVOK_SERVER_URL"
  jq -c '{id, code: .password_ravok_password, used: (.password_ravok_used_password | ascii_downcase == "on")}' "$work/records"
}

unuse() {
  local id="$1" code="$2"
  curl -sf -o /dev/null --max-time 30 -u "$operator" -X POST "$RAVOK_SERVER_URL/passwordsravok/$id" \
    --data-urlencode "password_ravok_used_password=" || die "cannot mark code $id unused"
  say "code \"$code\" (record $id) is unused again"
}

if [ "$1" = --from ]; then
  [ $# -eq 2 ] || { [ $# -eq 4 ] && [ "$3" = --since ]; } || die "$usage"
  address="$2" since="${4:-}"
  query=(--data-urlencode "address=$address")
  [ -n "$since" ] && query+=(--data-urlencode "since=$since")
  status="$(curl -s -G -o "$work/marks" -w '%{http_code}' --max-time 30 -u "$operator" "${query[@]}" "$event_api/marks")" || status=000
  [ "$status" = 200 ] || die "cannot read the code marks from $event_api/marks (HTTP $status): $(jq -r '.message // empty' "$work/marks" 2>/dev/null)"
  read_codes >"$work/codes"
  handed=0
  while IFS=$'\t' read -r id code; do
    if jq -s -e --argjson id "$id" 'any(.[]; .id == $id and .used)' "$work/codes" >/dev/null; then
      unuse "$id" "$code"
      handed=$((handed + 1))
    fi
  done < <(jq -r '[.[] | select(.unmarked_at == null)] | unique_by(.code_id) | .[] | "\(.code_id)\t\(.code)"' "$work/marks")
  say "handed back $handed codes marked used from $address${since:+ since $since}"
  exit 0
fi

read_codes >"$work/codes"
for code in "$@"; do
  found="$(jq -r --arg code "$code" 'select((.code | ascii_downcase) == ($code | ascii_downcase)) | "\(.id)\t\(.used)"' "$work/codes")"
  [ -n "$found" ] || die "no event code \"$code\" on the server"
  while IFS=$'\t' read -r id used; do
    if [ "$used" = true ]; then
      unuse "$id" "$code"
    else
      say "code \"$code\" (record $id) was not used: left as it is"
    fi
  done <<<"$found"
done
