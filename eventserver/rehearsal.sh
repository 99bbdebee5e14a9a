#!/usr/bin/env bash
# A production rehearsal on this machine: the event server of start.sh (MariaDB, WordPress and
# the plugin, in its own state folder) served by nginx and PHP-FPM from Debian, as
# PRODUCTION.md describes, everything on 127.0.0.1 only. PHP's built-in server of start.sh
# keeps running beside it on its own port, for comparison (eventserver/load-test.py).
#   eventserver/rehearsal.sh start|stop
#   RAVOK_REHEARSAL_DIR   the state folder (build/rehearsal)
#   RAVOK_REHEARSAL_PORT  nginx's port (8120); PHP's built-in server takes the next one
#   RAVOK_REHEARSAL_WORKERS  PHP-FPM's workers (16)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
repo_root="$(cd "$here/.." && pwd)"
export RAVOK_EVENTSERVER_DIR="${RAVOK_REHEARSAL_DIR:-$repo_root/build/rehearsal}"
nginx_port="${RAVOK_REHEARSAL_PORT:-8120}"
[[ "$nginx_port" =~ ^[0-9]+$ ]] || { echo "rehearsal: RAVOK_REHEARSAL_PORT must be a port number" >&2; exit 1; }
export RAVOK_EVENTSERVER_PORT=$((nginx_port + 1))
export XDG_CONFIG_HOME="$RAVOK_EVENTSERVER_DIR/config"
workers="${RAVOK_REHEARSAL_WORKERS:-16}"
[[ "$workers" =~ ^[1-9][0-9]*$ ]] || { echo "rehearsal: RAVOK_REHEARSAL_WORKERS must be a number" >&2; exit 1; }
source "$here/lib.sh"

stack="$state_dir/stack"
fpm_pid="$stack/php-fpm.pid"
nginx_pid="$stack/nginx.pid"
fpm_signature="php-fpm: master process ($stack/php-fpm.conf)"
nginx_signature="nginx: master process nginx -c $stack/nginx.conf"

stop_stack() {
  stop_recorded "$nginx_pid" "$nginx_signature" nginx
  stop_recorded "$fpm_pid" "$fpm_signature" PHP-FPM
}

case "${1:-}" in
  stop)
    stop_stack
    "$here/stop.sh"
    exit 0
    ;;
  start) ;;
  *) die "usage: eventserver/rehearsal.sh start|stop" ;;
esac

command -v nginx >/dev/null && command -v php-fpm8.2 >/dev/null || die "nginx or PHP-FPM is missing: run eventserver/install.sh"
"$here/start.sh"
stop_stack
mkdir -p "$stack"/{tmp,logs}

# PHP-FPM: a fixed pool of workers on a socket only this user reaches. The state folder is
# the operator's own (wp-config.php is readable by its owner only), so the workers run as the
# user who runs the script.
cat >"$stack/php-fpm.conf" <<CONF
[global]
pid = $fpm_pid
error_log = $stack/logs/php-fpm.log
daemonize = yes

[ravok]
user = $(id -un)
group = $(id -gn)
listen = $stack/php-fpm.sock
listen.mode = 0600
pm = static
pm.max_children = $workers
env[RAVOK_WP_ROOT] = $wp_root
php_admin_value[auto_prepend_file] = $server_dir/php/fpm-prepend.php
php_admin_value[error_log] = $stack/logs/php-errors.log
CONF
fpm_options=(--fpm-config "$stack/php-fpm.conf")
[ "$(id -u)" -eq 0 ] && fpm_options+=(--allow-to-run-as-root)
php-fpm8.2 "${fpm_options[@]}"

# nginx: 127.0.0.1 only; files as they are, every other path to WordPress (the rewrite rules
# of pretty permalinks), PHP through PHP-FPM.
cat >"$stack/nginx.conf" <<CONF
pid $nginx_pid;
error_log $stack/logs/nginx-error.log;
worker_processes auto;
$([ "$(id -u)" -eq 0 ] && echo "user root;")
events { worker_connections 1024; }
http {
  include /etc/nginx/mime.types;
  access_log $stack/logs/nginx-access.log;
  client_body_temp_path $stack/tmp/body;
  fastcgi_temp_path $stack/tmp/fastcgi;
  proxy_temp_path $stack/tmp/proxy;
  uwsgi_temp_path $stack/tmp/uwsgi;
  scgi_temp_path $stack/tmp/scgi;
  server {
    listen 127.0.0.1:$nginx_port;
    root $wp_root;
    index index.php;
    client_max_body_size 8m;
    location / { try_files \$uri \$uri/ /index.php?\$args; }
    location ~ \.php\$ {
      try_files \$uri =404;
      include /etc/nginx/fastcgi_params;
      fastcgi_param SCRIPT_FILENAME \$document_root\$fastcgi_script_name;
      fastcgi_param HTTP_AUTHORIZATION \$http_authorization;
      fastcgi_pass unix:$stack/php-fpm.sock;
    }
  }
}
CONF
nginx -c "$stack/nginx.conf" -t -q 2>"$stack/logs/nginx-test.log" || die "nginx refuses its config, see $stack/logs/nginx-test.log"
nginx -c "$stack/nginx.conf"
for _ in $(seq 1 100); do
  [ "$(curl -s -o /dev/null -w '%{http_code}' --max-time 5 "http://127.0.0.1:$nginx_port/wp-json/wp/v2/destinosravok")" = 200 ] && break
  sleep 0.1
done
[ "$(curl -s -o /dev/null -w '%{http_code}' --max-time 5 "http://127.0.0.1:$nginx_port/wp-json/wp/v2/destinosravok")" = 200 ] ||
  die "nginx does not answer the REST API, see $stack/logs"
say "rehearsal: nginx + PHP-FPM ($workers workers) at http://127.0.0.1:$nginx_port, PHP's built-in server at $site_url"
say "rehearsal: accounts in $env_file; stop with eventserver/rehearsal.sh stop"
