# What the tests of the running event server share (sourced): the server's settings, a check
# that counts failures, a scratch folder, and the records a test made, deleted again at exit.
#   check NAME COMMAND...       runs the command, prints ok or FAIL with the name
#   delete_at_exit ROUTE ID     deletes that record (e.g. clientesravok 12) when the test ends
# The test ends with: [ "$failed" -eq 0 ]
source "$(dirname "${BASH_SOURCE[0]}")/../../eventserver/lib.sh"

failed=0
check() {
  local name="$1"
  shift
  if "$@"; then echo "ok   $name"; else echo "FAIL $name" && failed=$((failed + 1)); fi
}
read_env_file && [ -n "${RAVOK_OPERATOR_PASSWORD:-}" ] ||
  { echo "FAIL no server settings in $env_file: start the server with eventserver/start.sh"; exit 1; }
url="$RAVOK_SERVER_URL"
operator="$RAVOK_OPERATOR_USER:$RAVOK_OPERATOR_PASSWORD"
work="$(mktemp -d)"
made_records=()
delete_at_exit() { if [ -n "$2" ]; then made_records+=("$1/$2"); fi; }
clean_up() {
  local record
  for record in "${made_records[@]}"; do
    curl -s -o /dev/null --max-time 10 -u "$operator" -X DELETE "$url/$record?force=true"
  done
  rm -rf "$work"
}
trap clean_up EXIT
