# Shared settings and helpers of the local event server scripts (sourced, not run).
# shellcheck shell=bash disable=SC2034  # the settings are used by the scripts that source it

repo_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
server_dir="$repo_root/eventserver"
state_dir="${RAVOK_EVENTSERVER_DIR:-$repo_root/build/eventserver}"
port="${RAVOK_EVENTSERVER_PORT:-8089}"
# An install of production.sh names its own address in its folder; start.sh's is local.
site_url="http://127.0.0.1:$port"
[ -s "$state_dir/site-url" ] && site_url="$(cat "$state_dir/site-url")"
api_url="$site_url/wp-json/wp/v2"
operator_user="eventadmin"
# The game's own account: registers players and marks codes used, nothing else.
game_user="ravokgame"

db_dir="$state_dir/mariadb"
db_socket="$db_dir/mariadbd.sock"
# ... and the socket of the database it uses (the system's MariaDB on a production machine).
[ -s "$state_dir/database-socket" ] && db_socket="$(cat "$state_dir/database-socket")"
db_pid_file="$state_dir/mariadbd.pid"
web_pid_file="$state_dir/php-server.pid"
wp_root="$state_dir/wordpress"
secrets_dir="$state_dir/secrets"
env_file="$state_dir/env"
game_config="${XDG_CONFIG_HOME:-$HOME/.config}/ravok/server.json"

say() { echo "eventserver: $*"; }
# Answers -h or --help with the calling script's opening comment, and exits.
answer_help() { source "$repo_root/scripts/help.sh"; }
die() { echo "eventserver: error: $*" >&2; exit 1; }

as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

# True when the PID file names a live process whose program is the expected one, so a stale
# file whose number was reused by an unrelated process is never taken for ours.
pid_running() {
  local pid_file="$1" program="$2" pid
  [ -s "$pid_file" ] || return 1
  pid="$(cat "$pid_file")"
  [[ "$pid" =~ ^[0-9]+$ ]] || return 1
  [ -r "/proc/$pid/cmdline" ] || return 1
  tr '\0' ' ' <"/proc/$pid/cmdline" | grep -qF -- "$program"
}

# Stops the process recorded in the PID file (TERM, then KILL after a grace period).
stop_recorded() {
  local pid_file="$1" program="$2" name="$3" pid i
  if pid_running "$pid_file" "$program"; then
    pid="$(cat "$pid_file")"
    kill "$pid"
    for _ in $(seq 1 100); do
      [ -d "/proc/$pid" ] || break
      sleep 0.1
    done
    if [ -d "/proc/$pid" ]; then
      say "$name (PID $pid) did not stop in 10 s, killing it"
      kill -KILL "$pid" || true
    fi
    say "stopped $name (PID $pid)"
  fi
  rm -f "$pid_file"
}

# every_page URL [CURL_ARGS...]: every record of a REST collection, one JSON object a line,
# reading each page the server counts (X-WP-TotalPages) as the game does; fails when a page
# cannot be read.
every_page() {
  local target="$1" page=1 pages=1 separator='?' headers body
  shift
  [[ "$target" == *\?* ]] && separator='&'
  headers="$(mktemp)"
  while [ "$page" -le "$pages" ]; do
    body="$(curl -sf --max-time 30 -D "$headers" "$@" "$target${separator}page=$page")" &&
      jq -c '.[]' <<<"$body" || { rm -f "$headers"; return 1; }
    pages="$(tr -d '\r' <"$headers" | sed -n 's/^x-wp-totalpages: *//Ip' | head -n 1)"
    [[ "$pages" =~ ^[0-9]+$ ]] || pages=1
    page=$((page + 1))
  done
  rm -f "$headers"
}

# Reads KEY="value" lines of the env file into shell variables without running the file.
read_env_file() {
  local key value
  [ -r "$env_file" ] || return 1
  while IFS='=' read -r key value; do
    [[ "$key" =~ ^RAVOK_(SERVER_(URL|USER|PASSWORD)|OPERATOR_(USER|PASSWORD))$ ]] || continue
    value="${value#\"}"
    printf -v "$key" '%s' "${value%\"}"
  done <"$env_file"
}

# The env file: the REST API's address and both accounts, for the protocol check, the tests
# and the scripts that act as the operator.
write_env_file() {
  (umask 077 && printf '%s="%s"\n' RAVOK_SERVER_URL "$1" RAVOK_SERVER_USER "$game_user" \
    RAVOK_SERVER_PASSWORD "$(cat "$secrets_dir/game-app-password")" RAVOK_OPERATOR_USER "$operator_user" \
    RAVOK_OPERATOR_PASSWORD "$(cat "$secrets_dir/operator-app-password")" >"$env_file.new")
  mv -f "$env_file.new" "$env_file"
}

# The database runs as mysql when we are root, else as ourselves; its root account is reached
# through the socket as the operating-system user of the same name.
if [ "$(id -u)" -eq 0 ]; then db_os_user=mysql db_client_user=root; else db_os_user="$(id -un)" db_client_user="$(id -un)"; fi

# What the command line of each of our processes holds, so that only they are ever stopped.
web_signature="-t $wp_root "
db_signature="mariadbd --no-defaults --datadir=$db_dir "

web_running() { pid_running "$web_pid_file" "$web_signature"; }
db_running() { pid_running "$db_pid_file" "$db_signature"; }
stop_server() {
  stop_recorded "$web_pid_file" "$web_signature" "web server"
  stop_recorded "$db_pid_file" "$db_signature" MariaDB
}

# True when the site's database answers on its socket.
db_answers() { mariadb-admin --no-defaults --socket="$db_socket" -u "$db_client_user" ping >/dev/null 2>&1; }

# Starts MariaDB of the state folder on its private socket (no network), creating its data
# folder on first use, and waits until it answers.
start_database() {
  mkdir -p "$db_dir"
  [ "$(id -u)" -eq 0 ] && chown "$db_os_user:" "$db_dir"
  if [ "$(id -u)" -eq 0 ] && ! runuser -u "$db_os_user" -- test -w "$db_dir"; then
    die "user $db_os_user cannot reach $db_dir: set RAVOK_EVENTSERVER_DIR to a folder it can reach"
  fi
  if [ ! -d "$db_dir/mysql" ]; then
    say "creating the database in $db_dir"
    mariadb-install-db --no-defaults --datadir="$db_dir" --user="$db_os_user" \
      --auth-root-authentication-method=socket --skip-test-db >"$state_dir/mariadb-install.log" 2>&1 ||
      die "mariadb-install-db failed, see $state_dir/mariadb-install.log"
  fi
  local user_option=()
  [ "$(id -u)" -eq 0 ] && user_option=(--user="$db_os_user")
  nohup mariadbd --no-defaults --datadir="$db_dir" --socket="$db_socket" --skip-networking \
    --pid-file="$db_dir/mariadbd.pid" --log-error="$db_dir/mariadbd.log" "${user_option[@]}" \
    </dev/null >/dev/null 2>&1 &
  echo $! >"$db_pid_file"
  local i
  for i in $(seq 1 300); do
    db_answers && break
    db_running || die "MariaDB stopped at start, see $db_dir/mariadbd.log"
    sleep 0.1
  done
  [ "$i" -lt 300 ] || die "MariaDB did not answer within 30 s, see $db_dir/mariadbd.log"
}

# The site's database and its user, whose password is made once and kept in the secrets.
make_site_database() {
  local password_file="$secrets_dir/db-password"
  [ -s "$password_file" ] || (umask 077 && php -r 'echo bin2hex(random_bytes(16)), "\n";' >"$password_file")
  mariadb --no-defaults --socket="$db_socket" -u "$db_client_user" <<SQL
CREATE DATABASE IF NOT EXISTS wordpress CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci;
CREATE USER IF NOT EXISTS 'wordpress'@'localhost';
ALTER USER 'wordpress'@'localhost' IDENTIFIED BY '$(cat "$password_file")';
GRANT ALL PRIVILEGES ON wordpress.* TO 'wordpress'@'localhost';
SQL
}

# The WordPress tree of the state folder: links into the packaged WordPress, beside which the
# caller puts its own wp-config.php and plugin.
link_wordpress_tree() {
  local entry
  mkdir -p "$wp_root/wp-content/plugins" "$wp_root/wp-content/uploads"
  for entry in /usr/share/wordpress/*; do
    case "${entry##*/}" in wp-config.php | wp-content) continue ;; esac
    ln -sfn "$entry" "$wp_root/${entry##*/}"
  done
  ln -sfn /usr/share/wordpress/wp-content/themes "$wp_root/wp-content/themes"
}

# WordPress's keys and salts as PHP, made up once (readable by the owner only).
make_salts() {
  # shellcheck disable=SC2016  # PHP code
  [ -s "$1" ] || (umask 077 && php -r '
    echo "<?php\n";
    foreach (["AUTH_KEY", "SECURE_AUTH_KEY", "LOGGED_IN_KEY", "NONCE_KEY", "AUTH_SALT", "SECURE_AUTH_SALT", "LOGGED_IN_SALT", "NONCE_SALT"] as $k)
      printf("define(%s, %s);\n", var_export($k, true), var_export(bin2hex(random_bytes(32)), true));
  ' >"$1")
}

# Writes the state folder's wp-config.php: the database, the keys, the address and what every
# site of ours keeps closed, with the writer's own lines (its environment) from stdin. With a
# group, the file is readable by that group too (the web server's), else by its owner only.
write_wp_config() {
  local writer="$1" group="${2:-}" own config="$wp_root/wp-config.php"
  own="$(cat)"
  make_salts "$secrets_dir/salts.php"
  (umask 077 && cat >"$config.new" <<PHP
<?php
// Written by eventserver/$writer at every run: change the script, not this file.
define( 'DB_NAME', 'wordpress' );
define( 'DB_USER', 'wordpress' );
define( 'DB_PASSWORD', '$(cat "$secrets_dir/db-password")' );
define( 'DB_HOST', 'localhost:$db_socket' );
define( 'DB_CHARSET', 'utf8mb4' );
define( 'DB_COLLATE', '' );
$(sed 1d "$secrets_dir/salts.php")
\$table_prefix = 'wp_';
define( 'WP_HOME', '$site_url' );
define( 'WP_SITEURL', '$site_url' );
define( 'WP_CONTENT_DIR', '$wp_root/wp-content' );
define( 'WP_CONTENT_URL', '$site_url/wp-content' );
$own
// A closed machine: updates come from Debian (apt); no update checks, no outside requests, no
// cron calls to itself.
define( 'WP_HTTP_BLOCK_EXTERNAL', true );
define( 'AUTOMATIC_UPDATER_DISABLED', true );
define( 'DISALLOW_FILE_MODS', true );
define( 'DISABLE_WP_CRON', true );
require_once ABSPATH . 'wp-settings.php';
PHP
  )
  if [ -n "$group" ]; then
    chgrp "$group" "$config.new"
    chmod 640 "$config.new"
  fi
  mv -f "$config.new" "$config"
}
