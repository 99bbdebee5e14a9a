#!/usr/bin/env bash
# Installs the event server on this Debian 12 machine in one command (as root), or brings an
# install up to date: Debian's packages, MariaDB, WordPress with the event plugin, PHP-FPM,
# nginx over https, the browser build of the game at /jogo/ with its server.json. Run it again
# after any change (a new build of the game, a renewed certificate, more workers): the players,
# the event's records, the accounts and their passwords stay. The choices given once are kept
# in the install's folder (/srv/ravok, or DIR), so a later run needs only what changes.
# PRODUCTION.md says what each step does and what the operator decides.
#   eventserver/production.sh --name HOST (--certificate FILE --key FILE | --self-signed) [OPTIONS]
#   eventserver/production.sh --local DIR --port PORT [OPTIONS]
#   eventserver/production.sh --local DIR --stop
#   --name HOST            the host name phones reach (its DNS points at this machine)
#   --certificate FILE     the certificate chain for HOST (PEM), and
#   --key FILE             its private key; both are read where they are at every reload
#   --self-signed          a certificate made here for HOST instead, for a rehearsal
#   --game DIR             the browser build published at /jogo/ (build/web/site)
#   --data FILE            event data (DATA.md) loaded when the site is new, never later
#   --workers N            PHP-FPM workers (one per 64 MB of memory, from 4 to 64)
#   --timezone ZONE        the site's time zone (America/Sao_Paulo on a new site)
#   --facebook-app-id ID   the Facebook app id the game logs in with ("" for none)
#   --local DIR            a rehearsal or a test: everything in DIR, served on 127.0.0.1 at
#                          PORT (https) and PORT+1 (http), the daemons run by this script, no
#                          service of the machine touched; HOST 127.0.0.1, self-signed
#   --port PORT            the https port of --local
#   --stop                 with --local: stops the daemons of DIR
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/lib.sh"
answer_help "$@"

declare -A given=()
stop=false
while [ $# -gt 0 ]; do
  case "$1" in
    --name | --certificate | --key | --game | --data | --workers | --timezone | --facebook-app-id | --local | --port)
      [ $# -ge 2 ] || die "$1 needs a value (eventserver/production.sh --help)"
      given[${1#--}]="$2"
      shift 2
      ;;
    --self-signed) given[self-signed]=yes && shift ;;
    --stop) stop=true && shift ;;
    *) die "unknown option $1 (eventserver/production.sh --help)" ;;
  esac
done

local_dir="${given[local]:-}"
if [ -n "$local_dir" ]; then
  mkdir -p "$local_dir"
  root="$(cd "$local_dir" && pwd)"
else
  [ "$(id -u)" -eq 0 ] || die "a production install runs as root (or use --local DIR for a rehearsal)"
  $stop && die "--stop goes with --local DIR; a production install's services are the system's"
  root=/srv/ravok
fi
[[ "$root" != *[\'\\\"\ ]* ]] || die "the install folder $root must not hold quotes, backslashes or spaces"
# lib.sh again: its folders follow RAVOK_EVENTSERVER_DIR.
export RAVOK_EVENTSERVER_DIR="$root"
source "$here/lib.sh"
for part in settings site services nginx php-fpm; do source "$here/production/$part.sh"; done

if $stop; then
  stop_daemons
  exit 0
fi

read_settings
apply_options
check_choices
check_ports
install_packages
prepare_folders
put_certificate
start_site_database
lay_out_site
start_php
set_up_site
publish_game
start_nginx
record_install
check_install
