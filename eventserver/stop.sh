#!/usr/bin/env bash
# Stops the local event server: only the web server and MariaDB that start.sh recorded.
#   eventserver/stop.sh
set -euo pipefail
source "$(dirname "$0")/lib.sh"
answer_help "$@"
[ $# -eq 0 ] || die "usage: eventserver/stop.sh"
stop_server
