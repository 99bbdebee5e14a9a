<?php
// Who may do what: the two roles, the limits of the game's account wherever a write can reach
// WordPress (REST, XML-RPC, wp-admin, autosaves), the lists anonymous readers may not read,
// and the doors the event site does not open at all (XML-RPC, comments, autosaves).

defined( 'ABSPATH' ) || exit;

// The event operator: reads the players, edits every record, sees the event page.
const RAVOK_OPERATOR_ROLE = 'ravok_operator';
// The game's account: it registers players and marks event codes used, and nothing else (it
// cannot read players, create or delete anything), because its password ships with the game.
const RAVOK_GAME_ROLE = 'ravok_game';
// Reading the event codes and the allowed devices, which anonymous readers may not.
const RAVOK_READ_LISTS = 'read_ravok_lists';

// Gives the event operator role, and administrators, every capability over the four records
// and the event page, and makes the game's role: create players, change published event
// codes, read the codes and the allowed devices.
function ravok_install_roles(): void {
	$caps    = array( 'read' => true, 'upload_files' => true, RAVOK_READ_LISTS => true, RAVOK_MANAGE_EVENT => true );
	$plurals = array_unique( array_map( static fn( array $definition ) => $definition['caps'][1], ravok_record_types() ) );
	foreach ( $plurals as $plural ) {
		foreach ( array( 'edit', 'edit_others', 'edit_published', 'edit_private', 'publish', 'read_private', 'delete', 'delete_others', 'delete_published', 'delete_private' ) as $verb ) {
			$caps[ "{$verb}_{$plural}" ] = true;
		}
		foreach ( ravok_separate_create( $plural ) as $create ) {
			$caps[ $create ] = true;
		}
	}
	// The roles are stored once, when all are made: a request that a running site serves
	// meanwhile never finds the game's role gone.
	$roles         = wp_roles();
	$stored        = $roles->use_db;
	$roles->use_db = false;
	remove_role( RAVOK_OPERATOR_ROLE );
	add_role( RAVOK_OPERATOR_ROLE, 'Event operator', $caps );
	remove_role( RAVOK_GAME_ROLE );
	add_role( RAVOK_GAME_ROLE, 'Event game', array_fill_keys( array_keys( ravok_game_writes() ), true ) + array( RAVOK_READ_LISTS => true ) );
	$admin = get_role( 'administrator' );
	if ( $admin ) {
		foreach ( array_keys( $caps ) as $cap ) {
			$admin->add_cap( $cap );
		}
	}
	$roles->use_db = $stored;
	if ( $stored ) {
		update_option( $roles->role_key, $roles->roles );
	}
}

// The game account's write capabilities, each with the one request of the game that needs it.
function ravok_game_writes(): array {
	return array(
		'create_ravok_players'       => 'registration',
		'edit_others_ravok_codes'    => 'mark',
		'edit_published_ravok_codes' => 'mark',
	);
}

function ravok_is_game_account( ?WP_User $user = null ): bool {
	$user = $user ?? wp_get_current_user();
	return $user->exists() && in_array( RAVOK_GAME_ROLE, (array) $user->roles, true );
}

// The game's write that the REST API is serving now: array( 'kind' => 'registration' ) or
// array( 'kind' => 'mark', 'id' => code id ), else null. Set while the request's callbacks run.
function ravok_game_write( ?array $set = null, bool $clear = false ): ?array {
	static $current = null;
	if ( $clear || null !== $set ) {
		$current = $set;
	}
	return $current;
}

// The two requests the game writes with: the registration's POST and the code mark's PUT.
function ravok_game_write_of( WP_REST_Request $request ): ?array {
	$route  = $request->get_route();
	$method = $request->get_method();
	if ( 'POST' === $method && preg_match( '#^/wp/v2/clientesravok/?$#i', $route ) ) {
		return array( 'kind' => 'registration' );
	}
	if ( in_array( $method, array( 'PUT', 'PATCH', 'POST' ), true ) && preg_match( '#^/wp/v2/passwordsravok/([0-9]+)/?$#i', $route, $m ) ) {
		return array( 'kind' => 'mark', 'id' => (int) $m[1] );
	}
	return null;
}

function ravok_game_write_starts( $response, array $handler, WP_REST_Request $request ) {
	ravok_game_write( ravok_game_write_of( $request ), true );
	return $response;
}
add_filter( 'rest_request_before_callbacks', 'ravok_game_write_starts', 10, 3 );

function ravok_game_write_ends( $response ) {
	ravok_game_write( null, true );
	return $response;
}
add_filter( 'rest_request_after_callbacks', 'ravok_game_write_ends' );

// The game's account holds its write capabilities only while the REST API serves the game's
// own request that needs each; on every other path (XML-RPC, wp-admin, autosaves, revisions,
// any other route) it can write nothing.
function ravok_game_caps_only_in_its_requests( array $allcaps, array $caps, array $args, WP_User $user ): array {
	if ( ! ravok_is_game_account( $user ) ) {
		return $allcaps;
	}
	$write = ravok_game_write();
	foreach ( ravok_game_writes() as $cap => $kind ) {
		if ( ( $write['kind'] ?? null ) !== $kind ) {
			unset( $allcaps[ $cap ] );
		}
	}
	return $allcaps;
}
add_filter( 'user_has_cap', 'ravok_game_caps_only_in_its_requests', 10, 4 );

// Every post write meets wp_insert_post: the game's account may create a player in its
// registration and update the code its mark names, nothing else.
function ravok_game_inserts_only_its_own( bool $refuse, array $post ): bool {
	if ( $refuse || ! ravok_is_game_account() ) {
		return $refuse;
	}
	$write = ravok_game_write();
	$type  = $post['post_type'] ?? '';
	$id    = (int) ( $post['ID'] ?? 0 );
	$own   = ( 'registration' === ( $write['kind'] ?? null ) && RAVOK_PRIVATE_TYPE === $type && 0 === $id )
		|| ( 'mark' === ( $write['kind'] ?? null ) && 'passwordsravok' === $type && $write['id'] === $id );
	return ! $own;
}
add_filter( 'wp_insert_post_empty_content', 'ravok_game_inserts_only_its_own', 10, 2 );

// Every field write meets the meta functions: the game's account may set a new player's fields
// and a code's used flag to "on", nothing else.
function ravok_game_meta_only_its_own( $check, int $object_id, string $key, $value = null ) {
	if ( null !== $check || ! ravok_is_game_account() ) {
		return $check;
	}
	$write = ravok_game_write();
	$type  = get_post_type( $object_id );
	$own   = ( 'registration' === ( $write['kind'] ?? null ) && RAVOK_PRIVATE_TYPE === $type && isset( ravok_field_kinds( RAVOK_PRIVATE_TYPE )[ $key ] ) )
		|| ( 'mark' === ( $write['kind'] ?? null ) && $write['id'] === $object_id && 'password_ravok_used_password' === $key && 'on' === $value );
	return $own ? null : false;
}
add_filter( 'update_post_metadata', 'ravok_game_meta_only_its_own', 10, 4 );
add_filter( 'add_post_metadata', 'ravok_game_meta_only_its_own', 10, 4 );
add_filter( 'delete_post_metadata', static fn( $check, int $object_id, string $key ) => ravok_game_meta_only_its_own( $check, $object_id, $key, '' ), 10, 3 );

// Nor may it delete or trash anything.
function ravok_game_deletes_nothing( $check ) {
	return ravok_is_game_account() ? false : $check;
}
add_filter( 'pre_delete_post', 'ravok_game_deletes_nothing' );
add_filter( 'pre_trash_post', 'ravok_game_deletes_nothing' );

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
	return $user && ravok_is_game_account( $user ) ? array( 'do_not_allow' ) : $caps;
}
add_filter( 'map_meta_cap', 'ravok_game_account_keeps_its_user', 10, 3 );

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

// The users' records name the accounts' logins: only those who manage users read them, never
// anonymous readers or the game's account (whose password anyone can take out of the game).
function ravok_users_are_not_listed( $result, WP_REST_Server $server, WP_REST_Request $request ) {
	if ( null !== $result || current_user_can( 'list_users' ) || ! ravok_route_matches( 'users', $request ) ) {
		return $result;
	}
	return new WP_Error( 'rest_forbidden', 'The users are not listed.', array( 'status' => rest_authorization_required_code() ) );
}
add_filter( 'rest_pre_dispatch', 'ravok_users_are_not_listed', 10, 3 );

// XML-RPC is off: its requests are refused before any method runs, and application passwords
// sign REST requests only. The event's records have no autosaves, and nothing of theirs is
// written through the batch route, which passes none of the checks above.
function ravok_refuse_xmlrpc(): void {
	if ( defined( 'XMLRPC_REQUEST' ) && XMLRPC_REQUEST ) {
		status_header( 403 );
		header( 'Content-Type: text/plain; charset=utf-8' );
		echo "XML-RPC is off on this site.\n";
		exit;
	}
}
add_action( 'plugins_loaded', 'ravok_refuse_xmlrpc', 0 );
add_filter( 'xmlrpc_enabled', '__return_false' );
add_filter( 'xmlrpc_methods', '__return_empty_array' );
add_filter( 'application_password_is_api_request', static fn() => defined( 'REST_REQUEST' ) && REST_REQUEST );
remove_action( 'wp_head', 'rsd_link' );
add_filter(
	'wp_headers',
	static function ( array $headers ): array {
		unset( $headers['X-Pingback'] );
		return $headers;
	}
);

function ravok_routes_of_our_records( array $endpoints ): array {
	$types = implode( '|', array_keys( ravok_record_types() ) );
	foreach ( $endpoints as $route => $handlers ) {
		if ( ! preg_match( '#^/wp/v2/(' . $types . ')(/|$)#', $route ) ) {
			continue;
		}
		if ( str_contains( $route, '/autosaves' ) ) {
			unset( $endpoints[ $route ] );
			continue;
		}
		// A handler's own setting overrides the route's.
		foreach ( $handlers as $i => $handler ) {
			if ( is_array( $handler ) && is_int( $i ) ) {
				$endpoints[ $route ][ $i ]['allow_batch'] = false;
			}
		}
	}
	return $endpoints;
}
add_filter( 'rest_endpoints', 'ravok_routes_of_our_records' );

// wp-admin saves no drafts of the event's records behind the operator's back.
function ravok_no_autosave_script(): void {
	$screen = get_current_screen();
	if ( $screen && ravok_is_record_type( (string) $screen->post_type ) ) {
		wp_dequeue_script( 'autosave' );
	}
}
add_action( 'admin_enqueue_scripts', 'ravok_no_autosave_script', 100 );

// The event site takes no comments or pings, from any account.
add_filter( 'comments_open', '__return_false' );
add_filter( 'pings_open', '__return_false' );
