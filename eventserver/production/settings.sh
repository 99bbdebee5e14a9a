# The choices of a production install (sourced by production.sh): the options given, over
# those kept from earlier runs in the install's settings file, checked before anything changes.
# shellcheck shell=bash disable=SC2034  # the settings are used by the other parts

settings_file="$state_dir/production.conf"
# The choices a later run keeps; the game's folder, the data file and the time zone are
# given each time they are wanted.
kept_settings=(name certificate key self-signed workers facebook-app-id port)
declare -A setting=()

# Reads the settings file's "key=value" lines (known keys only) without running it.
read_settings() {
  local line key
  [ -r "$settings_file" ] || return 0
  while IFS= read -r line; do
    key="${line%%=*}"
    [[ " ${kept_settings[*]} " == *" $key "* ]] && setting[$key]="${line#*=}"
  done <"$settings_file"
}

apply_options() {
  local key
  [ -n "${given[certificate]:-}${given[key]:-}" ] && unset 'setting[self-signed]'
  [ -n "${given[self-signed]:-}" ] && unset 'setting[certificate]' 'setting[key]'
  for key in "${kept_settings[@]}"; do
    [ -n "${given[$key]+set}" ] && setting[$key]="${given[$key]}"
  done
  if [ -n "$local_dir" ]; then
    setting[name]="${setting[name]:-127.0.0.1}"
    [ -n "${setting[certificate]:-}" ] || setting[self-signed]=yes
  fi
  return 0
}

# Every choice is checked before the machine is changed; each refusal says what to give.
check_choices() {
  name="${setting[name]:-}"
  [ -n "$name" ] || die "--name HOST is missing: the host name phones reach"
  [[ "$name" =~ ^[A-Za-z0-9]([A-Za-z0-9.-]*[A-Za-z0-9])?$ ]] || die "--name $name is not a host name"
  self_signed=false
  if [ -n "${setting[self-signed]:-}" ]; then
    self_signed=true
  else
    certificate="${setting[certificate]:-}" key="${setting[key]:-}"
    [ -n "$certificate" ] && [ -n "$key" ] || die "give --certificate FILE and --key FILE, or --self-signed for a rehearsal"
    check_certificate "$certificate" "$key"
  fi
  if [ -n "$local_dir" ]; then
    port="${setting[port]:-}"
    [[ "$port" =~ ^[0-9]+$ ]] && [ "$port" -ge 1024 ] && [ "$port" -le 65534 ] ||
      die "--port PORT (1024 to 65534) is missing or wrong: --local serves https there and http on the next port"
    https_port="$port" http_port=$((port + 1)) listen_address="127.0.0.1:"
  else
    [ -z "${given[port]:-}" ] || die "--port goes with --local DIR; a production install listens on 443 and 80"
    [ -d /run/systemd/system ] || die "this machine runs no systemd, which runs a production install's services (a rehearsal: --local DIR)"
    https_port=443 http_port=80 listen_address=""
  fi
  workers="${setting[workers]:-$(default_workers)}"
  [[ "$workers" =~ ^[0-9]+$ ]] && [ "$workers" -ge 1 ] && [ "$workers" -le 256 ] ||
    die "--workers $workers must be a number from 1 to 256"
  facebook_app_id="${setting[facebook-app-id]:-}"
  [[ "$facebook_app_id" =~ ^[0-9]{0,32}$ ]] || die "--facebook-app-id $facebook_app_id must be the app's number"
  timezone="${given[timezone]:-}"
  if [ -n "$timezone" ]; then
    php -r 'exit(in_array($argv[1], timezone_identifiers_list(), true) ? 0 : 1);' "$timezone" ||
      die "--timezone $timezone is not a time zone (such as America/Sao_Paulo)"
  fi
  game_dir="${given[game]:-$repo_root/build/web/site}"
  [ -f "$game_dir/index.html" ] ||
    die "no browser build in $game_dir: build it with scripts/build.sh web, or give --game DIR"
  data_file="${given[data]:-}"
  if [ -n "$data_file" ]; then
    [ -r "$data_file" ] || die "cannot read the data file $data_file"
    php "$server_dir/php/check-data.php" "$data_file" >/dev/null || exit 1
  fi
  site_url="https://$name"
  [ "$https_port" = 443 ] || site_url="$site_url:$https_port"
  return 0
}

# The certificate is for the name, not expired, and the key is its own.
check_certificate() {
  local certificate="$1" key="$2"
  [ -r "$certificate" ] || die "cannot read the certificate $certificate"
  [ -r "$key" ] || die "cannot read the key $key"
  openssl x509 -noout -in "$certificate" 2>/dev/null || die "$certificate is not a PEM certificate"
  openssl pkey -noout -in "$key" 2>/dev/null || die "$key is not a PEM private key (or it has a passphrase)"
  [ "$(openssl x509 -noout -pubkey -in "$certificate")" = "$(openssl pkey -pubout -in "$key")" ] ||
    die "the key $key does not belong to the certificate $certificate"
  openssl x509 -noout -checkend 0 -in "$certificate" >/dev/null || die "the certificate $certificate has expired"
  certificate_names "$certificate" | grep -q "does match" || die "the certificate $certificate is not for $name"
}

certificate_names() {
  if [[ "$name" =~ ^[0-9.]+$ ]]; then openssl x509 -noout -checkip "$name" -in "$1"; else openssl x509 -noout -checkhost "$name" -in "$1"; fi
}

# One worker per 64 MB of memory, leaving 512 MB to the database and the system.
default_workers() {
  local megabytes
  megabytes=$(($(sed -n 's/^MemTotal: *\([0-9]*\) kB/\1/p' /proc/meminfo) / 1024))
  local n=$(((megabytes - 512) / 64))
  [ "$n" -lt 4 ] && n=4
  [ "$n" -gt 64 ] && n=64
  echo "$n"
}

# Keeps the choices for the next run (the key files are named, never copied).
write_settings_file() {
  local key
  (
    umask 077
    for key in "${kept_settings[@]}"; do
      [ -n "${setting[$key]+set}" ] && printf '%s=%s\n' "$key" "${setting[$key]}"
    done >"$settings_file.new"
  )
  mv -f "$settings_file.new" "$settings_file"
}
