# Shared settings and helpers of the local event server scripts (sourced, not run).
# shellcheck shell=bash disable=SC2034  # the settings are used by the scripts that source it

repo_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
server_dir="$repo_root/eventserver"
state_dir="${RAVOK_EVENTSERVER_DIR:-$repo_root/build/eventserver}"
port="${RAVOK_EVENTSERVER_PORT:-8089}"
site_url="http://127.0.0.1:$port"
api_url="$site_url/wp-json/wp/v2"
operator_user="eventadmin"
# The game's own account: registers players and marks codes used, nothing else.
game_user="ravokgame"

db_dir="$state_dir/mariadb"
db_socket="$db_dir/mariadbd.sock"
db_pid_file="$state_dir/mariadbd.pid"
web_pid_file="$state_dir/php-server.pid"
wp_root="$state_dir/wordpress"
secrets_dir="$state_dir/secrets"
env_file="$state_dir/env"
game_config="${XDG_CONFIG_HOME:-$HOME/.config}/ravok/server.json"

say() { echo "eventserver: $*"; }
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
