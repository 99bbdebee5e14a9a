<?php
// Poster scans: each poster links to /jogo/?centro=ID, and the game's page then sends
// POST /wp-json/ravok/v1/scan with the form field centro=ID. Anyone may send it (204); an id
// that is no published destination answers 400, and each address is limited per minute. The
// event page counts them per destination and local day.

defined( 'ABSPATH' ) || exit;

function ravok_scan_route(): void {
	register_rest_route(
		'ravok/v1',
		'/scan',
		array(
			'methods'             => 'POST',
			'callback'            => 'ravok_scan',
			'permission_callback' => '__return_true',
			'args'                => array(
				'centro' => array(
					'type'     => 'string',
					'required' => true,
				),
			),
		)
	);
}
add_action( 'rest_api_init', 'ravok_scan_route' );

function ravok_scan( WP_REST_Request $request ) {
	$id = (string) $request['centro'];
	if ( ! preg_match( '/^[1-9][0-9]{0,18}$/', $id ) || 'destinosravok' !== get_post_type( (int) $id ) || 'publish' !== get_post_status( (int) $id ) ) {
		return new WP_Error( 'ravok_unknown_destination', 'centro: no destination of the event has this id.', array( 'status' => 400 ) );
	}
	$limited = ravok_rate_limit( 'scan', 'scans_per_minute', 'scans' );
	if ( $limited ) {
		return $limited;
	}
	global $wpdb;
	$table = ravok_table( 'scans' );
	$wpdb->query( $wpdb->prepare( "INSERT INTO $table (destination, day, scans) VALUES (%d, %s, 1) ON DUPLICATE KEY UPDATE scans = scans + 1", (int) $id, wp_date( 'Y-m-d' ) ) );
	return new WP_REST_Response( null, 204 );
}

// Scans per destination and local day from a day on: destination id => day => scans.
function ravok_scans_since( string $first_day ): array {
	global $wpdb;
	$table  = ravok_table( 'scans' );
	$counts = array();
	foreach ( $wpdb->get_results( $wpdb->prepare( "SELECT destination, day, scans FROM $table WHERE day >= %s", $first_day ) ) as $row ) {
		$counts[ (string) $row->destination ][ $row->day ] = (int) $row->scans;
	}
	return $counts;
}
