<?php
// Loads WordPress for a command-line script of the event server.
// Usage: php SCRIPT.php WORDPRESS_TREE SITE_URL [ARGS...]; SCRIPT defines RAVOK_INSTALLING
// before including this file when it runs before the site exists.

require_once __DIR__ . '/help.php';
ravok_answer_help( $argv );
if ( PHP_SAPI !== 'cli' || $argc < 3 ) {
	fwrite( STDERR, "usage: php {$argv[0]} WORDPRESS_TREE SITE_URL [ARGS...]\n" );
	exit( 2 );
}
$ravok_site = parse_url( $argv[2] );
// A site on the scheme's own port (https://evento.example.com) names no port.
$ravok_https            = 'https' === ( $ravok_site['scheme'] ?? '' );
$ravok_port             = $ravok_site['port'] ?? ( $ravok_https ? 443 : 80 );
$_SERVER['HTTP_HOST']   = $ravok_site['host'] . ( isset( $ravok_site['port'] ) ? ':' . $ravok_port : '' );
$_SERVER['SERVER_NAME'] = $ravok_site['host'];
$_SERVER['SERVER_PORT'] = $ravok_port;
if ( $ravok_https ) {
	$_SERVER['HTTPS'] = 'on';
}
$_SERVER['REQUEST_URI'] = '/';
$_SERVER['REQUEST_METHOD'] = 'GET';
define( 'ABSPATH', rtrim( $argv[1], '/' ) . '/' );
if ( defined( 'RAVOK_INSTALLING' ) ) {
	define( 'WP_INSTALLING', true );
}
// No mail leaves this machine: the install's notice to the site administrator is dropped.
function wp_mail() {
	return true;
}
require ABSPATH . 'wp-load.php';

function ravok_fail( string $message ): never {
	fwrite( STDERR, "eventserver: error: $message\n" );
	exit( 1 );
}
