<?php
// Replaces the event's records (destinations, event codes, allowed devices) by those of a data
// file and deletes every registered player and every picture an earlier load brought in.
// Usage: php load-data.php WORDPRESS_TREE SITE_URL DATA_FILE
//
// The data file is a JSON object with up to four keys:
//   "pictures": picture file names to publish besides the destinations' own;
//   "destinosravok", "passwordsravok", "alloweddevicesravok": arrays of records, each with the
//   REST field names of its type and optionally "id" (the record keeps exactly that id),
//   "title" and, for a destination, "picture" (its featured image).
// A picture is the file of that name beside the data file or, when there is none, a small
// generated JPEG. "{pictures}" in a text value becomes the URL of the published pictures.
// A code without "password_ravok_passwords_shopping_name" gets its destination's title.

require __DIR__ . '/bootstrap.php';
require_once ABSPATH . 'wp-admin/includes/image.php';

const RAVOK_PICTURE_META = '_ravok_loaded_picture';

$data_file = $argv[3];
$data      = json_decode( (string) @file_get_contents( $data_file ), true );
if ( ! is_array( $data ) ) {
	ravok_fail( "$data_file is not a readable JSON object" );
}
$types = ravok_record_types();
foreach ( array_keys( $data ) as $key ) {
	if ( 'pictures' !== $key && ( ! isset( $types[ $key ] ) || RAVOK_PRIVATE_TYPE === $key ) ) {
		ravok_fail( "$data_file: unknown key \"$key\"" );
	}
}

// Wipe.
$old = get_posts(
	array(
		'post_type'   => array_keys( $types ),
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

// Publishes one picture and returns its attachment id (each name is published once).
function ravok_picture( string $name, string $data_dir, string $picture_dir ): int {
	static $published = array();
	if ( isset( $published[ $name ] ) ) {
		return $published[ $name ];
	}
	if ( ! preg_match( '/^[A-Za-z0-9._-]+\.(jpe?g|png)$/i', $name, $match ) ) {
		ravok_fail( "picture \"$name\": a plain file name ending in .jpg, .jpeg or .png is expected" );
	}
	$target = "$picture_dir/$name";
	$source = "$data_dir/$name";
	if ( is_file( $source ) ) {
		copy( $source, $target ) || ravok_fail( "cannot copy $source" );
	} else {
		ravok_generate_picture( $target, pathinfo( $name, PATHINFO_FILENAME ), strtolower( $match[1] ) );
	}
	$size = getimagesize( $target ) ?: ravok_fail( "$source is not a picture" );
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
	return $published[ $name ] = $id;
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

// Creates one record with its fields; the record keeps the "id" it asks for, or the load fails.
function ravok_create_record( string $type, array $record, array $fields, string $picture_url ): int {
	$post = array(
		'post_type'   => $type,
		'post_status' => 'publish',
		'post_title'  => (string) ( $record['title'] ?? '' ),
	);
	if ( isset( $record['id'] ) ) {
		$post['import_id'] = (int) $record['id'];
	}
	$id = wp_insert_post( $post, true );
	if ( is_wp_error( $id ) ) {
		ravok_fail( "$type record: " . $id->get_error_message() );
	}
	if ( isset( $record['id'] ) && (int) $record['id'] !== $id ) {
		ravok_fail( "$type record wants id {$record['id']}, which another post of the site holds" );
	}
	foreach ( $record as $key => $value ) {
		if ( in_array( $key, array( 'id', 'title', 'picture' ), true ) ) {
			continue;
		}
		if ( ! isset( $fields[ $key ] ) ) {
			ravok_fail( "$type record $id: unknown field \"$key\"" );
		}
		if ( is_string( $value ) ) {
			$value = str_replace( '{pictures}', $picture_url, $value );
		}
		ravok_store_field( $id, $key, $fields[ $key ], $value );
	}
	return $id;
}

$titles     = array();
$thumbnails = array();
foreach ( array( 'destinosravok', 'passwordsravok', 'alloweddevicesravok' ) as $type ) {
	foreach ( $data[ $type ] ?? array() as $record ) {
		if ( 'passwordsravok' === $type && ! isset( $record['password_ravok_passwords_shopping_name'] ) ) {
			$record['password_ravok_passwords_shopping_name'] = $titles[ $record['password_ravok_passwords_shopping'] ?? '' ] ?? '';
		}
		$id = ravok_create_record( $type, $record, $types[ $type ]['fields'], $picture_url );
		if ( 'destinosravok' === $type ) {
			$titles[ (string) $id ] = (string) ( $record['title'] ?? '' );
			if ( isset( $record['picture'] ) ) {
				$thumbnails[ $id ] = (string) $record['picture'];
			}
		}
	}
	printf( "eventserver: loaded %d %s\n", count( $data[ $type ] ?? array() ), $type );
}

// Pictures come last, so their automatic ids never take one that a record asks for.
$data_dir = dirname( realpath( $data_file ) );
foreach ( $data['pictures'] ?? array() as $name ) {
	ravok_picture( (string) $name, $data_dir, $picture_dir );
}
foreach ( $thumbnails as $id => $name ) {
	set_post_thumbnail( $id, ravok_picture( $name, $data_dir, $picture_dir ) );
}
