<?php
// Front controller for PHP's built-in web server: existing files are served as they are and
// every other path goes to WordPress, as the rewrite rules of a full web server would do.
// RAVOK_WP_ROOT names the WordPress tree that start.sh lays out in the state folder.

$ravok_root = rtrim( (string) getenv( 'RAVOK_WP_ROOT' ), '/' );
if ( '' === $ravok_root || ! is_file( $ravok_root . '/wp-config.php' ) ) {
	http_response_code( 500 );
	echo "RAVOK_WP_ROOT does not name a WordPress tree\n";
	return true;
}
// The tree holds symbolic links into the packaged WordPress; PHP resolves them in __DIR__, so
// WordPress must be told where its root (and our wp-config.php) is.
define( 'ABSPATH', $ravok_root . '/' );

$ravok_path = rawurldecode( (string) parse_url( $_SERVER['REQUEST_URI'], PHP_URL_PATH ) );
if ( in_array( '..', explode( '/', $ravok_path ), true ) ) {
	http_response_code( 400 );
	return true;
}
// The browser build of the game lives at /jogo/ (serve-game.php).
require_once __DIR__ . '/serve-game.php';
if ( ravok_serve_game( $ravok_path ) ) {
	return true;
}
$ravok_file = $ravok_root . $ravok_path;
if ( is_dir( $ravok_file ) ) {
	$ravok_file = rtrim( $ravok_file, '/' ) . '/index.php';
}
if ( is_file( $ravok_file ) && ! str_ends_with( $ravok_file, '.php' ) ) {
	return false;
}
if ( ! is_file( $ravok_file ) ) {
	$ravok_file = $ravok_root . '/index.php';
}
$ravok_script               = substr( $ravok_file, strlen( $ravok_root ) );
$_SERVER['SCRIPT_FILENAME'] = $ravok_file;
$_SERVER['SCRIPT_NAME']     = $ravok_script;
$_SERVER['PHP_SELF']        = $ravok_script;
chdir( dirname( $ravok_file ) );
require $ravok_file;
return true;
