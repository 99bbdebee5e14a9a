<?php
// Writes the registered players as CSV (the format of wp-admin's export) to a file.
// Usage: php export-players.php WORDPRESS_TREE SITE_URL OUTPUT_FILE

require __DIR__ . '/bootstrap.php';

$target = $argv[3] ?? '';
$out    = '' === $target ? false : @fopen( $target, 'wb' );
if ( false === $out ) {
	ravok_fail( "cannot write $target" );
}
$count = ravok_write_players_csv( $out );
fclose( $out ) || ravok_fail( "cannot write $target" );
echo "eventserver: wrote $count players to $target\n";
