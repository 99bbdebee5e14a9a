<?php
// Requests counted per kind and address in fixed windows of time, for the rate limits of
// registrations, code marks, poster scans and failed logins. A limited REST request answers
// 429 with Retry-After (the seconds until its window ends).

defined( 'ABSPATH' ) || exit;

// The address a request comes from: the connection's own. Headers a client writes itself
// (X-Forwarded-For) are never believed; a proxy in front of the site must pass the phone's
// address as the connection's (nginx's real_ip module).
function ravok_client_address(): string {
	$address = (string) ( $_SERVER['REMOTE_ADDR'] ?? '' );
	return false !== filter_var( $address, FILTER_VALIDATE_IP ) ? $address : 'unknown';
}

// The start of the current window of that many seconds.
function ravok_window_start( int $seconds ): int {
	return intdiv( time(), $seconds ) * $seconds;
}

// Seconds until the current window of that many seconds ends (at least 1).
function ravok_window_left( int $seconds ): int {
	return max( 1, ravok_window_start( $seconds ) + $seconds - time() );
}

// Counts one request of the kind from this address in the current window; returns the count.
function ravok_count_hit( string $kind, int $seconds ): int {
	global $wpdb;
	$table  = ravok_table( 'hits' );
	$bucket = $kind . ':' . ravok_client_address();
	$start  = ravok_window_start( $seconds );
	$wpdb->query( $wpdb->prepare( "INSERT INTO $table (bucket, window_start, hits) VALUES (%s, %d, 1) ON DUPLICATE KEY UPDATE hits = hits + 1", $bucket, $start ) );
	// A new window's first request clears the counts of windows long gone.
	if ( 1 === $wpdb->rows_affected ) {
		$wpdb->query( $wpdb->prepare( "DELETE FROM $table WHERE window_start < %d", time() - DAY_IN_SECONDS ) );
	}
	return ravok_hits( $kind, $seconds );
}

// The requests of the kind from this address in the current window.
function ravok_hits( string $kind, int $seconds ): int {
	global $wpdb;
	$table = ravok_table( 'hits' );
	return (int) $wpdb->get_var( $wpdb->prepare( "SELECT hits FROM $table WHERE bucket = %s AND window_start = %d", $kind . ':' . ravok_client_address(), ravok_window_start( $seconds ) ) );
}

// Counts a request of the kind against its limit per minute; an error to answer when it is
// over, else null.
function ravok_rate_limit( string $kind, string $setting, string $what ): ?WP_Error {
	$limit = ravok_setting( $setting );
	if ( ravok_count_hit( $kind, MINUTE_IN_SECONDS ) <= $limit ) {
		return null;
	}
	$wait = ravok_window_left( MINUTE_IN_SECONDS );
	return new WP_Error( 'ravok_rate_limited', "Too many $what from this address (at most $limit a minute): try again in $wait s.", array( 'status' => 429, 'retry_after' => $wait ) );
}

// A limited answer says when to try again.
function ravok_retry_after_header( $response ) {
	if ( $response instanceof WP_REST_Response && 429 === $response->get_status() ) {
		$data = $response->get_data();
		if ( isset( $data['data']['retry_after'] ) ) {
			$response->header( 'Retry-After', (string) (int) $data['data']['retry_after'] );
		}
	}
	return $response;
}
add_filter( 'rest_post_dispatch', 'ravok_retry_after_header' );
