<?php
// The log of code marks: every time a code turned used (by the game or the operator) with its
// time and the address it came from, and when it was handed back. The event page shows it, so
// the operator sees a burn (many codes marked from one address), and unuse-code.sh hands the
// marks of an address back through /wp-json/ravok/v1/marks.

defined( 'ABSPATH' ) || exit;

function ravok_code_is_used( int $code_id ): bool {
	return 'on' === strtolower( (string) get_post_meta( $code_id, 'password_ravok_used_password', true ) );
}

// Logs a change of a code's used flag: a mark (unused to used), or the hand-back of its open
// marks (used to unused).
function ravok_log_code_change( int $code_id, bool $was_used, bool $is_used, string $source ): void {
	global $wpdb;
	if ( $was_used === $is_used ) {
		return;
	}
	$table = ravok_table( 'marks' );
	if ( $is_used ) {
		$wpdb->insert(
			$table,
			array(
				'code_id'     => $code_id,
				'code'        => mb_substr( (string) get_post_meta( $code_id, 'password_ravok_password', true ), 0, 191 ),
				'destination' => mb_substr( (string) get_post_meta( $code_id, 'password_ravok_passwords_shopping', true ), 0, 32 ),
				'address'     => ravok_client_address(),
				'source'      => $source,
				'marked_at'   => gmdate( 'Y-m-d H:i:s' ),
			)
		);
	} else {
		$wpdb->query( $wpdb->prepare( "UPDATE $table SET unmarked_at = %s WHERE code_id = %d AND unmarked_at IS NULL", gmdate( 'Y-m-d H:i:s' ), $code_id ) );
	}
}

// Marks a code used or unused for the operator (wp-admin), with its log.
function ravok_set_code_used( int $code_id, bool $used ): void {
	$was = ravok_code_is_used( $code_id );
	ravok_store_field( $code_id, 'password_ravok_used_password', 'string', $used ? 'on' : '' );
	ravok_log_code_change( $code_id, $was, $used, 'operator' );
}

// The log's marks of codes the site still holds (a deleted code's marks are history only):
// a FROM clause with the log as "m".
function ravok_marks_of_held_codes(): string {
	global $wpdb;
	return ravok_table( 'marks' ) . " m JOIN $wpdb->posts c ON c.ID = m.code_id AND c.post_type = 'passwordsravok' AND c.post_status <> 'trash'";
}

// A site-local time ("2026-12-24 14:05", seconds optional) in UTC for the log, or null.
function ravok_local_to_utc( string $local ): ?string {
	$time   = date_create_immutable_from_format( '!Y-m-d H:i:s', strlen( $local ) === 16 ? "$local:00" : $local, wp_timezone() );
	$errors = DateTimeImmutable::getLastErrors();
	if ( $errors && ( $errors['warning_count'] || $errors['error_count'] ) ) {
		return null;
	}
	return $time ? $time->setTimezone( new DateTimeZone( 'UTC' ) )->format( 'Y-m-d H:i:s' ) : null;
}

// A UTC time of the log in the site's time zone.
function ravok_utc_to_local( ?string $utc, string $format = 'Y-m-d H:i:s' ): ?string {
	return null === $utc ? null : wp_date( $format, strtotime( "$utc UTC" ) );
}

// The marks of the log, newest first: all of them, or those of one address, since a UTC time.
function ravok_marks( array $filter = array(), int $limit = 1000 ): array {
	global $wpdb;
	$table = ravok_table( 'marks' );
	$where = array( '1 = 1' );
	$args  = array();
	if ( isset( $filter['address'] ) ) {
		$where[] = 'm.address = %s';
		$args[]  = $filter['address'];
	}
	if ( isset( $filter['since'] ) ) {
		$where[] = 'm.marked_at >= %s';
		$args[]  = $filter['since'];
	}
	$args[] = $limit;
	return $wpdb->get_results( $wpdb->prepare( 'SELECT m.* FROM ' . ravok_marks_of_held_codes() . ' WHERE ' . implode( ' AND ', $where ) . ' ORDER BY m.marked_at DESC, m.id DESC LIMIT %d', $args ), ARRAY_A );
}

// The addresses that marked the most codes since a UTC time: address => marks.
function ravok_marks_by_address( string $since, int $limit = 10 ): array {
	global $wpdb;
	$rows = $wpdb->get_results( $wpdb->prepare( 'SELECT m.address, COUNT(*) AS marks FROM ' . ravok_marks_of_held_codes() . " WHERE m.marked_at >= %s AND m.source = 'game' GROUP BY m.address ORDER BY marks DESC LIMIT %d", $since, $limit ) );
	return array_column( array_map( static fn( $row ) => array( $row->address, (int) $row->marks ), $rows ), 1, 0 );
}

// GET /wp-json/ravok/v1/marks[?address=A][&since=YYYY-MM-DD HH:MM (site time)]: the operator's
// view of the log, times in the site's time zone.
function ravok_marks_route(): void {
	register_rest_route(
		'ravok/v1',
		'/marks',
		array(
			'methods'             => 'GET',
			'callback'            => 'ravok_marks_get',
			'permission_callback' => static fn() => current_user_can( RAVOK_MANAGE_EVENT ),
			'args'                => array(
				'address' => array( 'type' => 'string' ),
				'since'   => array( 'type' => 'string' ),
			),
		)
	);
}
add_action( 'rest_api_init', 'ravok_marks_route' );

function ravok_marks_get( WP_REST_Request $request ) {
	$filter = array();
	if ( null !== $request['address'] ) {
		if ( false === filter_var( $request['address'], FILTER_VALIDATE_IP ) ) {
			return new WP_Error( 'ravok_invalid_address', 'address: not an IP address', array( 'status' => 400 ) );
		}
		$filter['address'] = $request['address'];
	}
	if ( null !== $request['since'] ) {
		$filter['since'] = ravok_local_to_utc( str_replace( 'T', ' ', (string) $request['since'] ) );
		if ( null === $filter['since'] ) {
			return new WP_Error( 'ravok_invalid_time', 'since: write it YYYY-MM-DD HH:MM, in the site\'s time zone', array( 'status' => 400 ) );
		}
	}
	$marks = array_map(
		static fn( array $row ) => array(
			'code_id'     => (int) $row['code_id'],
			'code'        => $row['code'],
			'destination' => $row['destination'],
			'address'     => $row['address'],
			'source'      => $row['source'],
			'marked_at'   => ravok_utc_to_local( $row['marked_at'] ),
			'unmarked_at' => ravok_utc_to_local( $row['unmarked_at'] ),
		),
		ravok_marks( $filter, 100000 )
	);
	return rest_ensure_response( $marks );
}
