<?php
// The game's account inside WordPress, on every path a write can take: signed in as it, the
// site's own functions (which wp-admin, XML-RPC, autosaves and revisions all end in) refuse
// every write, while the REST API still takes the game's two requests, a registration and a
// code mark, and nothing more within them. Loads the running event server's WordPress (the
// state folder and port of eventserver/lib.sh); the player it registers is deleted again.
// Usage: php game-role-test.php (exit 0 when every case holds).

$ravok_state = getenv( 'RAVOK_EVENTSERVER_DIR' ) ?: dirname( __DIR__, 2 ) . '/build/eventserver';
$argv        = array( __FILE__, "$ravok_state/wordpress", 'http://127.0.0.1:' . ( getenv( 'RAVOK_EVENTSERVER_PORT' ) ?: '8089' ) );
$argc        = 3;
require dirname( __DIR__, 2 ) . '/eventserver/php/bootstrap.php';
require_once ABSPATH . WPINC . '/class-IXR.php';
require_once ABSPATH . WPINC . '/class-wp-xmlrpc-server.php';

$failed = 0;
function check( string $name, bool $ok, string $detail = '' ): void {
	global $failed;
	echo ( $ok ? 'ok   ' : 'FAIL ' ) . $name . ( $ok || '' === $detail ? '' : ": $detail" ) . "\n";
	$failed += $ok ? 0 : 1;
}

$game = get_user_by( 'login', 'ravokgame' ) ?: ravok_fail( 'no game account: start the server with eventserver/start.sh' );
$code = get_post( 201 );
if ( ! $code || 'passwordsravok' !== $code->post_type ) {
	ravok_fail( 'no demo code 201: reset the server with eventserver/start.sh --reset' );
}
// The code as the site holds it: title, status and every field.
$snapshot = static function (): array {
	clean_post_cache( 201 );
	wp_cache_delete( 201, 'post_meta' );
	$now = get_post( 201 );
	return array( $now->post_title, $now->post_status, get_post_meta( 201 ) );
};
$before = $snapshot();
$same   = static fn(): bool => $snapshot() === $before;
wp_set_current_user( $game->ID );

// Outside the REST API's two requests the account can write nothing.
foreach ( array( 'edit_post' => 201, 'delete_post' => 201, 'publish_posts' => null, 'create_ravok_players' => null, 'edit_others_ravok_codes' => null, 'edit_users' => null, 'list_users' => null ) as $cap => $id ) {
	check( "outside its requests the game's account may not $cap", ! ( null === $id ? current_user_can( $cap ) : current_user_can( $cap, $id ) ) );
}
$updated = wp_update_post( array( 'ID' => 201, 'post_title' => 'changed', 'post_status' => 'draft' ), true );
check( 'wp_update_post of a code is refused', is_wp_error( $updated ) && $same() );
$inserted = wp_insert_post( array( 'post_type' => 'passwordsravok', 'post_status' => 'publish', 'post_title' => 'new' ), true );
check( 'wp_insert_post of a code is refused', is_wp_error( $inserted ) );
$player = wp_insert_post( array( 'post_type' => RAVOK_PRIVATE_TYPE, 'post_status' => 'private', 'post_title' => 'flood' ), true );
check( 'wp_insert_post of a player outside the registration is refused', is_wp_error( $player ) );
check( 'update_post_meta of a code is refused', false === update_post_meta( 201, 'password_ravok_password', 'changed' ) && $same() );
check( 'delete_post_meta of a code is refused', false === delete_post_meta( 201, 'password_ravok_passwords_shopping' ) && $same() );
check( 'wp_delete_post of a code is refused', ! wp_delete_post( 201, true ) && $same() );
check( 'wp_trash_post of a code is refused', ! wp_trash_post( 201 ) && $same() );

// XML-RPC signs in nobody with an application password, and is off besides.
$xmlrpc = new wp_xmlrpc_server();
check( 'XML-RPC does not take the application password', false === $xmlrpc->login( 'ravokgame', trim( (string) file_get_contents( "$ravok_state/secrets/game-app-password" ) ) ) );
check( 'XML-RPC has no methods', array() === $xmlrpc->methods );
wp_set_current_user( $game->ID );

// Autosaves and revisions, whatever route reaches them.
$autosave_request = new WP_REST_Request( 'POST', '/wp/v2/passwordsravok/201/autosaves' );
$autosave_request->set_param( 'id', 201 );
$autosave = ( new WP_REST_Autosaves_Controller( 'passwordsravok' ) )->create_item_permissions_check( $autosave_request );
check( 'an autosave of a code is refused to the game', is_wp_error( $autosave ) || false === $autosave );
check( 'a code has no revisions', ! post_type_supports( 'passwordsravok', 'revisions' ) && ! wp_save_post_revision( 201 ) && $same() );
$routes = rest_get_server()->get_routes();
check( "the REST API has no autosave route for the event's records", array() === preg_grep( '#^/wp/v2/(destinosravok|passwordsravok|alloweddevicesravok|clientesravok)/.*autosaves#', array_keys( $routes ) ) );

// Inside its REST requests it does what the game does, and no more.
$rest = static function ( string $method, string $route, array $body ) {
	$request = new WP_REST_Request( $method, $route );
	$request->set_header( 'Content-Type', 'application/json' );
	$request->set_body( wp_json_encode( $body ) );
	return rest_do_request( $request );
};
check( 'a REST mark that changes the code text is refused', 403 === $rest( 'PUT', '/wp/v2/passwordsravok/201', array( 'password_ravok_password' => 'changed' ) )->get_status() && $same() );
check( 'a REST mark of another field is refused', 403 === $rest( 'PUT', '/wp/v2/passwordsravok/201', array( 'password_ravok_passwords_shopping' => '102' ) )->get_status() && $same() );
$registration = $rest(
	'POST',
	'/wp/v2/clientesravok',
	array(
		'clientes_ravok_name'     => 'Papel do jogo',
		'clientes_ravok_email'    => 'papel@example.com',
		'clientes_ravok_shopping' => '101',
		'clientes_ravok_uniqueID' => 'GAME-ROLE-' . getmypid(),
	)
);
check( 'a REST registration is taken (201)', 201 === $registration->get_status(), wp_json_encode( $registration->get_data() ) );
check( 'after its request the account can write nothing again', ! current_user_can( 'create_ravok_players' ) && ! current_user_can( 'edit_post', 201 ) );

wp_set_current_user( 0 );
if ( 201 === $registration->get_status() ) {
	wp_delete_post( $registration->get_data()['id'], true );
}
echo $failed ? "$failed failed\n" : "all passed\n";
exit( $failed ? 1 : 0 );
