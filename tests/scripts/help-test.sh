#!/usr/bin/env bash
# Every script of the repository (each executable file git tracks, and the event server's
# command-line PHP scripts, run with php) answers -h and --help on stdout with exit 0 and does
# nothing else: it runs none of the programs a script works with (each is a stand-in here that
# records being called), writes no file where it is run and changes nothing in the tree.
#   tests/scripts/help-test.sh
set -euo pipefail
source "$(dirname "$0")/../../scripts/help.sh"
repo="$(cd "$(dirname "$0")/../.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

php="$(command -v php || true)"
# Stand-ins for what the scripts build, install, start, fetch or change with.
mkdir -p "$work/bin" "$work/here"
for program in cmake ctest ninja make apt-get apt dpkg dpkg-query sudo runuser systemctl php php-fpm8.2 \
  mariadbd mariadb mariadb-admin mariadb-install-db nginx curl wget npm npx node jq qrencode openssl brotli \
  gzip emcc em++ emcmake clang-format git kill chown chmod rm mv cp mkdir ln tee install; do
  printf '#!/bin/sh\necho "%s $*" >>"%s"\nexit 1\n' "$program" "$work/called" >"$work/bin/$program"
  chmod +x "$work/bin/$program"
done

before="$(git -C "$repo" status --porcelain)"
mapfile -t scripts < <(git -C "$repo" ls-files -s | awk '$1 == "100755" { print $4 }')
# The PHP scripts an operator or a shell script runs (those whose opening comment gives a usage).
mapfile -t php_scripts < <(cd "$repo" && grep -lE '^// Usage: php [a-z/-]+\.php' eventserver/php/*.php)
[ -n "$php" ] || php_scripts=()
failed=0 passed=0
for script in "${scripts[@]}" "${php_scripts[@]}"; do
  run=("$repo/$script")
  [[ "$script" == *.php ]] && run=("$php" "$repo/$script")
  for flag in --help -h; do
    : >"$work/called"
    status=0
    (cd "$work/here" && PATH="$work/bin:$PATH" "${run[@]}" "$flag" >"$work/out" 2>"$work/err") || status=$?
    problem=""
    [ "$status" -eq 0 ] || problem="exit $status"
    [ -s "$work/out" ] || problem="$problem, nothing on stdout"
    [ -s "$work/err" ] && problem="$problem, stderr: $(head -c 200 "$work/err")"
    [ -s "$work/called" ] && problem="$problem, ran $(head -n 3 "$work/called" | tr '\n' ';')"
    [ -z "$(ls -A "$work/here")" ] || problem="$problem, wrote $(ls -A "$work/here")"
    if [ -z "$problem" ]; then
      passed=$((passed + 1))
    else
      echo "FAIL $script $flag: ${problem#, }"
      failed=$((failed + 1))
      rm -rf "${work:?}/here" && mkdir "$work/here"
    fi
  done
done
[ "$(git -C "$repo" status --porcelain)" = "$before" ] || { echo "FAIL the tree changed"; failed=$((failed + 1)); }
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
