<?php
// Run by PHP-FPM before every script of a production install (eventserver/production.sh):
// the WordPress tree is a tree of links into Debian's WordPress, and PHP resolves links in
// __DIR__, so WordPress must be told where its root (and our wp-config.php) is, as router.php
// does for PHP's own server. Only WordPress's own entry points are told: a plugin's file
// requested directly finds no ABSPATH and refuses to run.
$ravok_root   = rtrim( (string) getenv( 'RAVOK_WP_ROOT' ), '/' );
$ravok_script = (string) ( $_SERVER['SCRIPT_FILENAME'] ?? '' );
if ( '' !== $ravok_root && ! defined( 'ABSPATH' ) && ! str_starts_with( $ravok_script, $ravok_root . '/wp-content/' ) ) {
	define( 'ABSPATH', $ravok_root . '/' );
}
