#!/usr/bin/env bash
# Exports the registered players of the running local server as CSV for spreadsheet programs
# (the same file as wp-admin's "Exportar CSV" on the players' list).
#   eventserver/export-players.sh [FILE]     FILE defaults to players-YYYY-MM-DD.csv
set -euo pipefail
source "$(dirname "$0")/lib.sh"
[ $# -le 1 ] || die "usage: eventserver/export-players.sh [FILE]"
target="${1:-players-$(date +%F).csv}"
[ -f "$wp_root/wp-config.php" ] || die "no event server in $state_dir: start it with eventserver/start.sh"
db_running || die "the event server's database is not running: start it with eventserver/start.sh"
(umask 077 && : >"$target") || die "cannot write $target"
php "$server_dir/php/export-players.php" "$wp_root" "$site_url" "$target"
