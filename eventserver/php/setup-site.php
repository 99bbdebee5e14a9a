<?php
// Creates the site on first use and makes sure on every start that the plugin is active, the
// operator exists and its application password (kept in the secrets folder) is valid.
// Usage: php setup-site.php WORDPRESS_TREE SITE_URL SECRETS_DIR
// Prints "created" when it has just created the site, so the caller loads the demo data.

define( 'RAVOK_INSTALLING', true );
require __DIR__ . '/bootstrap.php';
require_once ABSPATH . 'wp-admin/includes/upgrade.php';
require_once ABSPATH . 'wp-admin/includes/plugin.php';

const RAVOK_PLUGIN        = 'ravok-event-server/ravok-event-server.php';
const RAVOK_APP_PASS_NAME = 'ravok-game';

$secrets = rtrim( $argv[3], '/' );
umask( 077 );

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
ravok_install_roles();

$operator = get_user_by( 'login', 'eventadmin' );
if ( ! $operator ) {
	$id = wp_insert_user(
		array(
			'user_login' => 'eventadmin',
			'user_pass'  => ravok_secret( $secrets, 'eventadmin-password' ),
			'user_email' => 'eventadmin@example.com',
			'role'       => RAVOK_OPERATOR_ROLE,
		)
	);
	if ( is_wp_error( $id ) ) {
		ravok_fail( 'cannot create the operator: ' . $id->get_error_message() );
	}
	$operator = get_user_by( 'id', $id );
}
$operator->set_role( RAVOK_OPERATOR_ROLE );

// The stored application password must still match one of the operator's; otherwise the old
// ones of the game are revoked and a new one is made.
$app_file = "$secrets/app-password";
$stored   = is_readable( $app_file ) ? trim( file_get_contents( $app_file ) ) : '';
$valid    = false;
foreach ( WP_Application_Passwords::get_user_application_passwords( $operator->ID ) as $item ) {
	if ( RAVOK_APP_PASS_NAME !== $item['name'] ) {
		continue;
	}
	if ( '' !== $stored && wp_check_password( str_replace( ' ', '', $stored ), $item['password'] ) ) {
		$valid = true;
	} else {
		WP_Application_Passwords::delete_application_password( $operator->ID, $item['uuid'] );
	}
}
if ( ! $valid ) {
	$made = WP_Application_Passwords::create_new_application_password( $operator->ID, array( 'name' => RAVOK_APP_PASS_NAME ) );
	if ( is_wp_error( $made ) ) {
		ravok_fail( 'cannot create the application password: ' . $made->get_error_message() );
	}
	file_put_contents( $app_file, WP_Application_Passwords::chunk_password( $made[0] ) . "\n" ) || ravok_fail( "cannot write $app_file" );
}

echo $created ? "created\n" : "existing\n";
