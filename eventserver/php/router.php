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
// Paths that answer 404 here as in production: WordPress's version pages, and the PHP files
// of the plugins and of WordPress's inner folders, which are no entry points (each plugin file
// runs only inside WordPress, where ABSPATH is defined).
function ravok_hidden_path( string $path ): bool {
	return in_array( $path, array( '/readme.html', '/license.txt', '/wp-config-sample.php' ), true )
		|| (bool) preg_match( '#^/wp-content/.*\.php$#i', $path )
		|| (bool) preg_match( '#^/wp-admin/includes/#', $path )
		|| ( (bool) preg_match( '#^/wp-includes/.*\.php$#i', $path ) && '/wp-includes/js/tinymce/wp-tinymce.php' !== $path );
}

// No PHP version in the answers; none of them is shown inside another site's page, nor read
// as another type than the one it is sent with (production's nginx sends the same).
header_remove( 'X-Powered-By' );
header( 'X-Content-Type-Options: nosniff' );

$ravok_path = rawurldecode( (string) parse_url( $_SERVER['REQUEST_URI'], PHP_URL_PATH ) );
if ( in_array( '..', explode( '/', $ravok_path ), true ) ) {
	http_response_code( 400 );
	return true;
}
// The browser build of the game lives at /jogo/ (serve-game.php), with its own policy.
require_once __DIR__ . '/serve-game.php';
if ( ravok_serve_game( $ravok_path ) ) {
	return true;
}
header( "Content-Security-Policy: frame-ancestors 'none'" );
// XML-RPC is off (the plugin turns it off in WordPress as well); WordPress's version pages and
// the PHP files of the plugins and of WordPress's inner folders are no entry points.
if ( '/xmlrpc.php' === $ravok_path ) {
	http_response_code( 403 );
	return true;
}
if ( ravok_hidden_path( $ravok_path ) ) {
	http_response_code( 404 );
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
// The tree holds symbolic links into the packaged WordPress; PHP resolves them in __DIR__, so
// WordPress must be told where its root (and our wp-config.php) is. Only WordPress's own entry
// points get here (see ravok_hidden_path).
define( 'ABSPATH', $ravok_root . '/' );
$ravok_script               = substr( $ravok_file, strlen( $ravok_root ) );
$_SERVER['SCRIPT_FILENAME'] = $ravok_file;
$_SERVER['SCRIPT_NAME']     = $ravok_script;
$_SERVER['PHP_SELF']        = $ravok_script;
chdir( dirname( $ravok_file ) );
require $ravok_file;
return true;
