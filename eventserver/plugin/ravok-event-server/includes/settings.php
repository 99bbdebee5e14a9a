<?php
// The event's settings that the operator changes on the event page (or through
// /wp-json/ravok/v1/settings): the rate limits per address and the login lockout. The site's
// time zone, which makes the event's days, is WordPress's own option.

defined( 'ABSPATH' ) || exit;

// Who may see the event page and change the settings: the operator and administrators.
const RAVOK_MANAGE_EVENT = 'manage_ravok_event';

// Each setting: its default, its smallest and largest value, and what it means (wp-admin).
// Phones that reach the site through one address (a shopping centre's Wi-Fi) share each limit:
// the defaults let one address register a player a second, which a queue at a stand never
// reaches; a rehearsal with hundreds of phones on one machine raises them.
function ravok_setting_definitions(): array {
	return array(
		'registrations_per_minute' => array( 60, 1, 100000, 'Cadastros por minuto, por endereço' ),
		'marks_per_minute'         => array( 30, 1, 100000, 'Códigos marcados como usados por minuto, por endereço' ),
		'scans_per_minute'         => array( 60, 1, 100000, 'Leituras de cartaz por minuto, por endereço' ),
		'login_failures'           => array( 10, 1, 1000, 'Senhas erradas no login antes do bloqueio, por endereço' ),
		'lockout_minutes'          => array( 15, 1, 1440, 'Minutos de bloqueio do login' ),
	);
}

// Every setting's current value.
function ravok_settings(): array {
	$stored = get_option( 'ravok_settings', array() );
	$values = array();
	foreach ( ravok_setting_definitions() as $name => $definition ) {
		$values[ $name ] = isset( $stored[ $name ] ) ? (int) $stored[ $name ] : $definition[0];
	}
	return $values;
}

function ravok_setting( string $name ): int {
	return ravok_settings()[ $name ];
}

// Changes the settings given (name => value); returns the refusals (name => why), and changes
// nothing when there is one.
function ravok_update_settings( array $changes ): array {
	$definitions = ravok_setting_definitions();
	$refused     = array();
	$values      = ravok_settings();
	foreach ( $changes as $name => $value ) {
		if ( ! isset( $definitions[ $name ] ) ) {
			$refused[ $name ] = 'unknown setting';
			continue;
		}
		list( , $min, $max ) = $definitions[ $name ];
		$whole = is_int( $value ) || ( is_string( $value ) && preg_match( '/^[0-9]{1,9}$/', trim( $value ) ) );
		if ( ! $whole || (int) $value < $min || (int) $value > $max ) {
			$refused[ $name ] = "must be a whole number from $min to $max";
			continue;
		}
		$values[ $name ] = (int) $value;
	}
	if ( ! $refused ) {
		update_option( 'ravok_settings', $values, true );
	}
	return $refused;
}

function ravok_settings_route(): void {
	register_rest_route(
		'ravok/v1',
		'/settings',
		array(
			array(
				'methods'             => 'GET',
				'callback'            => static fn() => rest_ensure_response( ravok_settings() ),
				'permission_callback' => static fn() => current_user_can( RAVOK_MANAGE_EVENT ),
			),
			array(
				'methods'             => 'PUT, POST, PATCH',
				'callback'            => 'ravok_settings_put',
				'permission_callback' => static fn() => current_user_can( RAVOK_MANAGE_EVENT ),
			),
		)
	);
}
add_action( 'rest_api_init', 'ravok_settings_route' );

function ravok_settings_put( WP_REST_Request $request ) {
	$changes = $request->get_json_params() ?? $request->get_body_params();
	$refused = ravok_update_settings( is_array( $changes ) ? $changes : array() );
	if ( $refused ) {
		$name = array_key_first( $refused );
		return new WP_Error( 'ravok_invalid_setting', "$name: {$refused[ $name ]}", array( 'status' => 400, 'refused' => $refused ) );
	}
	return rest_ensure_response( ravok_settings() );
}
