<?php
// Checks an event data file without loading it: lists every mistake (exit 1) or says what a
// load would bring in (exit 0). Needs no WordPress and no running server.
// Usage: php eventserver/php/check-data.php DATA_FILE

require __DIR__ . '/event-data.php';

if ( PHP_SAPI !== 'cli' || 2 !== $argc ) {
	fwrite( STDERR, "usage: php {$argv[0]} DATA_FILE\n" );
	exit( 2 );
}
$data = ravok_read_event_data( $argv[1] );
if ( $data->errors ) {
	fwrite( STDERR, "eventserver: {$argv[1]} has " . count( $data->errors ) . " mistakes; nothing was loaded:\n" );
	foreach ( $data->errors as $error ) {
		fwrite( STDERR, "  $error\n" );
	}
	exit( 1 );
}
printf(
	"eventserver: %s is fine: %d destinations, %d event codes, %d allowed devices, %d pictures\n",
	$argv[1],
	count( $data->records['destinosravok'] ),
	count( $data->records['passwordsravok'] ),
	count( $data->records['alloweddevicesravok'] ),
	count( $data->pictures )
);
