# The install's own folder (sourced by production.sh): certificate, WordPress tree, site,
# game, and the records the other scripts read. A production install lives in /srv/ravok,
# a --local one in its DIR, in the same layout as start.sh's state folder, so that
# RAVOK_EVENTSERVER_DIR=/srv/ravok eventserver/export-players.sh (and check.sh, posters.sh,
# unuse-code.sh) work on it.
# shellcheck shell=bash disable=SC2034  # the paths are used by the other parts

# Who runs PHP and nginx's workers: the web server's user as root, else whoever runs this.
if [ "$(id -u)" -eq 0 ]; then web_user=www-data; else web_user="$(id -un)"; fi
ssl_dir="$state_dir/ssl"
game_root="$state_dir/jogo"
acme_dir="$state_dir/acme"
uploads_dir="$wp_root/wp-content/uploads"

install_packages() {
  "$server_dir/install.sh"
  command -v nginx >/dev/null && command -v php-fpm8.2 >/dev/null && command -v openssl >/dev/null ||
    die "nginx, PHP-FPM or openssl is missing: run eventserver/install.sh"
  [ -f /usr/lib/nginx/modules/ngx_http_brotli_static_module.so ] ||
    die "nginx's brotli module is missing: run eventserver/install.sh"
}

# The folders, each reachable by the user that needs it: the secrets by root alone, the
# uploads and PHP's log writable by the web server.
prepare_folders() {
  umask 022
  mkdir -p "$state_dir" "$log_dir" "$acme_dir" "$ssl_dir" "$secrets_dir"
  chmod 700 "$secrets_dir" "$ssl_dir"
  if [ -n "$local_dir" ]; then
    mkdir -p "$run_dir" "$state_dir/tmp"
    [ "$(id -u)" -eq 0 ] && chown "$web_user:" "$state_dir/tmp"
  else
    echo "$db_socket" >"$state_dir/database-socket"
  fi
  touch "$log_dir/php-errors.log"
  [ "$(id -u)" -eq 0 ] && chown "$web_user:" "$log_dir/php-errors.log"
  if [ "$(id -u)" -eq 0 ] && ! runuser -u "$web_user" -- test -x "$state_dir"; then
    die "user $web_user cannot reach $state_dir: choose a folder it can reach"
  fi
  return 0
}

# The operator's certificate stays where it is (a renewal is read at nginx's next reload);
# a self-signed one is made once for the name and made again only when the name changes or
# it is about to expire.
put_certificate() {
  if ! $self_signed; then
    return
  fi
  certificate="$ssl_dir/self-signed.pem" key="$ssl_dir/self-signed.key"
  if [ -s "$certificate" ] && [ -s "$key" ] && openssl x509 -noout -checkend 2592000 -in "$certificate" >/dev/null &&
    certificate_names "$certificate" | grep -q "does match"; then
    return
  fi
  local alt="DNS:$name"
  [[ "$name" =~ ^[0-9.]+$ ]] && alt="IP:$name"
  say "making a self-signed certificate for $name"
  (umask 077 && openssl req -x509 -newkey rsa:2048 -nodes -days 825 -subj "/CN=$name" \
    -addext "subjectAltName=$alt" -keyout "$key.new" -out "$certificate.new" 2>"$log_dir/openssl.log") ||
    die "openssl could not make the certificate, see $log_dir/openssl.log"
  chmod 644 "$certificate.new"
  mv -f "$key.new" "$key"
  mv -f "$certificate.new" "$certificate"
}

# The WordPress tree: links into Debian's WordPress, this clone's plugin copied in (the site
# never runs code from the clone), and a wp-config.php readable by the web server only.
lay_out_site() {
  link_wordpress_tree
  local plugins="$wp_root/wp-content/plugins"
  rm -rf "$plugins/.ravok-event-server.new"
  cp -r "$server_dir/plugin/ravok-event-server" "$plugins/.ravok-event-server.new"
  rm -rf "$plugins/ravok-event-server"
  mv "$plugins/.ravok-event-server.new" "$plugins/ravok-event-server"
  mkdir -p "$state_dir/lib"
  cp "$server_dir/php/fpm-prepend.php" "$state_dir/lib/fpm-prepend.php"
  [ "$(id -u)" -eq 0 ] && chown -R "$web_user:" "$uploads_dir"
  local group=""
  [ "$(id -u)" -eq 0 ] && group="$web_user"
  write_wp_config production.sh "$group" <<'PHP'
// Application passwords (the game's writes) are taken over https only.
define( 'WP_ENVIRONMENT_TYPE', 'production' );
define( 'FORCE_SSL_ADMIN', true );
define( 'WP_DEBUG_DISPLAY', false );
PHP
}

site_php() { php "$server_dir/php/$1" "$wp_root" "$site_url" "${@:2}"; }

# The site and its two accounts (made once, checked at every run), the time zone, and on a
# new site the event data. Whatever the command line wrote into the uploads goes to the web
# server, so pictures can be added in wp-admin.
set_up_site() {
  local made
  made="$(site_php setup-site.php "$secrets_dir")" || die "the site's set-up failed"
  if [ "$made" = created ]; then
    say "created the site at $site_url"
    timezone="${timezone:-America/Sao_Paulo}"
  fi
  [ -n "$timezone" ] && site_php set-timezone.php "$timezone"
  if [ "$made" = created ] && [ -n "$data_file" ]; then
    site_php load-data.php "$data_file"
  elif [ -n "$data_file" ]; then
    say "kept the event's records: --data loads a new site only (PRODUCTION.md says how to load later)"
  fi
  [ "$(id -u)" -eq 0 ] && chown -R "$web_user:" "$uploads_dir"
  return 0
}

# The browser build at /jogo/ with the game's account in server.json. The files of the build
# published before stay one more install, so a phone still running it finds what it asks
# for; the build after that drops them.
publish_game() {
  local new="$state_dir/.jogo.new" listed="$game_root/.build-files" file
  rm -rf "$new"
  cp -r --preserve=timestamps "$game_dir" "$new"
  rm -f "$new/server.json" "$new/.build-files"
  (cd "$new" && find . -type f ! -name .build-files | sed 's|^\./||' | sort >.build-files)
  if [ -r "$listed" ]; then
    while IFS= read -r file; do
      if [ ! -e "$new/$file" ] && [ -f "$game_root/$file" ]; then
        mkdir -p "$(dirname "$new/$file")"
        cp -p "$game_root/$file" "$new/$file"
      fi
    done <"$listed"
  fi
  jq -n --arg user "$game_user" --arg password "$(cat "$secrets_dir/game-app-password")" --arg facebook "$facebook_app_id" \
    '{user: $user, app_password: $password} + (if $facebook == "" then {} else {facebook_app_id: $facebook} end)' \
    >"$new/server.json"
  chmod -R a+rX "$new"
  rm -rf "$state_dir/.jogo.old"
  [ -e "$game_root" ] && mv "$game_root" "$state_dir/.jogo.old"
  mv "$new" "$game_root"
  rm -rf "$state_dir/.jogo.old"
}

# What the other scripts read: the address, the accounts (the env file of start.sh) and the
# choices for the next run.
record_install() {
  echo "$site_url" >"$state_dir/site-url"
  write_env_file "$site_url/wp-json/wp/v2"
  write_settings_file
}

# The site answers over https as phones reach it: the REST API, the game and its account.
check_install() {
  local options=(-s --max-time 20 -o /dev/null -w '%{http_code}')
  $self_signed && options+=(--cacert "$certificate")
  [ -z "$local_dir" ] && options+=(--resolve "$name:443:127.0.0.1")
  local path status
  for path in /wp-json/wp/v2/destinosravok /jogo/ /jogo/server.json; do
    status="$(curl "${options[@]}" "$site_url$path")" || true
    [ "$status" = 200 ] || die "$site_url$path answers $status, see $log_dir"
  done
  say "the event server is at $site_url (REST API $site_url/wp-json/wp/v2), the game at $site_url/jogo/"
  say "wp-admin: $site_url/wp-admin/ as $operator_user (password in $secrets_dir/$operator_user-password)"
  say "accounts for check.sh and the load test in $env_file; logs in $log_dir"
  $self_signed && say "the certificate is self-signed ($certificate): phones warn about it"
  return 0
}
