<?php
// Logins: wp-admin's login says one thing whatever was wrong (so it tells no valid login from
// an invalid one), locks an address out after repeated failures, offers no password reset by
// mail, and takes the operator to the event page. Author pages and the users' sitemap, which
// would name the logins, are gone.

defined( 'ABSPATH' ) || exit;

// The login's window of failures, in seconds.
function ravok_lockout_window(): int {
	return ravok_setting( 'lockout_minutes' ) * MINUTE_IN_SECONDS;
}

// After every check of the login form: a wrong login and a wrong password read the same, and
// an address with too many failures in the window is refused even with the right password.
function ravok_login_result( $user ) {
	if ( ravok_hits( 'login', ravok_lockout_window() ) >= ravok_setting( 'login_failures' ) ) {
		$minutes = (int) ceil( ravok_window_left( ravok_lockout_window() ) / MINUTE_IN_SECONDS );
		return new WP_Error( 'ravok_login_locked', "<strong>Erro:</strong> muitas tentativas erradas deste endereço. Tente de novo em $minutes min." );
	}
	if ( is_wp_error( $user ) && array_intersect( $user->get_error_codes(), array( 'invalid_username', 'invalid_email', 'incorrect_password' ) ) ) {
		return new WP_Error( 'ravok_login_failed', '<strong>Erro:</strong> usuário ou senha incorretos.' );
	}
	return $user;
}
add_filter( 'authenticate', 'ravok_login_result', 100 );

add_action( 'wp_login_failed', static fn() => ravok_count_hit( 'login', ravok_lockout_window() ) );

// Passwords are handed out by whoever runs the site (secrets folder): no reset by mail, which
// would also tell which logins exist.
add_filter( 'allow_password_reset', '__return_false' );
add_filter( 'lost_password_html_link', '__return_empty_string' );
function ravok_no_password_reset(): void {
	wp_die( 'Para trocar a senha, fale com quem administra o servidor do evento.', 'Senha', array( 'response' => 403 ) );
}
add_action( 'login_form_lostpassword', 'ravok_no_password_reset' );
add_action( 'login_form_retrievepassword', 'ravok_no_password_reset' );
add_action( 'login_form_rp', 'ravok_no_password_reset' );
add_action( 'login_form_resetpass', 'ravok_no_password_reset' );

// The operator starts at the event page, unless the login was for another page of wp-admin.
function ravok_login_lands_on_event_page( string $redirect_to, string $requested, $user ): string {
	if ( ! $user instanceof WP_User || ! $user->has_cap( RAVOK_MANAGE_EVENT ) ) {
		return $redirect_to;
	}
	$plain = array( '', admin_url(), admin_url( '/' ), admin_url( 'profile.php' ), admin_url( 'index.php' ) );
	return in_array( $requested, $plain, true ) ? ravok_event_page_url() : $redirect_to;
}
add_filter( 'login_redirect', 'ravok_login_lands_on_event_page', 10, 3 );

// ?author=N and /author/NAME/ would lead to a page named after a login.
function ravok_no_author_pages(): void {
	if ( is_author() || isset( $_GET['author'] ) ) {
		remove_action( 'template_redirect', 'redirect_canonical' );
		global $wp_query;
		$wp_query->set_404();
		status_header( 404 );
		nocache_headers();
	}
}
add_action( 'template_redirect', 'ravok_no_author_pages', 0 );
add_filter( 'wp_sitemaps_add_provider', static fn( $provider, string $name ) => 'users' === $name ? false : $provider, 10, 2 );
