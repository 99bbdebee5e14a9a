<?php
// Writes through the REST API: bodies the site can read and of a sane size, every save of the
// event's records checked by the rules of a data file, and the game's two writes: a
// registration (limited per address) and a code mark (only "used", only while the
// destination is open, limited per address, logged).

defined( 'ABSPATH' ) || exit;

// The largest request body the REST API reads, except a picture uploaded by the operator: a
// player's registration is well under 4 KiB.
const RAVOK_BODY_CAP = 32768;

function ravok_refuse_large_bodies( $result, WP_REST_Server $server, WP_REST_Request $request ) {
	if ( null !== $result || preg_match( '#^/wp/v2/media(/|$)#i', $request->get_route() ) ) {
		return $result;
	}
	$length = max( (int) ( $_SERVER['CONTENT_LENGTH'] ?? 0 ), strlen( (string) $request->get_body() ) );
	if ( $length > RAVOK_BODY_CAP ) {
		return new WP_Error( 'ravok_body_too_large', 'The request body is larger than ' . RAVOK_BODY_CAP . ' bytes.', array( 'status' => 413 ) );
	}
	return $result;
}
add_filter( 'rest_pre_dispatch', 'ravok_refuse_large_bodies', 0, 3 );

// A write to our records whose body the site did not read (a JSON body sent without its
// content type is ignored by WordPress) would answer success and store nothing: it gets a 400.
// So does a JSON body that is valid but not an object, which WordPress itself fails on.
function ravok_refuse_unread_bodies( $result, WP_REST_Server $server, WP_REST_Request $request ) {
	$ours = ravok_route_matches( implode( '|', array_keys( ravok_record_types() ) ), $request );
	if ( null !== $result || ! $ours || ! in_array( $request->get_method(), array( 'POST', 'PUT', 'PATCH' ), true ) ) {
		return $result;
	}
	if ( $request->is_json_content_type() ) {
		$body = json_decode( $request->get_body(), true );
		if ( null !== $body && ! is_array( $body ) ) {
			return new WP_Error( 'rest_invalid_json', 'The JSON body must be an object.', array( 'status' => 400 ) );
		}
		return $result;
	}
	if ( '' !== trim( (string) $request->get_body() ) && ! $request->get_body_params() && ! $request->get_file_params() ) {
		return new WP_Error( 'ravok_body_not_read', 'The body was not read: send a form (application/x-www-form-urlencoded) or JSON with the header Content-Type: application/json.', array( 'status' => 400 ) );
	}
	return $result;
}
add_filter( 'rest_pre_dispatch', 'ravok_refuse_unread_bodies', 10, 3 );

// The request's changes to a record: its title and the record type's fields that it names.
function ravok_request_changes( string $type, WP_REST_Request $request ): array {
	$changes = array();
	if ( isset( $request['title'] ) ) {
		$title             = $request['title'];
		$changes['title'] = is_array( $title ) ? (string) ( $title['raw'] ?? '' ) : (string) $title;
	}
	foreach ( array_keys( ravok_field_kinds( $type ) ) as $field ) {
		if ( isset( $request[ $field ] ) ) {
			$changes[ $field ] = $request[ $field ];
		}
	}
	return $changes;
}

// A refused save: the first refusal in words, every one in the data.
function ravok_refused_save( RavokRecordCheck $check ): WP_Error {
	$first = $check->errors[0];
	$all   = array_map( static fn( RavokFieldError $e ) => array( 'field' => $e->field, 'message' => $e->en ), $check->errors );
	return new WP_Error( 'ravok_invalid_field', "{$first->field}: {$first->en}", array( 'status' => 400, 'field' => $first->field, 'refused' => $all ) );
}

// The operator's saves of destinations, codes and devices, and every player's: the record as
// the save would leave it must meet the rules.
function ravok_check_rest_save( $post, WP_REST_Request $request ) {
	if ( is_wp_error( $post ) || ! ravok_is_record_type( (string) ( $post->post_type ?? '' ) ) ) {
		return $post;
	}
	$type     = $post->post_type;
	$existing = empty( $post->ID ) ? null : get_post( $post->ID );
	if ( RAVOK_PRIVATE_TYPE === $type && ! $existing ) {
		$limited = ravok_rate_limit( 'registration', 'registrations_per_minute', 'registrations' );
		if ( $limited ) {
			return $limited;
		}
	}
	$check = ravok_check_site_save( $type, $existing, ravok_request_changes( $type, $request ) );
	if ( $check->errors ) {
		return ravok_refused_save( $check );
	}
	// A player is named after the player, a code after its code and a device without a label
	// after its identifier, for the lists in wp-admin.
	if ( 'destinosravok' !== $type && empty( $post->post_title ) && ! $existing ) {
		$post->post_title = $check->clean['title'];
	}
	return $post;
}

// The game's account may only mark a code used: no other field, no title, status or slug, and
// no going back to unused. That is all the game ever sends. The mark is taken only while the
// code's destination is open (by its dates, in the site's time zone), and marks that turn
// codes used are limited per address and logged.
function ravok_check_code_save( $post, WP_REST_Request $request ) {
	if ( is_wp_error( $post ) ) {
		return $post;
	}
	if ( current_user_can( get_post_type_object( 'passwordsravok' )->cap->publish_posts ) ) {
		$existing = empty( $post->ID ) ? null : get_post( $post->ID );
		ravok_code_was_used( $existing ? ravok_code_is_used( $existing->ID ) : null );
		return ravok_check_rest_save( $post, $request );
	}
	$refused = new WP_Error( 'rest_cannot_edit', 'This account may only mark an event code used.', array( 'status' => 403 ) );
	// The controller always names the record, its type and an empty page template.
	$changes = array_diff_key( array_filter( get_object_vars( $post ), static fn( $v ) => null !== $v ), array_flip( array( 'ID', 'post_type' ) ) );
	if ( empty( $post->ID ) || $changes ) {
		return $refused;
	}
	foreach ( array_keys( ravok_field_kinds( 'passwordsravok' ) ) as $field ) {
		$allowed = 'password_ravok_used_password' === $field && 'on' === $request[ $field ];
		if ( isset( $request[ $field ] ) && ! $allowed ) {
			return $refused;
		}
	}
	$destination = (string) get_post_meta( $post->ID, 'password_ravok_passwords_shopping', true );
	$place       = 'destinosravok' === get_post_type( (int) $destination ) ? get_post( (int) $destination ) : null;
	$first       = $place ? (string) get_post_meta( $place->ID, 'destinos_ravok_initial_date', true ) : '';
	$last        = $place ? (string) get_post_meta( $place->ID, 'destinos_ravok_final_date', true ) : '';
	if ( ! $place || 'publish' !== $place->post_status || 'open' !== ravok_destination_state( $first, $last, wp_date( 'Ymd' ) ) ) {
		return new WP_Error( 'ravok_destination_not_open', "The code's destination $destination is not open (from $first to $last): codes are marked used only while it is.", array( 'status' => 403 ) );
	}
	$used = ravok_code_is_used( $post->ID );
	ravok_code_was_used( $used );
	if ( ! $used ) {
		$limited = ravok_rate_limit( 'mark', 'marks_per_minute', 'code marks' );
		if ( $limited ) {
			return $limited;
		}
	}
	return $post;
}
add_filter( 'rest_pre_insert_passwordsravok', 'ravok_check_code_save', 10, 2 );
foreach ( array( 'destinosravok', 'alloweddevicesravok', RAVOK_PRIVATE_TYPE ) as $ravok_type ) {
	add_filter( "rest_pre_insert_{$ravok_type}", 'ravok_check_rest_save', 10, 2 );
}

// Whether the code being saved through the REST API was used before the save (null: a new
// code), kept from the check before the save to the log after it.
function ravok_code_was_used( ?bool $set = null ): ?bool {
	static $was = null;
	if ( func_num_args() ) {
		$was = $set;
	}
	return $was;
}

function ravok_log_rest_code_change( WP_Post $post ): void {
	$was = ravok_code_was_used();
	if ( null !== $was ) {
		ravok_log_code_change( $post->ID, $was, ravok_code_is_used( $post->ID ), ravok_is_game_account() ? 'game' : 'operator' );
	}
	ravok_code_was_used( null );
}
add_action( 'rest_after_insert_passwordsravok', 'ravok_log_rest_code_change' );
