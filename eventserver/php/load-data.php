<?php
// Replaces the event's records (destinations, event codes, allowed devices) by those of a data
// file (format in eventserver/DATA.md), with the pictures it names. The whole file is checked
// first: on any mistake every one is listed and nothing is changed. Registered players are
// kept unless "--delete-players" is given.
// Usage: php load-data.php WORDPRESS_TREE SITE_URL DATA_FILE [--delete-players]

require __DIR__ . '/bootstrap.php';
require __DIR__ . '/event-data.php';
require_once ABSPATH . 'wp-admin/includes/image.php';

const RAVOK_PICTURE_META = '_ravok_loaded_picture';

$data_file      = $argv[3] ?? '';
$delete_players = in_array( '--delete-players', array_slice( $argv, 4 ), true );
$data           = ravok_read_event_data( $data_file );

// The ids the file asks for must be free once the old records are gone.
$types = ravok_record_types();
$wiped = array_diff( array_keys( $types ), $delete_players ? array() : array( RAVOK_PRIVATE_TYPE ) );
foreach ( RAVOK_DATA_TYPES as $type ) {
	foreach ( $data->records[ $type ] as $i => $record ) {
		$holder = null === $record['id'] ? null : get_post( $record['id'] );
		$goes   = $holder && ( in_array( $holder->post_type, $wiped, true ) || get_post_meta( $holder->ID, RAVOK_PICTURE_META, true ) );
		if ( $holder && ! $goes ) {
			$data->errors[] = "{$type}[$i] (id {$record['id']}) id: is held by a {$holder->post_type} of the site that the load keeps";
		}
	}
}
if ( $data->errors ) {
	fwrite( STDERR, "eventserver: $data_file has " . count( $data->errors ) . " mistakes; nothing was loaded:\n" );
	foreach ( $data->errors as $error ) {
		fwrite( STDERR, "  $error\n" );
	}
	exit( 1 );
}

global $wpdb;
$wpdb->query( 'START TRANSACTION' );

// Wipe the records the file replaces, and the pictures an earlier load brought in.
$old = get_posts(
	array(
		'post_type'   => $wiped,
		'post_status' => array_keys( get_post_stati() ),
		'numberposts' => -1,
		'fields'      => 'ids',
	)
);
foreach ( $old as $id ) {
	wp_delete_post( $id, true );
}
$old_pictures = get_posts(
	array(
		'post_type'   => 'attachment',
		'post_status' => 'any',
		'numberposts' => -1,
		'fields'      => 'ids',
		'meta_key'    => RAVOK_PICTURE_META,
	)
);
foreach ( $old_pictures as $id ) {
	wp_delete_attachment( $id, true );
}

$uploads     = wp_upload_dir();
$picture_dir = $uploads['basedir'] . '/ravok';
$picture_url = $uploads['baseurl'] . '/ravok';
wp_mkdir_p( $picture_dir ) || ravok_fail( "cannot create $picture_dir" );

// Publishes one picture (its file, or a placeholder when it has none) and returns its
// attachment id.
function ravok_publish_picture( string $name, ?string $source, string $picture_dir ): int {
	$target = "$picture_dir/$name";
	if ( null === $source ) {
		ravok_generate_picture( $target, pathinfo( $name, PATHINFO_FILENAME ), strtolower( pathinfo( $name, PATHINFO_EXTENSION ) ) );
	} else {
		copy( $source, $target ) || ravok_fail( "cannot copy $source" );
	}
	$size = getimagesize( $target ) ?: ravok_fail( "$target is not a picture" );
	$id   = wp_insert_attachment(
		array(
			'post_mime_type' => $size['mime'],
			'post_title'     => pathinfo( $name, PATHINFO_FILENAME ),
			'post_status'    => 'inherit',
		),
		$target,
		0,
		true
	);
	if ( is_wp_error( $id ) ) {
		ravok_fail( "picture $name: " . $id->get_error_message() );
	}
	update_post_meta( $id, RAVOK_PICTURE_META, 1 );
	wp_update_attachment_metadata(
		$id,
		array(
			'width'  => $size[0],
			'height' => $size[1],
			'file'   => _wp_relative_upload_path( $target ),
			'sizes'  => array(),
		)
	);
	return $id;
}

// A 400 x 300 picture of one colour (taken from the name) with the name written on it.
function ravok_generate_picture( string $target, string $label, string $format ): void {
	$image = imagecreatetruecolor( 400, 300 );
	$hash  = crc32( $label );
	imagefill( $image, 0, 0, imagecolorallocate( $image, 64 + ( $hash & 127 ), 64 + ( ( $hash >> 8 ) & 127 ), 64 + ( ( $hash >> 16 ) & 127 ) ) );
	imagestring( $image, 5, 20, 140, $label, imagecolorallocate( $image, 255, 255, 255 ) );
	$written = 'png' === $format ? imagepng( $image, $target ) : imagejpeg( $image, $target, 85 );
	$written || ravok_fail( "cannot write $target" );
}

// Creates one checked record with its fields; it keeps the "id" it asks for.
function ravok_create_record( string $type, array $record, array $fields, string $picture_url ): int {
	$post = array(
		'post_type'   => $type,
		'post_status' => 'publish',
		'post_title'  => $record['title'],
	);
	if ( null !== $record['id'] ) {
		$post['import_id'] = $record['id'];
	}
	$id = wp_insert_post( $post, true );
	if ( is_wp_error( $id ) ) {
		ravok_fail( "$type record: " . $id->get_error_message() );
	}
	if ( null !== $record['id'] && $record['id'] !== $id ) {
		ravok_fail( "$type record wants id {$record['id']}, which another post of the site holds" );
	}
	foreach ( $fields as $key => $kind ) {
		$value = $record[ $key ] ?? '';
		if ( is_string( $value ) ) {
			$value = str_replace( '{pictures}', $picture_url, $value );
		}
		ravok_store_field( $id, $key, $kind, $value );
	}
	return $id;
}

$made = array();
foreach ( RAVOK_DATA_TYPES as $type ) {
	foreach ( $data->records[ $type ] as $record ) {
		$id = ravok_create_record( $type, $record, $types[ $type ]['fields'], $picture_url );
		if ( isset( $record['picture'] ) ) {
			$made[ $id ] = $record['picture'];
		}
	}
}
// Pictures come last, so their automatic ids never take one that a record asks for.
$published = array();
foreach ( $data->pictures as $name => $source ) {
	$published[ $name ] = ravok_publish_picture( $name, $source, $picture_dir );
}
foreach ( $made as $id => $name ) {
	set_post_thumbnail( $id, $published[ $name ] );
}
$wpdb->query( 'COMMIT' );

$codes  = $data->records['passwordsravok'];
$unused = count( array_filter( $codes, static fn( array $code ) => '' === $code['password_ravok_used_password'] ) );
$placeholders = count( array_filter( $data->pictures, 'is_null' ) );
$players      = count( get_posts( array( 'post_type' => RAVOK_PRIVATE_TYPE, 'post_status' => 'any', 'numberposts' => -1, 'fields' => 'ids' ) ) );
printf(
	"eventserver: loaded %s: %d destinations, %d event codes (%d unused), %d allowed devices, %d pictures%s\n",
	$data_file,
	count( $data->records['destinosravok'] ),
	count( $codes ),
	$unused,
	count( $data->records['alloweddevicesravok'] ),
	count( $data->pictures ),
	$placeholders ? " ($placeholders of them placeholders)" : ''
);
printf( $delete_players ? "eventserver: deleted the registered players\n" : "eventserver: kept the %d registered players\n", $players );
