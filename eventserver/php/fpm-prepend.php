<?php
// Run by PHP-FPM before every script of the rehearsal stack: the WordPress tree is a tree of
// links into the packaged WordPress, and PHP resolves links in __DIR__, so WordPress must be
// told where its root (and our wp-config.php) is, as router.php does for PHP's own server.
$ravok_root = rtrim( (string) getenv( 'RAVOK_WP_ROOT' ), '/' );
if ( '' !== $ravok_root && ! defined( 'ABSPATH' ) ) {
	define( 'ABSPATH', $ravok_root . '/' );
}
