<?php
// The event's records as WordPress keeps them and the REST API publishes them: one post type
// per record type, its fields as post meta published as top-level REST fields, the
// destination's picture as the game reads it, and the players kept private.

defined( 'ABSPATH' ) || exit;

// Codes and players are created under a capability of their own; the others under edit_*.
function ravok_separate_create( string $plural ): array {
	return 'ravok_items' === $plural ? array() : array( 'create_posts' => "create_{$plural}" );
}

function ravok_register_types(): void {
	foreach ( ravok_record_types() as $type => $definition ) {
		register_post_type(
			$type,
			array(
				'label'           => $definition['label'],
				'labels'          => array(
					'name'          => $definition['label'],
					'singular_name' => $definition['singular'],
					'add_new'       => 'Adicionar',
					'add_new_item'  => 'Adicionar: ' . $definition['singular'],
					'edit_item'     => 'Editar: ' . $definition['singular'],
					'search_items'  => 'Buscar',
					'not_found'     => 'Nada encontrado',
					'all_items'     => $definition['label'],
				),
				'public'          => false,
				'show_ui'         => true,
				'show_in_rest'    => true,
				'rest_base'       => $type,
				'supports'        => $definition['supports'],
				'capability_type' => $definition['caps'],
				'capabilities'    => ravok_separate_create( $definition['caps'][1] ),
				'map_meta_cap'    => true,
			)
		);
	}
}
add_action( 'init', 'ravok_register_types' );

// A destination's picture is its featured image, whatever the site's theme offers.
add_action( 'after_setup_theme', static fn() => add_theme_support( 'post-thumbnails', array( 'destinosravok' ) ), 100 );

// A field value as the site stores it: a number in machine form, an address made safe, or a
// text of one line (control characters become spaces, text that is not UTF-8 is dropped).
// Nothing else is taken out of a text: every page escapes what it shows.
function ravok_clean_field( string $kind, $value ): string {
	if ( 'number' === $kind ) {
		return (string) (float) $value;
	}
	if ( 'url' === $kind ) {
		return esc_url_raw( (string) $value );
	}
	return trim( (string) preg_replace( '/[\x00-\x1F\x7F]+/', ' ', wp_check_invalid_utf8( (string) $value ) ) );
}

// Stores one field value, cleaned for its kind, and says whether the site holds it now. Meta
// keys are the field names; WordPress unslashes what it stores, so the value goes slashed and
// its backslashes stay.
function ravok_store_field( int $post_id, string $field, string $kind, $value ): bool {
	$clean = ravok_clean_field( $kind, $value );
	update_post_meta( $post_id, $field, wp_slash( $clean ) );
	return get_post_meta( $post_id, $field, true ) === $clean;
}

// Reads one field: a never-set string reads "", a never-set number 0.
function ravok_read_field( int $post_id, string $field, string $kind ) {
	$value = get_post_meta( $post_id, $field, true );
	return 'number' === $kind ? (float) $value : (string) $value;
}

function ravok_register_fields(): void {
	foreach ( ravok_record_types() as $type => $definition ) {
		foreach ( ravok_field_kinds( $type ) as $field => $kind ) {
			register_rest_field(
				$type,
				$field,
				array(
					'get_callback'    => static fn( array $item ) => ravok_read_field( (int) $item['id'], $field, $kind ),
					// A field that did not reach the database is an error, never a success.
					'update_callback' => static function ( $value, WP_Post $post ) use ( $field, $kind ) {
						if ( ravok_store_field( $post->ID, $field, $kind, $value ) ) {
							return true;
						}
						return new WP_Error( 'ravok_not_stored', "$field was not stored.", array( 'status' => 500 ) );
					},
					'schema'          => array(
						'type'    => 'number' === $kind ? 'number' : 'string',
						'context' => array( 'view', 'edit' ),
					),
				)
			);
		}
	}

	// The destination's thumbnail as the game reads it: the featured image's URL.
	register_rest_field(
		'destinosravok',
		'better_featured_image',
		array(
			'get_callback' => static fn( array $item ) => ravok_featured_image( (int) $item['id'] ),
			'schema'       => array(
				'type'       => 'object',
				'context'    => array( 'view', 'edit' ),
				'readonly'   => true,
				'properties' => array(
					'id'         => array( 'type' => 'integer' ),
					'alt_text'   => array( 'type' => 'string' ),
					'media_type' => array( 'type' => 'string' ),
					'source_url' => array( 'type' => 'string' ),
				),
			),
		)
	);
}
add_action( 'rest_api_init', 'ravok_register_fields' );

// Always an object, with an empty "source_url" when the destination has no picture.
function ravok_featured_image( int $post_id ): array {
	$image_id = (int) get_post_thumbnail_id( $post_id );
	$url      = $image_id ? wp_get_attachment_url( $image_id ) : false;
	return array(
		'id'         => $url ? $image_id : 0,
		'alt_text'   => $url ? (string) get_post_meta( $image_id, '_wp_attachment_image_alt', true ) : '',
		'media_type' => $url ? 'image' : '',
		'source_url' => $url ? (string) $url : '',
	);
}

// Collections answer in a stable order (oldest record first), in pages of up to 100 records
// instead of 10; X-WP-TotalPages says how many pages there are.
function ravok_collection_defaults( array $params ): array {
	$params['per_page']['default'] = 100;
	$params['orderby']['default']  = 'id';
	$params['order']['default']    = 'asc';
	return $params;
}

function ravok_register_collection_defaults(): void {
	foreach ( array_keys( ravok_record_types() ) as $type ) {
		add_filter( "rest_{$type}_collection_params", 'ravok_collection_defaults' );
	}
}
add_action( 'rest_api_init', 'ravok_register_collection_defaults', 5 );

// The operator's plain GET of players lists the (always private) players; for anyone else
// the collection stays limited to published records, of which there are none.
function ravok_operator_sees_players( array $args, WP_REST_Request $request ): array {
	$type = get_post_type_object( RAVOK_PRIVATE_TYPE );
	if ( ! isset( $request->get_query_params()['status'] ) && current_user_can( $type->cap->read_private_posts ) ) {
		$args['post_status'] = array( 'private' );
	}
	return $args;
}
add_filter( 'rest_' . RAVOK_PRIVATE_TYPE . '_query', 'ravok_operator_sees_players', 10, 2 );

function ravok_keep_players_private( array $data ): array {
	$open = ! in_array( $data['post_status'], array( 'trash', 'auto-draft', 'inherit' ), true );
	if ( RAVOK_PRIVATE_TYPE === $data['post_type'] && $open ) {
		$data['post_status'] = 'private';
	}
	return $data;
}
add_filter( 'wp_insert_post_data', 'ravok_keep_players_private' );

// A player belongs to nobody but the operator: whoever created the record (the game's account)
// may not read, change or delete it afterwards, which WordPress would otherwise allow its
// author. Every check on one player is the check for someone else's private record.
function ravok_players_are_the_operators( array $caps, string $cap, int $user_id, array $args ): array {
	$meta = array(
		'read_post'   => array( 'read_private' ),
		'edit_post'   => array( 'edit_others', 'edit_private' ),
		'delete_post' => array( 'delete_others', 'delete_private' ),
	);
	if ( ! isset( $meta[ $cap ] ) || empty( $args[0] ) ) {
		return $caps;
	}
	$post = get_post( $args[0] );
	if ( ! $post || RAVOK_PRIVATE_TYPE !== $post->post_type ) {
		return $caps;
	}
	$plural = ravok_record_types()[ RAVOK_PRIVATE_TYPE ]['caps'][1];
	return array_map( static fn( string $verb ) => "{$verb}_{$plural}", $meta[ $cap ] );
}
add_filter( 'map_meta_cap', 'ravok_players_are_the_operators', 10, 4 );

// The record of the type with its title and fields as stored ("" for a field never set).
function ravok_stored_record( WP_Post $post ): array {
	$record = array( 'title' => $post->post_title );
	foreach ( array_keys( ravok_field_kinds( $post->post_type ) ) as $field ) {
		$record[ $field ] = (string) get_post_meta( $post->ID, $field, true );
	}
	return $record;
}

// True when the type is one of the event's.
function ravok_is_record_type( string $type ): bool {
	return isset( ravok_record_types()[ $type ] );
}
