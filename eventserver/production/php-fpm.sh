# PHP-FPM's pool for the site (sourced by production.sh): a fixed number of workers as the
# web server's user, on a socket nginx reaches, with WordPress's root given to the prepend
# file (the tree is links into Debian's WordPress) and no PHP version in the answers.
# shellcheck shell=bash

write_fpm_config() {
  mkdir -p "$(dirname "$fpm_conf")"
  {
    echo "; Written by eventserver/production.sh at every install: change the script, not this file."
    if [ -n "$local_dir" ]; then
      printf '[global]\npid = %s\nerror_log = %s\ndaemonize = yes\n\n' "$fpm_pid" "$log_dir/php-fpm.log"
    fi
    echo "[ravok]"
    if [ "$(id -u)" -eq 0 ]; then
      printf 'user = %s\ngroup = %s\nlisten.owner = %s\nlisten.group = %s\n' "$web_user" "$web_user" "$web_user" "$web_user"
    fi
    cat <<CONF
listen = $fpm_socket
listen.mode = 0660
; A rush of phones is answered by workers already running (PRODUCTION.md, sizes).
pm = static
pm.max_children = $workers
pm.max_requests = 1000
request_terminate_timeout = 60s
env[RAVOK_WP_ROOT] = $wp_root
php_admin_value[auto_prepend_file] = $state_dir/lib/fpm-prepend.php
php_admin_flag[expose_php] = off
php_admin_flag[display_errors] = off
php_admin_flag[log_errors] = on
php_admin_value[error_log] = $log_dir/php-errors.log
php_admin_value[memory_limit] = 256M
; Pictures uploaded in wp-admin; nginx takes small bodies everywhere else.
php_admin_value[upload_max_filesize] = 16M
php_admin_value[post_max_size] = 16M
CONF
  } >"$fpm_conf.new"
  mv -f "$fpm_conf.new" "$fpm_conf"
}
