#!/usr/bin/env bash
# Installs the Debian packages of the local event server: WordPress, PHP with the extensions
# WordPress and the demo pictures need, MariaDB, curl and jq for the protocol check, qrencode
# for the posters, Chart.js for the event page's charts, and nginx (with its brotli module),
# PHP-FPM and openssl for production.sh.
# Safe to run again: packages already present are skipped. Package scripts are not allowed
# to start services (Apache and nginx on port 80, PHP-FPM, the system MariaDB): start.sh runs its
# own.
#   eventserver/install.sh
set -euo pipefail
source "$(dirname "$0")/lib.sh"
answer_help "$@"

packages=(wordpress php-cli php-mysql php-gd php-curl php-xml php-mbstring php-zip php-intl
  mariadb-server mariadb-client curl jq qrencode libjs-chart.js nginx-light php-fpm
  libnginx-mod-http-brotli-static openssl)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

# policy-rc.d answering 101 forbids every service start; a file already there is kept aside
# and put back afterwards.
policy=/usr/sbin/policy-rc.d
saved="$policy.ravok-saved"
restore_policy() {
  if [ -e "$saved" ]; then as_root mv -f "$saved" "$policy"; else as_root rm -f "$policy"; fi
}
[ -e "$saved" ] && die "$saved exists from an interrupted install; put it back as $policy first"
[ -e "$policy" ] && as_root cp -p "$policy" "$saved"
trap restore_policy EXIT
printf '#!/bin/sh\n# Written by eventserver/install.sh for the time of its install.\nexit 101\n' |
  as_root tee "$policy" >/dev/null
as_root chmod 755 "$policy"

say "installing ${missing[*]}"
as_root apt-get update -qq
as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
