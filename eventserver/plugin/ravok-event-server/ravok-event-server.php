<?php
/**
 * Plugin Name: Ravok event server
 * Description: Destinations, event codes, allowed devices and registered players of the Ravok event hunt, published through the REST API the game reads and writes.
 * Version: 1.0.0
 * Requires PHP: 8.0
 */

defined( 'ABSPATH' ) || exit;

// Capability sets: destinations and allowed devices share one, event codes and players have
// their own, so that the game's account can be given exactly what the game does. The event
// operator role holds all of them.
const RAVOK_OPERATOR_ROLE = 'ravok_operator';
// The game's account: it registers players and marks event codes used, and nothing else (it
// cannot read players, create or delete anything), because its password ships with the game.
const RAVOK_GAME_ROLE = 'ravok_game';
// Reading the event codes and the allowed devices, which anonymous readers may not.
const RAVOK_READ_LISTS = 'read_ravok_lists';

// Post types (their REST bases have the same names), their capability names (singular,
// plural) and their top-level REST fields. A field is 'string', 'url' (a string kept as a URL)
// or 'number'. Creating a code or a player has a capability of its own ("create_" + plural).
function ravok_record_types(): array {
	return array(
		'destinosravok'       => array(
			'label'    => 'Destinos',
			'singular' => 'Destino',
			'caps'     => array( 'ravok_item', 'ravok_items' ),
			'supports' => array( 'title', 'thumbnail', 'custom-fields' ),
			'fields'   => array(
				'destinos_ravok_initial_date'     => 'string',
				'destinos_ravok_final_date'       => 'string',
				'destinos_ravok_latitude'         => 'number',
				'destinos_ravok_longitude'        => 'number',
				'destinos_ravok_google_maps'      => 'url',
				'destinos_ravok_banner'           => 'url',
				'destinos_ravok_use_passwords'    => 'string',
				'destinos_ravok_minimum_distance' => 'string',
			),
		),
		'passwordsravok'      => array(
			'label'    => 'Códigos do evento',
			'singular' => 'Código do evento',
			'caps'     => array( 'ravok_code', 'ravok_codes' ),
			'supports' => array( 'title', 'custom-fields' ),
			'fields'   => array(
				'password_ravok_password'                => 'string',
				'password_ravok_used_password'           => 'string',
				'password_ravok_passwords_shopping'      => 'string',
				'password_ravok_passwords_shopping_name' => 'string',
			),
		),
		'alloweddevicesravok' => array(
			'label'    => 'Aparelhos liberados',
			'singular' => 'Aparelho liberado',
			'caps'     => array( 'ravok_item', 'ravok_items' ),
			'supports' => array( 'title', 'custom-fields' ),
			'fields'   => array(
				'alloweddevices_ravok_id' => 'string',
			),
		),
		'clientesravok'       => array(
			'label'    => 'Jogadores',
			'singular' => 'Jogador',
			'caps'     => array( 'ravok_player', 'ravok_players' ),
			'supports' => array( 'title', 'custom-fields' ),
			'fields'   => array(
				'clientes_ravok_name'     => 'string',
				'clientes_ravok_email'    => 'string',
				'clientes_ravok_phone'    => 'string',
				'clientes_ravok_shopping' => 'string',
				'clientes_ravok_uniqueID' => 'string',
			),
		),
	);
}

// Players are personal data: their records are always private, whatever status a request or
// an editor asks for, so only holders of the private-read capability (the operator) see them.
const RAVOK_PRIVATE_TYPE = 'clientesravok';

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

// Stores one field value, cleaned for its kind. Meta keys are the field names.
function ravok_store_field( int $post_id, string $field, string $kind, $value ): void {
	if ( 'number' === $kind ) {
		$clean = (string) (float) $value;
	} elseif ( 'url' === $kind ) {
		$clean = esc_url_raw( (string) $value );
	} else {
		$clean = sanitize_text_field( (string) $value );
	}
	update_post_meta( $post_id, $field, $clean );
}

// Reads one field: a never-set string reads "", a never-set number 0.
function ravok_read_field( int $post_id, string $field, string $kind ) {
	$value = get_post_meta( $post_id, $field, true );
	return 'number' === $kind ? (float) $value : (string) $value;
}

function ravok_register_fields(): void {
	foreach ( ravok_record_types() as $type => $definition ) {
		foreach ( $definition['fields'] as $field => $kind ) {
			register_rest_field(
				$type,
				$field,
				array(
					'get_callback'    => static fn( array $item ) => ravok_read_field( (int) $item['id'], $field, $kind ),
					'update_callback' => static function ( $value, WP_Post $post ) use ( $field, $kind ) {
						ravok_store_field( $post->ID, $field, $kind, $value );
						return true;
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

// Collections answer in a stable order (oldest record first) and, because the game asks for
// no further pages, a first page of up to 100 records instead of 10.
function ravok_collection_defaults( array $params ): array {
	$params['per_page']['default'] = 100;
	$params['orderby']['default']  = 'id';
	$params['order']['default']    = 'asc';
	return $params;
}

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

function ravok_register_collection_defaults(): void {
	foreach ( array_keys( ravok_record_types() ) as $type ) {
		add_filter( "rest_{$type}_collection_params", 'ravok_collection_defaults' );
	}
}
add_action( 'rest_api_init', 'ravok_register_collection_defaults', 5 );

function ravok_keep_players_private( array $data ): array {
	$open = ! in_array( $data['post_status'], array( 'trash', 'auto-draft', 'inherit' ), true );
	if ( RAVOK_PRIVATE_TYPE === $data['post_type'] && $open ) {
		$data['post_status'] = 'private';
	}
	return $data;
}
add_filter( 'wp_insert_post_data', 'ravok_keep_players_private' );

// A player sent by the game has no title: name the record after the player for the admin list.
function ravok_title_player( stdClass $post, WP_REST_Request $request ): stdClass {
	if ( empty( $post->post_title ) && empty( $post->ID ) && isset( $request['clientes_ravok_name'] ) ) {
		$post->post_title = sanitize_text_field( (string) $request['clientes_ravok_name'] );
	}
	return $post;
}
add_filter( 'rest_pre_insert_' . RAVOK_PRIVATE_TYPE, 'ravok_title_player', 10, 2 );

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

// Gives the event operator role, and administrators, every capability over the four records,
// and makes the game's role: create players, change published event codes, read the codes and
// the allowed devices.
function ravok_install_roles(): void {
	$caps = array( 'read' => true, 'upload_files' => true, RAVOK_READ_LISTS => true );
	$plurals = array_unique( array_map( static fn( array $definition ) => $definition['caps'][1], ravok_record_types() ) );
	foreach ( $plurals as $plural ) {
		foreach ( array( 'edit', 'edit_others', 'edit_published', 'edit_private', 'publish', 'read_private', 'delete', 'delete_others', 'delete_published', 'delete_private' ) as $verb ) {
			$caps[ "{$verb}_{$plural}" ] = true;
		}
		foreach ( ravok_separate_create( $plural ) as $create ) {
			$caps[ $create ] = true;
		}
	}
	remove_role( RAVOK_OPERATOR_ROLE );
	add_role( RAVOK_OPERATOR_ROLE, 'Event operator', $caps );
	remove_role( RAVOK_GAME_ROLE );
	add_role(
		RAVOK_GAME_ROLE,
		'Event game',
		array(
			'create_ravok_players'       => true,
			'edit_others_ravok_codes'    => true,
			'edit_published_ravok_codes' => true,
			RAVOK_READ_LISTS             => true,
		)
	);
	$admin = get_role( 'administrator' );
	if ( $admin ) {
		foreach ( array_keys( $caps ) as $cap ) {
			$admin->add_cap( $cap );
		}
	}
}
register_activation_hook( __FILE__, 'ravok_install_roles' );

// A JSON body that is valid but not an object or array (a bare number, text or true) would
// make WordPress fail with an internal error; such a write to our records gets a clear 400.
function ravok_refuse_scalar_json( $result, WP_REST_Server $server, WP_REST_Request $request ) {
	$ours = preg_match( '#^/wp/v2/(' . implode( '|', array_keys( ravok_record_types() ) ) . ')(/|$)#', $request->get_route() );
	if ( null !== $result || ! $ours || ! $request->is_json_content_type() ) {
		return $result;
	}
	$body = json_decode( $request->get_body(), true );
	if ( null !== $body && ! is_array( $body ) ) {
		return new WP_Error( 'rest_invalid_json', 'The JSON body must be an object.', array( 'status' => 400 ) );
	}
	return $result;
}
add_filter( 'rest_pre_dispatch', 'ravok_refuse_scalar_json', 10, 3 );

// Whoever may not publish codes (the game's account) may only mark a code used: no other field,
// no title, status or slug, and no going back to unused. That is all the game ever sends.
function ravok_codes_only_marked_used( stdClass $post, WP_REST_Request $request ) {
	$type = get_post_type_object( 'passwordsravok' );
	if ( current_user_can( $type->cap->publish_posts ) ) {
		return $post;
	}
	$refused = new WP_Error( 'rest_cannot_edit', 'This account may only mark an event code used.', array( 'status' => 403 ) );
	// The controller always names the record, its type and an empty page template.
	$changes = array_diff_key( array_filter( get_object_vars( $post ), static fn( $v ) => null !== $v ), array_flip( array( 'ID', 'post_type' ) ) );
	if ( empty( $post->ID ) || $changes ) {
		return $refused;
	}
	foreach ( array_keys( ravok_record_types()['passwordsravok']['fields'] ) as $field ) {
		$allowed = 'password_ravok_used_password' === $field && 'on' === $request[ $field ];
		if ( isset( $request[ $field ] ) && ! $allowed ) {
			return $refused;
		}
	}
	return $post;
}
add_filter( 'rest_pre_insert_passwordsravok', 'ravok_codes_only_marked_used', 10, 2 );

// True when the REST route is one of ours or a WordPress one named by the pattern. Routes
// match without regard to letter case, as WordPress matches them.
function ravok_route_matches( string $pattern, WP_REST_Request $request ): bool {
	return 1 === preg_match( '#^/wp/v2/(' . $pattern . ')(/|$)#i', $request->get_route() );
}

// Event codes and allowed devices are read only by accounts that hold the reading capability
// (the game's account and the operator); anonymous readers get 401. The game compares the
// codes itself, so its account, whose password ships with the game, keeps reading them.
function ravok_lists_need_an_account( $result, WP_REST_Server $server, WP_REST_Request $request ) {
	if ( null !== $result || ! ravok_route_matches( 'passwordsravok|alloweddevicesravok', $request ) ) {
		return $result;
	}
	if ( ! in_array( $request->get_method(), array( 'GET', 'HEAD' ), true ) || current_user_can( RAVOK_READ_LISTS ) ) {
		return $result;
	}
	return new WP_Error( 'rest_forbidden', 'Sign in to read this list.', array( 'status' => rest_authorization_required_code() ) );
}
add_filter( 'rest_pre_dispatch', 'ravok_lists_need_an_account', 10, 3 );

// The user list and the users' records would name the accounts' logins to anyone: anonymous
// readers are refused.
function ravok_users_need_an_account( $result, WP_REST_Server $server, WP_REST_Request $request ) {
	if ( null !== $result || is_user_logged_in() || ! ravok_route_matches( 'users', $request ) ) {
		return $result;
	}
	return new WP_Error( 'rest_forbidden', 'Sign in to read the users.', array( 'status' => 401 ) );
}
add_filter( 'rest_pre_dispatch', 'ravok_users_need_an_account', 10, 3 );

// The game's account may not change any user, itself included (its e-mail, login password or
// profile), nor list, create, change or revoke application passwords: with the password that
// every copy of the game holds, that would let anyone lock every game out or keep a password
// of their own.
function ravok_game_account_keeps_its_user( array $caps, string $cap, int $user_id ): array {
	$user_caps = array(
		'edit_user', 'edit_users', 'delete_user', 'remove_user', 'promote_user', 'add_user_meta',
		'edit_user_meta', 'delete_user_meta', 'create_app_password', 'list_app_passwords',
		'read_app_password', 'edit_app_password', 'delete_app_passwords', 'delete_app_password',
	);
	if ( ! in_array( $cap, $user_caps, true ) ) {
		return $caps;
	}
	$user = get_userdata( $user_id );
	return $user && in_array( RAVOK_GAME_ROLE, (array) $user->roles, true ) ? array( 'do_not_allow' ) : $caps;
}
add_filter( 'map_meta_cap', 'ravok_game_account_keeps_its_user', 10, 3 );

// The event site takes no comments or pings, from any account.
add_filter( 'comments_open', '__return_false' );
add_filter( 'pings_open', '__return_false' );

require_once __DIR__ . '/includes/players-csv.php';
require_once __DIR__ . '/includes/admin-lists.php';
