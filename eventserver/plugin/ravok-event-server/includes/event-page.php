<?php
// The event's own page in wp-admin, where the operator lands after login: each destination's
// state today and what a phone there sees, today's totals, players, code marks and poster
// scans per destination and day as charts (Debian's Chart.js, served by the site itself),
// the code marks per address (a burn shows there), and the event's settings: the site's time
// zone, which makes the event's days, and the rate limits.

defined( 'ABSPATH' ) || exit;

const RAVOK_EVENT_PAGE = 'ravok-evento';
// Debian's libjs-chart.js (eventserver/install.sh installs it).
const RAVOK_CHART_JS = '/usr/share/javascript/chart.js/chart.min.js';
// The charts show at most the last days of the event up to today.
const RAVOK_CHART_DAYS = 31;

function ravok_event_page_url(): string {
	return admin_url( 'admin.php?page=' . RAVOK_EVENT_PAGE );
}

function ravok_event_menu(): void {
	$hook = add_menu_page( 'Evento', 'Evento', RAVOK_MANAGE_EVENT, RAVOK_EVENT_PAGE, 'ravok_event_page', 'dashicons-location-alt', 2 );
	add_action( "load-$hook", 'ravok_event_page_scripts' );
}
add_action( 'admin_menu', 'ravok_event_menu' );

function ravok_state_label( string $state ): string {
	$labels = array(
		'not_started' => 'Não começou',
		'open'        => 'Aberto',
		'ended'       => 'Encerrado',
		'unknown'     => 'Datas inválidas',
	);
	return $labels[ $state ];
}

// What a phone at the destination sees today, in the game's own rules.
function ravok_what_a_phone_sees( string $state, WP_Post $destination, array $codes ): string {
	$first = (string) get_post_meta( $destination->ID, 'destinos_ravok_initial_date', true );
	$last  = (string) get_post_meta( $destination->ID, 'destinos_ravok_final_date', true );
	$asks  = ravok_asks_codes( (string) get_post_meta( $destination->ID, 'destinos_ravok_use_passwords', true ) );
	if ( 'publish' !== $destination->post_status ) {
		return 'Não está publicado: o jogo não mostra este destino.';
	}
	switch ( $state ) {
		case 'unknown':
			return 'O jogo não mostra este destino: as datas não estão no formato dd/mm/aaaa.';
		case 'ended':
			return "O jogo não mostra mais este destino: o último dia ($last) acabou à meia-noite, na hora do aparelho.";
		case 'not_started':
			$hunt = "O jogo já mostra este destino e deixa caçar perto dele, antes do primeiro dia ($first): o jogo não espera a data.";
			return $asks ? "$hunt Pede código, mas o uso de um código só é registrado a partir do primeiro dia: um código aceito antes disso continua valendo para outros aparelhos." : $hunt;
	}
	if ( ! $asks ) {
		return 'Caça liberada perto do destino, sem código.';
	}
	return 0 === $codes['all'] ? 'Pede código, mas não tem nenhum: ninguém consegue caçar aqui.' : sprintf( 'Caça liberada a quem digitar um código do evento (%d de %d já usados).', $codes['used'], $codes['all'] );
}

// The site's destinations that are not in the bin, oldest first.
function ravok_event_destinations(): array {
	return get_posts( array( 'post_type' => 'destinosravok', 'post_status' => array( 'publish', 'draft', 'pending', 'private', 'future' ), 'numberposts' => -1, 'orderby' => 'ID', 'order' => 'ASC' ) );
}

// The days the charts show: the event's days (first day of a published destination to the
// last), up to today and at most RAVOK_CHART_DAYS of them; today alone before the event.
function ravok_event_days( array $destinations ): array {
	$today = wp_date( 'Y-m-d' );
	$first = $today;
	$last  = '0000-00-00';
	foreach ( $destinations as $destination ) {
		$from = DateTime::createFromFormat( '!d/m/Y', (string) get_post_meta( $destination->ID, 'destinos_ravok_initial_date', true ) );
		$to   = DateTime::createFromFormat( '!d/m/Y', (string) get_post_meta( $destination->ID, 'destinos_ravok_final_date', true ) );
		if ( 'publish' === $destination->post_status && $from && $to ) {
			$first = min( $first, $from->format( 'Y-m-d' ) );
			$last  = max( $last, $to->format( 'Y-m-d' ) );
		}
	}
	$end   = min( $today, max( $last, $first ) );
	$start = max( $first, gmdate( 'Y-m-d', strtotime( "$end 12:00 UTC" ) - ( RAVOK_CHART_DAYS - 1 ) * DAY_IN_SECONDS ) );
	$days  = array();
	for ( $day = new DateTimeImmutable( $start ); $day->format( 'Y-m-d' ) <= $end; $day = $day->modify( '+1 day' ) ) {
		$days[] = $day->format( 'Y-m-d' );
	}
	return $days ? $days : array( $today );
}

// Counts per destination and local day of rows with a UTC time, from a SQL query that gives
// "destination", "slot" (a half hour in UTC, "Y-m-d H:i") and "n": destination => day => n.
function ravok_counts_by_local_day( string $sql ): array {
	global $wpdb;
	$counts = array();
	foreach ( $wpdb->get_results( $sql ) as $row ) {
		$day                                              = ravok_utc_to_local( $row->slot . ':00', 'Y-m-d' );
		$counts[ (string) $row->destination ][ $day ] = ( $counts[ (string) $row->destination ][ $day ] ?? 0 ) + (int) $row->n;
	}
	return $counts;
}

// The half hour of a UTC datetime column (zones differ from UTC by whole half hours or more),
// for a query that goes through $wpdb->prepare (so its percent signs are doubled).
function ravok_half_hour( string $column ): string {
	return "CONCAT(DATE_FORMAT($column, '%%Y-%%m-%%d %%H:'), IF(MINUTE($column) < 30, '00', '30'))";
}

// Players, code marks and scans per destination and local day from the first day on.
function ravok_event_counts( string $first_day ): array {
	global $wpdb;
	$since = ravok_local_to_utc( "$first_day 00:00" );
	return array(
		'players' => ravok_counts_by_local_day(
			$wpdb->prepare(
				'SELECT m.meta_value AS destination, ' . ravok_half_hour( 'p.post_date_gmt' ) . " AS slot, COUNT(*) AS n
				 FROM $wpdb->posts p JOIN $wpdb->postmeta m ON m.post_id = p.ID AND m.meta_key = 'clientes_ravok_shopping'
				 WHERE p.post_type = %s AND p.post_status NOT IN ('trash', 'auto-draft') AND p.post_date_gmt >= %s GROUP BY destination, slot",
				RAVOK_PRIVATE_TYPE,
				$since
			)
		),
		'marks'   => ravok_counts_by_local_day( $wpdb->prepare( 'SELECT m.destination, ' . ravok_half_hour( 'm.marked_at' ) . ' AS slot, COUNT(*) AS n FROM ' . ravok_marks_of_held_codes() . ' WHERE m.unmarked_at IS NULL AND m.marked_at >= %s GROUP BY m.destination, slot', $since ) ),
		'scans'   => ravok_scans_since( $first_day ),
	);
}

function ravok_event_page_scripts(): void {
	$version = (string) filemtime( dirname( __DIR__ ) . '/assets/event-page.js' );
	if ( is_readable( RAVOK_CHART_JS ) ) {
		wp_enqueue_script( 'ravok-chart', admin_url( 'admin-post.php?action=ravok_chart_js' ), array(), (string) filemtime( RAVOK_CHART_JS ), true );
	}
	wp_enqueue_script( 'ravok-event-page', plugins_url( 'assets/event-page.js', __DIR__ ), array(), $version, true );
}

// Chart.js from Debian's package, for the event page (nothing is fetched from elsewhere).
function ravok_send_chart_js(): void {
	if ( ! current_user_can( RAVOK_MANAGE_EVENT ) || ! is_readable( RAVOK_CHART_JS ) ) {
		status_header( 404 );
		exit;
	}
	header( 'Content-Type: application/javascript; charset=utf-8' );
	header( 'Cache-Control: private, max-age=86400' );
	header( 'X-Content-Type-Options: nosniff' );
	readfile( RAVOK_CHART_JS );
	exit;
}
add_action( 'admin_post_ravok_chart_js', 'ravok_send_chart_js' );

function ravok_event_page(): void {
	if ( ! current_user_can( RAVOK_MANAGE_EVENT ) ) {
		wp_die( 'Sem permissão.', 403 );
	}
	$destinations = ravok_event_destinations();
	$days         = ravok_event_days( $destinations );
	$counts       = ravok_event_counts( $days[0] );
	$today        = wp_date( 'Y-m-d' );
	$codes        = ravok_code_counts();
	$names        = array();
	foreach ( $destinations as $destination ) {
		$names[ (string) $destination->ID ] = $destination->post_title;
	}

	echo '<div class="wrap ravok-event"><h1>Evento</h1>';
	if ( isset( $_GET['ravok_saved'] ) ) {
		echo '1' === $_GET['ravok_saved'] ? '<div class="notice notice-success"><p>Configurações salvas.</p></div>' : '<div class="notice notice-error"><p>Nada foi salvo: ' . esc_html( sanitize_text_field( wp_unslash( $_GET['ravok_saved'] ) ) ) . '</p></div>';
	}
	printf(
		'<p>Hoje é %s, %s (fuso horário %s). <a class="button" href="%s">Atualizar</a></p>',
		esc_html( wp_date( 'd/m/Y' ) ),
		esc_html( wp_date( 'H:i' ) ),
		esc_html( wp_timezone_string() ),
		esc_url( ravok_event_page_url() )
	);
	echo '<div class="notice notice-info inline"><p><strong>Um destino publicado aparece no jogo na hora, antes do primeiro dia do evento</strong> (o jogo não espera a data): publique-o no primeiro dia, ou entregue os códigos dele só nesse dia. Antes do primeiro dia o uso de um código não é registrado.</p>';
	echo '<p><strong>A lista de aparelhos liberados é uma conveniência, não um controle de acesso:</strong> o identificador de um navegador é criado pela própria página e guardado nele, e quem lê a lista (com a senha do jogo, que vai em todo aparelho) pode copiá-lo.</p></div>';

	echo '<h2>Destinos hoje</h2><table class="widefat striped ravok-destinations"><thead><tr><th>Destino</th><th>Datas</th><th>Situação</th><th>O que um celular lá vê</th><th>Jogadores hoje</th><th>Códigos usados hoje</th><th>Leituras do cartaz hoje</th><th>Jogadores no total</th><th>Códigos usados</th></tr></thead><tbody>';
	$totals = array( 0, 0, 0 );
	foreach ( $destinations as $destination ) {
		$id    = (string) $destination->ID;
		$first = (string) get_post_meta( $destination->ID, 'destinos_ravok_initial_date', true );
		$last  = (string) get_post_meta( $destination->ID, 'destinos_ravok_final_date', true );
		$state = ravok_destination_state( $first, $last, wp_date( 'Ymd' ) );
		$mine  = $codes[ $id ] ?? array( 'all' => 0, 'used' => 0 );
		$today_counts = array( $counts['players'][ $id ][ $today ] ?? 0, $counts['marks'][ $id ][ $today ] ?? 0, $counts['scans'][ $id ][ $today ] ?? 0 );
		foreach ( $today_counts as $i => $n ) {
			$totals[ $i ] += $n;
		}
		printf(
			'<tr data-destination="%s" data-state="%s"><td><a href="%s">%s</a> (%s)</td><td>%s a %s</td><td>%s</td><td>%s</td><td>%d</td><td>%d</td><td>%d</td><td>%d</td><td>%d de %d</td></tr>',
			esc_attr( $id ),
			esc_attr( $state ),
			esc_url( get_edit_post_link( $destination->ID ) ),
			esc_html( $destination->post_title ),
			esc_html( $id ),
			esc_html( $first ),
			esc_html( $last ),
			esc_html( ravok_state_label( $state ) ),
			esc_html( ravok_what_a_phone_sees( $state, $destination, $mine ) ),
			$today_counts[0],
			$today_counts[1],
			$today_counts[2],
			(int) ravok_players_of( $id ),
			$mine['used'],
			$mine['all']
		);
	}
	printf( '</tbody><tfoot><tr><th colspan="4">Total de hoje</th><th class="ravok-today-players">%d</th><th class="ravok-today-marks">%d</th><th class="ravok-today-scans">%d</th><th></th><th></th></tr></tfoot></table>', $totals[0], $totals[1], $totals[2] );

	$charts = array(
		'players' => 'Jogadores cadastrados por destino e dia',
		'marks'   => 'Códigos usados por destino e dia',
		'scans'   => 'Leituras do cartaz por destino e dia',
	);
	if ( ! is_readable( RAVOK_CHART_JS ) ) {
		echo '<div class="notice notice-warning inline"><p>Os gráficos precisam do pacote libjs-chart.js (eventserver/install.sh); abaixo, os números.</p></div>';
	}
	$data = array( 'days' => array_map( static fn( string $day ) => gmdate( 'd/m', strtotime( "$day 12:00 UTC" ) ), $days ), 'charts' => array() );
	foreach ( $charts as $key => $title ) {
		$series = array();
		foreach ( $names as $id => $name ) {
			$series[] = array( 'label' => $name, 'data' => array_map( static fn( string $day ) => $counts[ $key ][ $id ][ $day ] ?? 0, $days ) );
		}
		$data['charts'][ $key ] = array( 'title' => $title, 'series' => $series );
		printf( '<h2>%s</h2><div class="ravok-chart" style="max-width:960px"><canvas id="ravok-chart-%s" height="110"></canvas></div>', esc_html( $title ), esc_attr( $key ) );
		ravok_counts_table( $key, $days, $names, $counts[ $key ] );
	}
	printf( '<script type="application/json" id="ravok-chart-data">%s</script>', wp_json_encode( $data, JSON_HEX_TAG | JSON_HEX_AMP ) );

	ravok_marks_section( $names );
	ravok_settings_form();
	echo '</div>';
}

// The numbers of a chart, one row per destination and one column per day.
function ravok_counts_table( string $key, array $days, array $names, array $counts ): void {
	printf( '<details><summary>Números</summary><table class="widefat striped ravok-counts" data-chart="%s"><thead><tr><th>Destino</th>', esc_attr( $key ) );
	foreach ( $days as $day ) {
		printf( '<th>%s</th>', esc_html( gmdate( 'd/m', strtotime( "$day 12:00 UTC" ) ) ) );
	}
	echo '</tr></thead><tbody>';
	foreach ( $names as $id => $name ) {
		printf( '<tr><td>%s</td>', esc_html( $name ) );
		foreach ( $days as $day ) {
			printf( '<td>%d</td>', (int) ( $counts[ $id ][ $day ] ?? 0 ) );
		}
		echo '</tr>';
	}
	echo '</tbody></table></details>';
}

function ravok_players_of( string $destination ): int {
	global $wpdb;
	return (int) $wpdb->get_var( $wpdb->prepare( "SELECT COUNT(*) FROM $wpdb->posts p JOIN $wpdb->postmeta m ON m.post_id = p.ID AND m.meta_key = 'clientes_ravok_shopping' WHERE p.post_type = %s AND p.post_status NOT IN ('trash', 'auto-draft') AND m.meta_value = %s", RAVOK_PRIVATE_TYPE, $destination ) );
}

// The code marks of the last 24 hours by address, and the latest marks.
function ravok_marks_section( array $names ): void {
	$since = gmdate( 'Y-m-d H:i:s', time() - DAY_IN_SECONDS );
	echo '<h2>Códigos marcados como usados</h2>';
	echo '<p>Cada código que o jogo marca como usado fica registrado com a hora e o endereço de onde veio. Muitos códigos marcados de um só endereço em pouco tempo podem ser alguém gastando códigos: <code>eventserver/unuse-code.sh --from ENDEREÇO --since "AAAA-MM-DD HH:MM"</code> devolve os códigos marcados desse endereço desde essa hora (hora deste site). Um endereço pode ser o Wi-Fi do shopping, que muitos celulares dividem.</p>';
	$addresses = ravok_marks_by_address( $since );
	echo '<table class="widefat striped ravok-mark-addresses"><thead><tr><th>Endereço</th><th>Códigos marcados pelo jogo nas últimas 24 horas</th></tr></thead><tbody>';
	if ( ! $addresses ) {
		echo '<tr><td colspan="2">Nenhum.</td></tr>';
	}
	foreach ( $addresses as $address => $marks ) {
		printf( '<tr><td>%s</td><td>%d</td></tr>', esc_html( $address ), $marks );
	}
	echo '</tbody></table><h3>Últimas marcações</h3><table class="widefat striped ravok-marks"><thead><tr><th>Hora</th><th>Código</th><th>Destino</th><th>Endereço</th><th>Por</th><th>Devolvido</th></tr></thead><tbody>';
	$latest = ravok_marks( array(), 20 );
	if ( ! $latest ) {
		echo '<tr><td colspan="6">Nenhuma.</td></tr>';
	}
	foreach ( $latest as $mark ) {
		printf(
			'<tr><td>%s</td><td>%s</td><td>%s</td><td>%s</td><td>%s</td><td>%s</td></tr>',
			esc_html( ravok_utc_to_local( $mark['marked_at'], 'd/m/Y H:i:s' ) ),
			esc_html( $mark['code'] ),
			esc_html( $names[ $mark['destination'] ] ?? $mark['destination'] ),
			esc_html( $mark['address'] ),
			'game' === $mark['source'] ? 'jogo' : 'operador',
			esc_html( null === $mark['unmarked_at'] ? '' : ravok_utc_to_local( $mark['unmarked_at'], 'd/m/Y H:i' ) )
		);
	}
	echo '</tbody></table>';
}

// The event's settings: the time zone of the event's days and the limits per address.
function ravok_settings_form(): void {
	echo '<h2>Configurações</h2><form method="post" action="' . esc_url( admin_url( 'admin-post.php' ) ) . '">';
	wp_nonce_field( 'ravok_event_settings' );
	echo '<input type="hidden" name="action" value="ravok_event_settings" /><table class="form-table" role="presentation">';
	printf( '<tr><th scope="row"><label for="ravok-timezone">Fuso horário dos dias do evento</label></th><td><select id="ravok-timezone" name="timezone">%s</select></td></tr>', wp_timezone_choice( wp_timezone_string(), get_user_locale() ) );
	foreach ( ravok_settings() as $name => $value ) {
		list( , $min, $max, $label ) = ravok_setting_definitions()[ $name ];
		printf( '<tr><th scope="row"><label for="ravok-%1$s">%2$s</label></th><td><input type="number" id="ravok-%1$s" name="settings[%1$s]" value="%3$d" min="%4$d" max="%5$d" /></td></tr>', esc_attr( $name ), esc_html( $label ), $value, $min, $max );
	}
	echo '</table><p class="description">Os limites contam por endereço, e os celulares no Wi-Fi de um shopping costumam sair por um endereço só: aumente-os se muitos jogadores se cadastram ao mesmo tempo pelo Wi-Fi.</p>';
	submit_button( 'Salvar configurações' );
	echo '</form>';
}

function ravok_save_event_settings(): void {
	if ( ! current_user_can( RAVOK_MANAGE_EVENT ) ) {
		wp_die( 'Sem permissão.', 403 );
	}
	check_admin_referer( 'ravok_event_settings' );
	$zone    = isset( $_POST['timezone'] ) ? sanitize_text_field( wp_unslash( $_POST['timezone'] ) ) : '';
	$changes = isset( $_POST['settings'] ) && is_array( $_POST['settings'] ) ? wp_unslash( $_POST['settings'] ) : array();
	if ( ! in_array( $zone, timezone_identifiers_list(), true ) ) {
		$refused = array( 'timezone' => 'escolha um fuso horário pelo nome de uma cidade' );
	} else {
		$refused = ravok_update_settings( array_intersect_key( $changes, ravok_setting_definitions() ) );
		if ( ! $refused ) {
			update_option( 'timezone_string', $zone );
			update_option( 'gmt_offset', '' );
		}
	}
	$outcome = $refused ? implode( '; ', array_map( static fn( $name, $why ) => "$name: $why", array_keys( $refused ), $refused ) ) : '1';
	wp_safe_redirect( add_query_arg( 'ravok_saved', rawurlencode( $outcome ), ravok_event_page_url() ) );
	exit;
}
add_action( 'admin_post_ravok_event_settings', 'ravok_save_event_settings' );
