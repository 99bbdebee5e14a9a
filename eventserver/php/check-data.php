<?php
// Checks an event data file without loading it: lists every mistake (exit 1) or says what a
// load would bring in (exit 0), with warnings about what loads but may not be meant. Needs no
// WordPress and no running server; "today" is this machine's day in $TZ (or PHP's time zone).
// Usage: php eventserver/php/check-data.php DATA_FILE

require __DIR__ . '/event-data.php';
require __DIR__ . '/help.php';

ravok_answer_help( $argv );
if ( PHP_SAPI !== 'cli' || 2 !== $argc ) {
	fwrite( STDERR, "usage: php {$argv[0]} DATA_FILE\n" );
	exit( 2 );
}
$zone = (string) getenv( 'TZ' );
if ( '' !== $zone && in_array( $zone, timezone_identifiers_list(), true ) ) {
	date_default_timezone_set( $zone );
}
$data = ravok_read_event_data( $argv[1], date( 'Ymd' ) );
if ( ! ravok_report_checked_file( $data, $argv[1] ) ) {
	exit( 1 );
}
printf(
	"eventserver: %s is fine: %s, %s, %s, %s\n",
	$argv[1],
	ravok_count_text( count( $data->records['destinosravok'] ), 'destination' ),
	ravok_count_text( count( $data->records['passwordsravok'] ), 'event code' ),
	ravok_count_text( count( $data->records['alloweddevicesravok'] ), 'allowed device' ),
	ravok_count_text( count( $data->pictures ), 'picture' )
);
