#!/usr/bin/env bash
# A production rehearsal on this machine: the stack of production.sh (MariaDB, WordPress with
# the plugin, PHP-FPM, nginx over https with a self-signed certificate, the game at /jogo/) in
# a folder of its own on 127.0.0.1, with the demo data (or RAVOK_EVENTSERVER_DATA's) on its
# first start. The load of an event's first minute and of 300 phones opening the game:
#   eventserver/load-test.py https://127.0.0.1:8120 --cacert build/rehearsal/ssl/self-signed.pem
#   eventserver/download-test.py https://127.0.0.1:8120 --cacert build/rehearsal/ssl/self-signed.pem
# Usage:
#   eventserver/rehearsal.sh start|stop
#   RAVOK_REHEARSAL_DIR      the folder (build/rehearsal)
#   RAVOK_REHEARSAL_PORT     nginx's https port (8120; http answers on the next one)
#   RAVOK_REHEARSAL_WORKERS  PHP-FPM's workers (16)
set -euo pipefail
source "$(dirname "$0")/../scripts/help.sh"
here="$(cd "$(dirname "$0")" && pwd)"
dir="${RAVOK_REHEARSAL_DIR:-$here/../build/rehearsal}"
case "$#:${1:-}" in
  1:start)
    exec "$here/production.sh" --local "$dir" --port "${RAVOK_REHEARSAL_PORT:-8120}" \
      --workers "${RAVOK_REHEARSAL_WORKERS:-16}" --data "${RAVOK_EVENTSERVER_DATA:-$here/demo/data.json}"
    ;;
  1:stop) exec "$here/production.sh" --local "$dir" --stop ;;
  *) echo "rehearsal: usage: eventserver/rehearsal.sh start|stop" >&2 && exit 1 ;;
esac
