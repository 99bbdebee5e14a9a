# The daemons of a production install (sourced by production.sh): on a production machine
# the system's services (systemd) with our site and pool beside Debian's own configuration;
# with --local our own MariaDB, PHP-FPM and nginx, started and stopped by PID, with every
# file in the install's folder and nothing of the machine's services touched.
# shellcheck shell=bash disable=SC2034  # the paths are used by the other parts

if [ -n "$local_dir" ]; then
  conf_dir="$state_dir/etc"
  run_dir="$state_dir/run"
  log_dir="$state_dir/logs"
  nginx_main="$conf_dir/nginx.conf"
  nginx_site="$conf_dir/nginx-site.conf"
  fpm_conf="$conf_dir/php-fpm.conf"
  fpm_socket="$run_dir/php-fpm.sock"
else
  conf_dir=/etc/nginx/ravok
  run_dir=/run/ravok
  log_dir=/var/log/ravok
  nginx_main=/etc/nginx/nginx.conf
  nginx_site=/etc/nginx/sites-available/ravok
  fpm_conf=/etc/php/8.2/fpm/pool.d/ravok.conf
  fpm_socket=/run/php/ravok-fpm.sock
  db_socket=/run/mysqld/mysqld.sock
fi
nginx_pid="$run_dir/nginx.pid"
fpm_pid="$run_dir/php-fpm.pid"
nginx_signature="nginx: master process nginx -c $nginx_main"
fpm_signature="php-fpm: master process ($fpm_conf)"

# The ports of a --local install are free, unless its own nginx holds them.
check_ports() {
  [ -n "$local_dir" ] || return 0
  pid_running "$nginx_pid" "$nginx_signature" && return 0
  local taken
  for taken in "$https_port" "$http_port"; do
    if (exec 3<>"/dev/tcp/127.0.0.1/$taken") 2>/dev/null; then
      die "port $taken is taken by another program: choose another --port"
    fi
  done
}

start_site_database() {
  if [ -n "$local_dir" ]; then
    [ ${#db_socket} -lt 100 ] || die "$db_socket is too long for a socket: choose a shorter folder"
    db_running || start_database
  else
    systemctl enable --now mariadb
    local i
    for i in $(seq 1 300); do db_answers && break; sleep 0.1; done
    db_answers || die "MariaDB does not answer on $db_socket (systemctl status mariadb)"
  fi
  make_site_database
}

start_php() {
  write_fpm_config
  if [ -n "$local_dir" ]; then
    php-fpm8.2 -t --fpm-config "$fpm_conf" 2>"$log_dir/php-fpm-test.log" ||
      die "PHP-FPM refuses its config, see $log_dir/php-fpm-test.log"
    if pid_running "$fpm_pid" "$fpm_signature"; then
      kill -USR2 "$(cat "$fpm_pid")"
    else
      rm -f "$fpm_socket"
      php-fpm8.2 --fpm-config "$fpm_conf"
    fi
    local i
    for i in $(seq 1 100); do [ -S "$fpm_socket" ] && break; sleep 0.1; done
    [ -S "$fpm_socket" ] || die "PHP-FPM did not start, see $log_dir/php-fpm.log"
  else
    php-fpm8.2 -t 2>"$log_dir/php-fpm-test.log" || die "PHP-FPM refuses its config, see $log_dir/php-fpm-test.log"
    systemctl enable php8.2-fpm
    systemctl reload-or-restart php8.2-fpm
  fi
}

start_nginx() {
  write_nginx_config
  if [ -n "$local_dir" ]; then
    nginx -t -q -c "$nginx_main" 2>"$log_dir/nginx-test.log" || die "nginx refuses its config, see $log_dir/nginx-test.log"
    if pid_running "$nginx_pid" "$nginx_signature"; then
      kill -HUP "$(cat "$nginx_pid")"
    else
      nginx -c "$nginx_main"
    fi
  else
    # Debian's WordPress brings Apache, which would hold port 80.
    if [ -e /lib/systemd/system/apache2.service ]; then systemctl disable --now apache2; fi
    nginx -t -q 2>"$log_dir/nginx-test.log" || die "nginx refuses its config, see $log_dir/nginx-test.log"
    systemctl enable nginx
    systemctl reload-or-restart nginx
  fi
  # A reload takes a moment to reach the workers.
  local i
  for i in $(seq 1 50); do
    [ "$(curl -s -o /dev/null -w '%{http_code}' --max-time 5 -k --resolve "$name:$https_port:127.0.0.1" \
      "$site_url/wp-json/wp/v2/destinosravok")" = 200 ] && break
    sleep 0.2
  done
}

stop_daemons() {
  stop_recorded "$nginx_pid" "$nginx_signature" nginx
  stop_recorded "$fpm_pid" "$fpm_signature" PHP-FPM
  stop_recorded "$db_pid_file" "$db_signature" MariaDB
}
