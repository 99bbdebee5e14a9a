# nginx's configuration of the site (sourced by production.sh): https for the name (http only
# redirects, and answers the ACME challenge of a certificate authority), the game at /jogo/
# with its precompressed files, WordPress through PHP-FPM, and the headers every answer
# carries. With --local a main file of its own wraps the site; otherwise Debian's nginx.conf
# includes it from sites-enabled.
# shellcheck shell=bash

# Files whose names carry the build's hash (NAME.HASH.EXT) never change: a phone keeps them.
hashed_name='\.[0-9a-f]{8,}\.[A-Za-z0-9]+$'

write_nginx_config() {
  mkdir -p "$conf_dir"
  local policy hsts='add_header Strict-Transport-Security "max-age=31536000" always;'
  # shellcheck disable=SC2016  # PHP code
  policy="$(php -r 'require $argv[1]; echo ravok_game_policy($argv[2], "" !== $argv[3]);' \
    "$server_dir/php/game-policy.php" "$game_root" "$facebook_app_id")"
  cat >"$conf_dir/site-headers.conf" <<CONF
# Every answer of the site: https only from now on, types as sent, never inside another page.
$hsts
add_header X-Content-Type-Options nosniff always;
add_header Content-Security-Policy "frame-ancestors 'none'" always;
CONF
  cat >"$conf_dir/game-headers.conf" <<CONF
# The game's answers: the same, with the page's own policy (eventserver/php/game-policy.php).
$hsts
add_header X-Content-Type-Options nosniff always;
add_header Content-Security-Policy "$policy" always;
CONF
  local host="$name"
  [ "$https_port" = 443 ] || host="$name:$https_port"
  cat >"$conf_dir/php.conf" <<CONF
try_files \$uri =404;
include /etc/nginx/fastcgi_params;
# WordPress builds its addresses from the host: the site's own name (and port), never the
# client's Host header (Debian's \$host drops the port of a --local install).
fastcgi_param HTTP_HOST $host;
fastcgi_param SCRIPT_FILENAME \$document_root\$fastcgi_script_name;
fastcgi_pass unix:$fpm_socket;
fastcgi_hide_header X-Powered-By;
CONF
  write_nginx_site >"$nginx_site.new"
  mv -f "$nginx_site.new" "$nginx_site"
  if [ -n "$local_dir" ]; then
    write_nginx_main >"$nginx_main.new"
    mv -f "$nginx_main.new" "$nginx_main"
  else
    ln -sfn "$nginx_site" /etc/nginx/sites-enabled/ravok
    # Debian's welcome page would answer for every other name on port 80.
    [ "$(readlink /etc/nginx/sites-enabled/default 2>/dev/null)" = /etc/nginx/sites-available/default ] &&
      rm -f /etc/nginx/sites-enabled/default
  fi
  return 0
}

write_nginx_site() {
  local v6_http="" v6_https=""
  [ -z "$local_dir" ] && v6_http="listen [::]:$http_port;" v6_https="listen [::]:$https_port ssl http2;"
  cat <<CONF
# The event server, written by eventserver/production.sh at every install: change the
# script, not this file.
server {
  listen $listen_address$http_port;
  $v6_http
  server_name $name;
  server_tokens off;
  location ^~ /.well-known/acme-challenge/ { root $acme_dir; }
  location / { return 301 $site_url\$request_uri; }
}

server {
  listen $listen_address$https_port ssl http2;
  $v6_https
  server_name $name;
  server_tokens off;
  ssl_certificate $certificate;
  ssl_certificate_key $key;
  ssl_protocols TLSv1.2 TLSv1.3;
  ssl_session_cache shared:ravok_tls:10m;
  ssl_session_timeout 1d;
  access_log $log_dir/nginx-access.log;
  error_log $log_dir/nginx-error.log;
  root $wp_root;
  index index.php;
  # Registrations and code marks are a few hundred bytes; only wp-admin takes pictures.
  client_max_body_size 64k;
  include $conf_dir/site-headers.conf;

  # The game: F.br to a browser that takes brotli, else F.gz to one that takes gzip, else F;
  # index.html, server.json, the manifest and the service worker are asked for again at
  # every start, files named by the build's hash are kept for a year.
  location = /jogo { return 301 /jogo/; }
  location ^~ /jogo/ {
    root $state_dir;
    index index.html;
    brotli_static on;
    gzip_static on;
    gzip_vary on;
    include $conf_dir/game-headers.conf;
    add_header Cache-Control "no-cache" always;
    location ~ "$hashed_name" {
      include $conf_dir/game-headers.conf;
      add_header Cache-Control "public, max-age=31536000, immutable" always;
    }
    location ~ \.webmanifest\$ {
      types { }
      default_type application/manifest+json;
      include $conf_dir/game-headers.conf;
      add_header Cache-Control "no-cache" always;
    }
    location = /jogo/server.json {
      include $conf_dir/game-headers.conf;
      add_header Cache-Control "no-store" always;
    }
    location ~ /\\. { return 404; }
  }

  # XML-RPC is off (the plugin turns it off in WordPress as well); WordPress's version pages
  # and the inner files of WordPress and the plugins are no entry points.
  location = /xmlrpc.php { return 403; }
  location ~ ^/(readme\\.html|license\\.txt|wp-config-sample\\.php)\$ { return 404; }
  location ~ ^/wp-content/.*\\.php\$ { return 404; }
  location ~ ^/wp-includes/(?!js/tinymce/wp-tinymce\\.php\$).*\\.php\$ { return 404; }
  location ^~ /wp-admin/ {
    client_max_body_size 16m;
    location ^~ /wp-admin/includes/ { return 404; }
    location ~ \\.php\$ { include $conf_dir/php.conf; }
  }
  location ~ \\.php\$ { include $conf_dir/php.conf; }
  location / { try_files \$uri \$uri/ /index.php?\$args; }
}
CONF
}

# The main file of a --local install: its own PID, logs and temporary folders.
write_nginx_main() {
  local user_line=""
  [ "$(id -u)" -eq 0 ] && user_line="user $web_user;"
  cat <<CONF
# Written by eventserver/production.sh (--local) at every install: change the script.
load_module /usr/lib/nginx/modules/ngx_http_brotli_static_module.so;
$user_line
pid $nginx_pid;
error_log $log_dir/nginx-error.log;
worker_processes 4;
events { worker_connections 1024; }
http {
  include /etc/nginx/mime.types;
  default_type application/octet-stream;
  sendfile on;
  tcp_nopush on;
  gzip on;
  client_body_temp_path $state_dir/tmp/body;
  fastcgi_temp_path $state_dir/tmp/fastcgi;
  proxy_temp_path $state_dir/tmp/proxy;
  uwsgi_temp_path $state_dir/tmp/uwsgi;
  scgi_temp_path $state_dir/tmp/scgi;
  include $nginx_site;
}
CONF
}
