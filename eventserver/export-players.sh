#!/usr/bin/env bash
# Exports the registered players as CSV for spreadsheet programs (the same file as wp-admin's
# "Exportar CSV" on the players' list), from the local server of start.sh or, with
# RAVOK_EVENTSERVER_DIR=/srv/ravok, from a production install (production.sh).
#   eventserver/export-players.sh [FILE]     FILE defaults to players-YYYY-MM-DD.csv
set -euo pipefail
source "$(dirname "$0")/lib.sh"
answer_help "$@"
[ $# -le 1 ] || die "usage: eventserver/export-players.sh [FILE]"
target="${1:-players-$(date +%F).csv}"
[ -f "$wp_root/wp-config.php" ] ||
  die "no event server in $state_dir: start it with eventserver/start.sh, or set RAVOK_EVENTSERVER_DIR to a production install"
db_answers || die "the event server's database does not answer on $db_socket: start it (eventserver/start.sh)"
(umask 077 && : >"$target") || die "cannot write $target"
php "$server_dir/php/export-players.php" "$wp_root" "$site_url" "$target"
