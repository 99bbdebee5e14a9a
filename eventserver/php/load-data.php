<?php
// Loads an event data file (format in eventserver/DATA.md) into the site. The whole file is
// checked first: on any mistake every one is listed and nothing is changed.
//   (reset)            the event's records (destinations, event codes, allowed devices) are
//                      replaced by the file's; a code used on the site stays used when the file
//                      names it again, unless --unuse-codes; the players stay unless
//                      --delete-players
//   --merge            the file's records are added, or update the site's records of the same
//                      id; used marks, players and the records the file does not name stay
// Usage: php load-data.php WORDPRESS_TREE SITE_URL DATA_FILE [--merge | [--delete-players] [--unuse-codes]]

require __DIR__ . '/bootstrap.php';
require __DIR__ . '/event-data.php';
require_once ABSPATH . 'wp-admin/includes/image.php';

const RAVOK_PICTURE_META = '_ravok_loaded_picture';

$data_file = $argv[3] ?? '';
$options   = array_slice( $argv, 4 );
$unknown   = array_diff( $options, array( '--merge', '--delete-players', '--unuse-codes' ) );
$merge     = in_array( '--merge', $options, true );
if ( $unknown || ( $merge && count( $options ) > 1 ) ) {
	ravok_fail( 'usage: load-data.php WORDPRESS_TREE SITE_URL DATA_FILE [--merge | [--delete-players] [--unuse-codes]]' );
}
$delete_players = in_array( '--delete-players', $options, true );
$unuse_codes    = in_array( '--unuse-codes', $options, true );
$types          = ravok_record_types();

// The site's records of the event, by type: id => post.
$site_posts = array();
foreach ( RAVOK_DATA_TYPES as $type ) {
	$site_posts[ $type ] = array();
	foreach ( get_posts( array( 'post_type' => $type, 'post_status' => array_keys( get_post_stati() ), 'numberposts' => -1, 'orderby' => 'ID', 'order' => 'ASC' ) ) as $post ) {
		$site_posts[ $type ][ $post->ID ] = $post;
	}
}

// A merge keeps every record it does not replace, so the file is checked against them.
$kept = null;
if ( $merge ) {
	$kept = new RavokSiteRecords();
	foreach ( $site_posts as $type => $posts ) {
		foreach ( $posts as $id => $post ) {
			$kept->records[ $type ][ $id ] = array( 'title' => $post->post_title ) + array_map( static fn( $kind ) => '', ravok_field_kinds( $type ) );
			foreach ( array_keys( ravok_field_kinds( $type ) ) as $field ) {
				$kept->records[ $type ][ $id ][ $field ] = (string) get_post_meta( $id, $field, true );
			}
		}
	}
}
$data = ravok_read_event_data( $data_file, wp_date( 'Ymd' ), $kept );

// The ids the file asks for must be free once the old records are gone (a reset), or held by a
// record of the same type (a merge).
$wiped = $merge ? array() : array_diff( array_keys( $types ), $delete_players ? array() : array( RAVOK_PRIVATE_TYPE ) );
foreach ( RAVOK_DATA_TYPES as $type ) {
	foreach ( $data->records[ $type ] as $i => $record ) {
		if ( null === $record['id'] ) {
			if ( $merge ) {
				$data->errors[] = "{$type}[$i] id: is missing: a merge matches records by id, so every record of the file needs one";
			}
			continue;
		}
		$holder = get_post( $record['id'] );
		$goes   = $holder && ( in_array( $holder->post_type, $wiped, true ) || get_post_meta( $holder->ID, RAVOK_PICTURE_META, true ) );
		if ( $holder && ! $goes && ! ( $merge && $holder->post_type === $type ) ) {
			$data->errors[] = "{$type}[$i] (id {$record['id']}) id: is held by a {$holder->post_type} of the site that the load keeps";
		}
	}
}
if ( ! ravok_report_checked_file( $data, $data_file ) ) {
	exit( 1 );
}

// The codes used on the site, by their text as the game compares it.
$used_codes = array();
foreach ( $site_posts['passwordsravok'] as $id => $post ) {
	if ( 'on' === strtolower( (string) get_post_meta( $id, 'password_ravok_used_password', true ) ) ) {
		$used_codes[ mb_strtolower( (string) get_post_meta( $id, 'password_ravok_password', true ) ) ] = true;
	}
}
$players = count( get_posts( array( 'post_type' => RAVOK_PRIVATE_TYPE, 'post_status' => 'any', 'numberposts' => -1, 'fields' => 'ids' ) ) );
if ( ! $merge ) {
	printf(
		"eventserver: replacing the site's %s, %s (%d used) and %s\n",
		ravok_count_text( count( $site_posts['destinosravok'] ), 'destination' ),
		ravok_count_text( count( $site_posts['passwordsravok'] ), 'event code' ),
		count( $used_codes ),
		ravok_count_text( count( $site_posts['alloweddevicesravok'] ), 'allowed device' )
	);
}

global $wpdb;
$wpdb->query( 'START TRANSACTION' );

if ( ! $merge ) {
	// Wipe the records the file replaces, and the pictures an earlier load brought in.
	$old = get_posts( array( 'post_type' => $wiped, 'post_status' => array_keys( get_post_stati() ), 'numberposts' => -1, 'fields' => 'ids' ) );
	foreach ( $old as $id ) {
		wp_delete_post( $id, true );
	}
	foreach ( ravok_loaded_pictures() as $id ) {
		wp_delete_attachment( $id, true );
	}
}

$uploads     = wp_upload_dir();
$picture_dir = $uploads['basedir'] . '/ravok';
$picture_url = $uploads['baseurl'] . '/ravok';
wp_mkdir_p( $picture_dir ) || ravok_fail( "cannot create $picture_dir" );

// The pictures an earlier load brought in: file name => attachment id.
function ravok_loaded_pictures(): array {
	$ids   = get_posts( array( 'post_type' => 'attachment', 'post_status' => 'any', 'numberposts' => -1, 'fields' => 'ids', 'meta_key' => RAVOK_PICTURE_META ) );
	$names = array_map( static fn( int $id ) => basename( (string) get_attached_file( $id ) ), $ids );
	return array_combine( $names, $ids );
}

// Publishes one picture (its file, or a placeholder when it has none) and returns its
// attachment id; a picture of the same name that an earlier load brought in is replaced.
function ravok_publish_picture( string $name, ?string $source, string $picture_dir, ?int $earlier ): int {
	$target = "$picture_dir/$name";
	if ( null === $source ) {
		ravok_generate_picture( $target, pathinfo( $name, PATHINFO_FILENAME ), strtolower( pathinfo( $name, PATHINFO_EXTENSION ) ) );
	} else {
		copy( $source, $target ) || ravok_fail( "cannot copy $source" );
	}
	$size = getimagesize( $target ) ?: ravok_fail( "$target is not a picture" );
	$id   = $earlier ?? wp_insert_attachment(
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
	if ( null !== $earlier ) {
		wp_update_post( array( 'ID' => $id, 'post_mime_type' => $size['mime'] ) );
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

// The fields of a checked record as the site stores them, pictures' addresses filled in.
function ravok_stored_fields( string $type, array $record, string $picture_url ): array {
	$fields = array();
	foreach ( ravok_field_kinds( $type ) as $field => $kind ) {
		$value            = $record[ $field ] ?? '';
		$fields[ $field ] = is_string( $value ) ? str_replace( '{pictures}', $picture_url, $value ) : $value;
	}
	return $fields;
}

// Creates one checked record with its fields; it keeps the "id" it asks for.
function ravok_create_record( string $type, array $record, array $fields ): int {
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
	$kinds = ravok_field_kinds( $type );
	foreach ( $fields as $field => $value ) {
		ravok_store_field( $id, $field, $kinds[ $field ], $value );
	}
	return $id;
}

// Updates the site's record with the file's fields; returns the names of those that changed.
function ravok_update_record( WP_Post $post, array $record, array $fields ): array {
	$changed = array();
	if ( $post->post_title !== $record['title'] ) {
		wp_update_post( array( 'ID' => $post->ID, 'post_title' => $record['title'] ) );
		$changed[] = 'title';
	}
	$kinds = ravok_field_kinds( $post->post_type );
	foreach ( $fields as $field => $value ) {
		$before = get_post_meta( $post->ID, $field, true );
		ravok_store_field( $post->ID, $field, $kinds[ $field ], $value );
		if ( get_post_meta( $post->ID, $field, true ) !== $before ) {
			$changed[] = $field;
		}
	}
	return $changed;
}

$made    = array();
$added   = array_fill_keys( RAVOK_DATA_TYPES, 0 );
$updated = array();
$kept_used = 0;
$unused    = 0;
foreach ( RAVOK_DATA_TYPES as $type ) {
	foreach ( $data->records[ $type ] as $record ) {
		$fields = ravok_stored_fields( $type, $record, $picture_url );
		$known  = $merge ? ( $site_posts[ $type ][ $record['id'] ] ?? null ) : null;
		if ( 'passwordsravok' === $type ) {
			if ( $known ) {
				// A merge never changes a mark: the game and the operator set those.
				unset( $fields['password_ravok_used_password'] );
			} elseif ( ! $unuse_codes && isset( $used_codes[ mb_strtolower( $fields['password_ravok_password'] ) ] ) ) {
				$fields['password_ravok_used_password'] = 'on';
				++$kept_used;
			}
			$unused += '' === ( $fields['password_ravok_used_password'] ?? 'on' ) ? 1 : 0;
		}
		if ( $known ) {
			$changes = ravok_update_record( $known, $record, $fields );
			if ( $changes ) {
				$updated[] = "$type {$known->ID} (" . implode( ', ', $changes ) . ')';
			}
			$id = $known->ID;
		} else {
			$id = ravok_create_record( $type, $record, $fields );
			++$added[ $type ];
		}
		if ( isset( $record['picture'] ) ) {
			$made[ $id ] = $record['picture'];
		}
	}
}
// Pictures come last, so their automatic ids never take one that a record asks for.
$earlier   = $merge ? ravok_loaded_pictures() : array();
$published = array();
foreach ( $data->pictures as $name => $source ) {
	$published[ $name ] = ravok_publish_picture( $name, $source, $picture_dir, $earlier[ $name ] ?? null );
}
foreach ( $made as $id => $name ) {
	set_post_thumbnail( $id, $published[ $name ] );
}
$wpdb->query( 'COMMIT' );

$codes        = $data->records['passwordsravok'];
$placeholders = count( array_filter( $data->pictures, 'is_null' ) );
$pictures     = ravok_count_text( count( $data->pictures ), 'picture' ) . ( $placeholders ? " ($placeholders of them placeholders)" : '' );
if ( $merge ) {
	printf(
		"eventserver: merged %s: added %s, %s and %s; %s; %s\n",
		$data_file,
		ravok_count_text( $added['destinosravok'], 'destination' ),
		ravok_count_text( $added['passwordsravok'], 'event code' ),
		ravok_count_text( $added['alloweddevicesravok'], 'allowed device' ),
		$updated ? 'updated ' . implode( '; ', $updated ) : 'no record changed',
		$pictures
	);
	echo "eventserver: kept the used marks, the $players registered players and every record the file does not name\n";
	exit( 0 );
}
printf(
	"eventserver: loaded %s: %s, %s (%d unused), %s, %s\n",
	$data_file,
	ravok_count_text( count( $data->records['destinosravok'] ), 'destination' ),
	ravok_count_text( count( $codes ), 'event code' ),
	$unused,
	ravok_count_text( count( $data->records['alloweddevicesravok'] ), 'allowed device' ),
	$pictures
);
if ( $unuse_codes ) {
	echo "eventserver: every code is as the file says (--unuse-codes: the site's used marks are gone)\n";
} elseif ( $used_codes ) {
	printf(
		"eventserver: %s used on the site stay%s used (the file names them again); %d used the file does not name went\n",
		ravok_count_text( $kept_used, 'code' ),
		1 === $kept_used ? 's' : '',
		count( $used_codes ) - $kept_used
	);
}
printf( $delete_players ? "eventserver: deleted the registered players\n" : "eventserver: kept the %d registered players\n", $players );
