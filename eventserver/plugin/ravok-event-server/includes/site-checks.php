<?php
// A save of a record on the site meets the same rules as a data file (rules.php): the record
// as it would be after the save is checked against the site's other records, and a refused
// save changes nothing.

defined( 'ABSPATH' ) || exit;

// The site's destinations as the rules see them: id => array( 'title', 'asks_codes' ).
function ravok_site_destinations(): array {
	$destinations = array();
	$posts        = get_posts( array( 'post_type' => 'destinosravok', 'post_status' => array( 'publish', 'draft', 'pending', 'private', 'future' ), 'numberposts' => -1 ) );
	foreach ( $posts as $post ) {
		$destinations[ (string) $post->ID ] = array(
			'title'      => $post->post_title,
			'asks_codes' => ravok_asks_codes( (string) get_post_meta( $post->ID, 'destinos_ravok_use_passwords', true ) ),
		);
	}
	return $destinations;
}

// Who on the site, besides the record $except, holds the field's value (compared as $normal
// compares it): the holder's name for a message, or null.
function ravok_site_holder( string $type, string $field, string $value, callable $normal, int $except ): ?string {
	global $wpdb;
	// The database's collation may also take accents for equal: the match is made again here.
	$rows = $wpdb->get_results(
		$wpdb->prepare(
			"SELECT p.ID, m.meta_value FROM $wpdb->posts p JOIN $wpdb->postmeta m ON m.post_id = p.ID
			 WHERE p.post_type = %s AND p.post_status <> 'trash' AND p.post_status <> 'auto-draft' AND m.meta_key = %s AND m.meta_value = %s AND p.ID <> %d",
			$type,
			$field,
			$value,
			$except
		)
	);
	foreach ( $rows as $row ) {
		if ( $normal( (string) $row->meta_value ) === $value ) {
			return "$type {$row->ID}";
		}
	}
	return null;
}

function ravok_site_context( int $except ): RavokRecordContext {
	return new RavokRecordContext(
		ravok_site_destinations(),
		static fn( string $code ) => ravok_site_holder( 'passwordsravok', 'password_ravok_password', $code, 'mb_strtolower', $except ),
		static fn( string $device ) => ravok_site_holder( 'alloweddevicesravok', 'alloweddevices_ravok_id', $device, 'strtoupper', $except )
	);
}

// Checks the record of the type as a save would leave it: the stored one ($post, or none for
// a new record) with the changes (title and fields) laid over it.
function ravok_check_site_save( string $type, ?WP_Post $post, array $changes ): RavokRecordCheck {
	$record = $post && 'auto-draft' !== $post->post_status ? ravok_stored_record( $post ) : array( 'title' => '' );
	foreach ( $changes as $field => $value ) {
		$record[ $field ] = $value;
	}
	return ravok_check_record( $type, $record, ravok_site_context( $post ? $post->ID : 0 ) );
}
