<?php
// Creates the site on first use and makes sure on every start that the plugin is active and
// that the operator and the game's account exist, each with a valid application password
// (kept in the secrets folder).
// Usage: php setup-site.php WORDPRESS_TREE SITE_URL SECRETS_DIR
// Prints "created" when it has just created the site, so the caller loads the demo data.

define( 'RAVOK_INSTALLING', true );
require __DIR__ . '/bootstrap.php';
require_once ABSPATH . 'wp-admin/includes/upgrade.php';
require_once ABSPATH . 'wp-admin/includes/plugin.php';

const RAVOK_PLUGIN        = 'ravok-event-server/ravok-event-server.php';
const RAVOK_APP_PASS_NAME = 'ravok-game';
const RAVOK_GAME_USER     = 'ravokgame';

$secrets = rtrim( $argv[3] ?? '', '/' );
'' !== $secrets || ravok_fail( 'usage: php setup-site.php WORDPRESS_TREE SITE_URL SECRETS_DIR' );
umask( 077 );
// The folder is made on first use, readable by its owner only.
is_dir( $secrets ) || mkdir( $secrets, 0700, true ) || ravok_fail( "cannot create the secrets folder $secrets" );

// A secret of the secrets folder, made up at its first use.
function ravok_secret( string $dir, string $name ): string {
	$file = "$dir/$name";
	if ( ! is_readable( $file ) ) {
		file_put_contents( $file, wp_generate_password( 24, false ) . "\n" ) || ravok_fail( "cannot write $file" );
	}
	return trim( file_get_contents( $file ) );
}

$created = false;
if ( ! is_blog_installed() ) {
	$result = wp_install( 'Ravok: servidor do evento', 'siteadmin', 'siteadmin@example.com', false, '', ravok_secret( $secrets, 'siteadmin-password' ) );
	if ( empty( $result['user_id'] ) ) {
		ravok_fail( 'WordPress install failed' );
	}
	$created = true;
}

// Pretty permalinks, so that /wp-json/ paths reach the REST API; rules are rebuilt on demand.
if ( get_option( 'permalink_structure' ) !== '/%postname%/' ) {
	update_option( 'permalink_structure', '/%postname%/' );
	delete_option( 'rewrite_rules' );
}

$activated = activate_plugin( RAVOK_PLUGIN );
if ( is_wp_error( $activated ) ) {
	ravok_fail( 'cannot activate the plugin: ' . $activated->get_error_message() );
}
require_once WP_PLUGIN_DIR . '/' . RAVOK_PLUGIN;
ravok_install();

// The event's days are the site's days: a site still on WordPress's own zone (UTC, never
// chosen) takes São Paulo's, the demo event's. The operator changes the zone on the event
// page; a later start leaves any choice alone.
if ( false === get_option( 'ravok_time_zone_chosen' ) ) {
	if ( '' === (string) get_option( 'timezone_string' ) && 0.0 === (float) get_option( 'gmt_offset' ) ) {
		update_option( 'timezone_string', 'America/Sao_Paulo' );
		update_option( 'gmt_offset', '' );
	}
	update_option( 'ravok_time_zone_chosen', 1 );
}

// A user of the site with its role, made on first use with a login password of its own.
function ravok_account( string $secrets, string $login, string $role ): WP_User {
	$user = get_user_by( 'login', $login );
	if ( ! $user ) {
		$id = wp_insert_user(
			array(
				'user_login' => $login,
				'user_pass'  => ravok_secret( $secrets, "$login-password" ),
				'user_email' => "$login@example.com",
				'role'       => $role,
			)
		);
		if ( is_wp_error( $id ) ) {
			ravok_fail( "cannot create the user $login: " . $id->get_error_message() );
		}
		$user = get_user_by( 'id', $id );
	}
	$user->set_role( $role );
	return $user;
}

// What pages and feeds show of an account is never its login: a name and an address slug of
// their own.
function ravok_public_name( WP_User $user, string $name, string $slug ): void {
	if ( $user->display_name !== $name || $user->user_nicename !== $slug ) {
		$done = wp_update_user( array( 'ID' => $user->ID, 'display_name' => $name, 'nickname' => $name, 'user_nicename' => $slug ) );
		if ( is_wp_error( $done ) ) {
			ravok_fail( "cannot rename the user {$user->user_login}: " . $done->get_error_message() );
		}
	}
}

// The application password kept in the file must still match one of the user's; otherwise the
// old ones of that name are revoked and a new one is made and kept. With $only, every other
// application password of the user is revoked as well.
function ravok_app_password( WP_User $user, string $file, string $name, bool $only = false ): void {
	$stored = is_readable( $file ) ? trim( file_get_contents( $file ) ) : '';
	$valid  = false;
	foreach ( WP_Application_Passwords::get_user_application_passwords( $user->ID ) as $item ) {
		if ( $name !== $item['name'] ) {
			if ( $only ) {
				WP_Application_Passwords::delete_application_password( $user->ID, $item['uuid'] );
			}
			continue;
		}
		if ( ! $valid && '' !== $stored && wp_check_password( str_replace( ' ', '', $stored ), $item['password'] ) ) {
			$valid = true;
		} else {
			WP_Application_Passwords::delete_application_password( $user->ID, $item['uuid'] );
		}
	}
	if ( ! $valid ) {
		$made = WP_Application_Passwords::create_new_application_password( $user->ID, array( 'name' => $name ) );
		if ( is_wp_error( $made ) ) {
			ravok_fail( "cannot create the application password of {$user->user_login}: " . $made->get_error_message() );
		}
		file_put_contents( $file, WP_Application_Passwords::chunk_password( $made[0] ) . "\n" ) || ravok_fail( "cannot write $file" );
	}
}

// The operator reads players and edits everything; the game's own account, whose password
// ships with the game, only registers players and marks codes used.
$operator = ravok_account( $secrets, 'eventadmin', RAVOK_OPERATOR_ROLE );
ravok_app_password( $operator, "$secrets/operator-app-password", 'ravok-operator' );
// Sites made before the game had its own account gave the operator's password to the game.
foreach ( WP_Application_Passwords::get_user_application_passwords( $operator->ID ) as $item ) {
	if ( RAVOK_APP_PASS_NAME === $item['name'] ) {
		WP_Application_Passwords::delete_application_password( $operator->ID, $item['uuid'] );
	}
}
is_file( "$secrets/app-password" ) && unlink( "$secrets/app-password" );
// The game's account holds the one application password that ships with the game, and the
// e-mail it was made with.
$game = ravok_account( $secrets, RAVOK_GAME_USER, RAVOK_GAME_ROLE );
ravok_app_password( $game, "$secrets/game-app-password", RAVOK_APP_PASS_NAME, true );
if ( RAVOK_GAME_USER . '@example.com' !== $game->user_email ) {
	wp_update_user( array( 'ID' => $game->ID, 'user_email' => RAVOK_GAME_USER . '@example.com' ) );
}
ravok_public_name( $operator, 'Operador do evento', 'operador' );
ravok_public_name( get_user_by( 'login', 'ravokgame' ), 'Jogo', 'jogo' );
$site_admin = get_user_by( 'login', 'siteadmin' );
if ( $site_admin ) {
	ravok_public_name( $site_admin, 'Administrador do site', 'administrador' );
}

echo $created ? "created\n" : "existing\n";
