#!/usr/bin/env bash
# Starts the local event server: MariaDB on a private socket and WordPress with the event
# plugin under PHP's built-in web server on 127.0.0.1. The first start creates the site, the
# operator "eventadmin" and the game's account "ravokgame", each with an application password,
# and the demo data. Writes the game's config file (the game's account) and the test settings,
# and prints where everything is.
#   eventserver/start.sh                          start (a running server's site is only brought
#                                                 up to date)
#   eventserver/start.sh --reset                  also replace the event's records by the data
#                                                 file's; the registered players stay (on a
#                                                 terminal it asks whether they go too), and so
#                                                 do the used marks of the codes the file names
#   eventserver/start.sh --reset --delete-players the players go as well, without asking
#   eventserver/start.sh --reset --unuse-codes    the codes are as the file says, used or not
#   eventserver/start.sh --merge                  add the data file's records, or update those
#                                                 of the same id; nothing else changes
# RAVOK_EVENTSERVER_DATA names another data file (format in DATA.md).
set -euo pipefail
source "$(dirname "$0")/lib.sh"
answer_help "$@"

usage="usage: eventserver/start.sh [--reset [--delete-players] [--unuse-codes] | --merge]"
reset=false
merge=false
delete_players=false
unuse_codes=false
for option in "$@"; do
  case "$option" in
    --reset) reset=true ;;
    --merge) merge=true ;;
    --delete-players) delete_players=true ;;
    --unuse-codes) unuse_codes=true ;;
    *) die "$usage" ;;
  esac
done
if $merge && { $reset || $delete_players || $unuse_codes; }; then die "$usage"; fi
if ! $reset && { $delete_players || $unuse_codes; }; then die "$usage"; fi
data_file="${RAVOK_EVENTSERVER_DATA:-$server_dir/demo/data.json}"
[ -r "$data_file" ] || die "cannot read the data file $data_file"
# A data file about to replace the event is checked whole before anything is started or
# changed (a merge is checked against the site's records, once the server runs).
if $reset; then
  checked="$(php "$server_dir/php/check-data.php" "$data_file" 2>&1 >/dev/null)" || { printf '%s\n' "$checked" >&2; exit 1; }
fi
for tool in php mariadbd mariadb-install-db mariadb mariadb-admin curl jq; do
  command -v "$tool" >/dev/null || die "$tool is missing: run eventserver/install.sh"
done
[ -f /usr/share/wordpress/wp-settings.php ] || die "WordPress is missing: run eventserver/install.sh"
[[ "$state_dir" != *[\'\\]* ]] || die "the state folder $state_dir must not hold quotes or backslashes"
[ ${#db_socket} -lt 100 ] || die "$db_socket is too long for a socket: set RAVOK_EVENTSERVER_DIR to a shorter folder"
[[ "$port" =~ ^[0-9]+$ ]] || die "RAVOK_EVENTSERVER_PORT must be a port number"

php_script() { php "$server_dir/php/$1" "$wp_root" "$site_url" "${@:2}"; }

# A tree of links into the packaged WordPress with our own wp-config.php and wp-content.
lay_out_wordpress() {
  link_wordpress_tree
  ln -sfn "$server_dir/plugin/ravok-event-server" "$wp_root/wp-content/plugins/ravok-event-server"
  write_wp_config start.sh <<'PHP'
// Application passwords over plain http are allowed only on a local site.
define( 'WP_ENVIRONMENT_TYPE', 'local' );
PHP
}

start_web() {
  if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
    die "port $port is taken by another program: set RAVOK_EVENTSERVER_PORT"
  fi
  # The browser build is served at /jogo/ (php/serve-game.php).
  RAVOK_GAME_SITE="${RAVOK_GAME_SITE:-$repo_root/build/web/site}" RAVOK_GAME_CONFIG="$game_config" \
  RAVOK_WP_ROOT="$wp_root" nohup php -S "127.0.0.1:$port" -t "$wp_root" "$server_dir/php/router.php" \
    </dev/null >"$state_dir/php-server.log" 2>&1 &
  echo $! >"$web_pid_file"
  echo "$port" >"$state_dir/port"
  local i
  for i in $(seq 1 200); do
    [ "$(curl -s -o /dev/null -w '%{http_code}' --max-time 5 "$api_url/destinosravok")" = 200 ] && return
    web_running || die "the web server stopped at start, see $state_dir/php-server.log"
    sleep 0.1
  done
  die "the REST API did not answer within 20 s, see $state_dir/php-server.log"
}

# The game's config file is replaced only when it is absent or names a server on this machine,
# so a configured real event server is never lost; the Facebook app the operator named in it
# stays.
write_settings() {
  local password config_dir facebook
  password="$(cat "$secrets_dir/game-app-password")"
  config_dir="$(dirname "$game_config")"
  if [ -e "$game_config" ] && ! jq -e '.url | startswith("http://127.0.0.1:")' "$game_config" >/dev/null 2>&1; then
    say "kept $game_config: it names another server"
  else
    mkdir -p "$config_dir"
    facebook="$(jq -r '.facebook_app_id // empty | strings' "$game_config" 2>/dev/null || true)"
    (umask 077 && jq -n --arg url "$api_url" --arg user "$game_user" --arg password "$password" --arg facebook "$facebook" \
      '{url: $url, user: $user, app_password: $password} + (if $facebook == "" then {} else {facebook_app_id: $facebook} end)' \
      >"$game_config.new")
    mv -f "$game_config.new" "$game_config"
  fi
  write_env_file "$api_url"
}

mkdir -p "$state_dir" "$secrets_dir"
chmod 700 "$secrets_dir"

running=false
if web_running && db_running; then
  running_port="$(cat "$state_dir/port" 2>/dev/null || true)"
  [ "$running_port" = "$port" ] || die "the server runs on port $running_port: stop it first"
  say "already running"
  running=true
else
  stop_server
  start_database
fi
# A running site is brought up to date too: one made by an earlier version gets what a new
# site has (its configuration, accounts, plugin tables, time zone); the operator's own
# choices stay as they are.
make_site_database
lay_out_wordpress
[ "$(php_script setup-site.php "$secrets_dir")" = created ] && reset=true
$running || start_web
# The players are the event's result: they go only when asked for.
if $reset && ! $delete_players && [ -t 0 ] && [ -t 1 ]; then
  players="$(php_script count-players.php)"
  if [ "$players" -gt 0 ]; then
    read -r -p "eventserver: delete the $players registered players too? [y/N] " answer
    [[ "$answer" =~ ^[yYsS] ]] && delete_players=true
  fi
fi
if $reset || $merge; then
  say "loading $data_file"
  load_options=()
  $merge && load_options+=(--merge)
  $delete_players && load_options+=(--delete-players)
  $unuse_codes && load_options+=(--unuse-codes)
  php_script load-data.php "$data_file" "${load_options[@]}"
fi
write_settings

say "WordPress at $site_url, REST API at $api_url"
say "game config $game_config, test settings $env_file"
say "game account $game_user; operator $operator_user (wp-admin password in $secrets_dir/eventadmin-password)"
say "logs: $state_dir/php-server.log, $db_dir/mariadbd.log; stop with eventserver/stop.sh"
