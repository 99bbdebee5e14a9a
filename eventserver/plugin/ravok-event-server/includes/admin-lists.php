<?php
// The operator's lists in wp-admin: readable columns in Portuguese for each record type, the
// count of used codes per destination, the codes filtered and sorted by destination and use
// with bulk marks, the players found by e-mail, name or shopping centre with repeated e-mails
// marked, and the players' CSV export.

defined( 'ABSPATH' ) || exit;

// Columns of each list after the checkbox and the title: key => label.
function ravok_admin_columns(): array {
	return array(
		'destinosravok'       => array(
			'ravok_state'    => 'Situação hoje',
			'ravok_dates'    => 'Datas do evento',
			'ravok_place'    => 'Local',
			'ravok_codes_on' => 'Pede código',
			'ravok_distance' => 'Distância mínima',
			'ravok_used'     => 'Códigos usados',
		),
		'passwordsravok'      => array(
			'ravok_code'        => 'Código',
			'ravok_destination' => 'Destino',
			'ravok_code_used'   => 'Usado',
		),
		'alloweddevicesravok' => array( 'ravok_device' => 'Identificador do aparelho' ),
		'clientesravok'       => array(
			'ravok_email'      => 'E-mail',
			'ravok_phone'      => 'Telefone',
			'ravok_typed_shop' => 'Shopping digitado',
			'ravok_shopping'   => 'Destino do cadastro',
			'ravok_date'       => 'Data do cadastro',
		),
	);
}

function ravok_admin_title_label( string $type ): string {
	$labels = array(
		'destinosravok'       => 'Destino',
		'passwordsravok'      => 'Nome',
		'alloweddevicesravok' => 'De quem é',
		'clientesravok'       => 'Nome',
	);
	return $labels[ $type ];
}

// The list's columns that sort, and the field each sorts by.
const RAVOK_SORTED_COLUMNS = array(
	'passwordsravok' => array(
		'ravok_destination' => 'password_ravok_passwords_shopping',
		'ravok_code_used'   => 'password_ravok_used_password',
		'ravok_code'        => 'password_ravok_password',
	),
	'clientesravok'  => array(
		'ravok_email'    => 'clientes_ravok_email',
		'ravok_shopping' => 'clientes_ravok_shopping',
	),
);

function ravok_register_admin_columns(): void {
	foreach ( ravok_admin_columns() as $type => $columns ) {
		add_filter(
			"manage_{$type}_posts_columns",
			static fn( array $all ) => array(
				'cb'    => $all['cb'] ?? '',
				'title' => ravok_admin_title_label( $type ),
			) + $columns
		);
		add_action( "manage_{$type}_posts_custom_column", 'ravok_admin_cell', 10, 2 );
		$sorted = RAVOK_SORTED_COLUMNS[ $type ] ?? array();
		add_filter( "manage_edit-{$type}_sortable_columns", static fn( array $columns ) => $columns + array_combine( array_keys( $sorted ), array_keys( $sorted ) ) );
	}
}
add_action( 'admin_init', 'ravok_register_admin_columns' );

// Codes of each destination: destination id => array( 'all' => n, 'used' => n ).
function ravok_code_counts(): array {
	static $counts = null;
	if ( null !== $counts ) {
		return $counts;
	}
	global $wpdb;
	$counts = array();
	$rows   = $wpdb->get_results(
		"SELECT d.meta_value AS destination, COUNT(*) AS codes, SUM(LOWER(COALESCE(u.meta_value, '')) = 'on') AS used
		 FROM $wpdb->posts p
		 JOIN $wpdb->postmeta d ON d.post_id = p.ID AND d.meta_key = 'password_ravok_passwords_shopping'
		 LEFT JOIN $wpdb->postmeta u ON u.post_id = p.ID AND u.meta_key = 'password_ravok_used_password'
		 WHERE p.post_type = 'passwordsravok' AND p.post_status = 'publish' GROUP BY d.meta_value"
	);
	foreach ( $rows as $row ) {
		$counts[ (string) $row->destination ] = array( 'all' => (int) $row->codes, 'used' => (int) $row->used );
	}
	return $counts;
}

function ravok_destination_title( string $id ): string {
	$post = ctype_digit( $id ) ? get_post( (int) $id ) : null;
	return $post && 'destinosravok' === $post->post_type ? $post->post_title : ( '' === $id ? '—' : "($id, não existe)" );
}

// A player's name as the game sends it: the typed name, then " | " and the typed shopping
// centre when there was one.
function ravok_player_name_parts( string $name ): array {
	$parts = explode( ' | ', $name, 2 );
	return array( $parts[0], $parts[1] ?? '' );
}

function ravok_admin_cell( string $column, int $id ): void {
	$meta = static fn( string $key ) => (string) get_post_meta( $id, $key, true );
	switch ( $column ) {
		case 'ravok_state':
			$state = ravok_destination_state( $meta( 'destinos_ravok_initial_date' ), $meta( 'destinos_ravok_final_date' ), wp_date( 'Ymd' ) );
			echo esc_html( ravok_state_label( $state ) );
			break;
		case 'ravok_dates':
			echo esc_html( $meta( 'destinos_ravok_initial_date' ) . ' a ' . $meta( 'destinos_ravok_final_date' ) );
			break;
		case 'ravok_place':
			$place = $meta( 'destinos_ravok_latitude' ) . ', ' . $meta( 'destinos_ravok_longitude' );
			$map   = $meta( 'destinos_ravok_google_maps' );
			echo $map ? '<a href="' . esc_url( $map ) . '" target="_blank" rel="noopener">' . esc_html( $place ) . '</a>' : esc_html( $place );
			break;
		case 'ravok_codes_on':
			echo ravok_asks_codes( $meta( 'destinos_ravok_use_passwords' ) ) ? 'Sim' : 'Não';
			break;
		case 'ravok_distance':
			echo esc_html( $meta( 'destinos_ravok_minimum_distance' ) . ' m' );
			break;
		case 'ravok_used':
			$count = ravok_code_counts()[ (string) $id ] ?? array( 'all' => 0, 'used' => 0 );
			echo esc_html( sprintf( '%d de %d', $count['used'], $count['all'] ) );
			break;
		case 'ravok_code':
			echo esc_html( $meta( 'password_ravok_password' ) );
			break;
		case 'ravok_destination':
			echo esc_html( ravok_destination_title( $meta( 'password_ravok_passwords_shopping' ) ) );
			break;
		case 'ravok_code_used':
			echo ravok_code_is_used( $id ) ? 'Sim' : 'Não';
			break;
		case 'ravok_device':
			echo esc_html( $meta( 'alloweddevices_ravok_id' ) );
			break;
		case 'ravok_email':
			$email = $meta( 'clientes_ravok_email' );
			$same  = ravok_repeated_emails()[ mb_strtolower( $email ) ] ?? 0;
			echo esc_html( $email );
			if ( $same > 1 ) {
				$search = add_query_arg( array( 'post_type' => RAVOK_PRIVATE_TYPE, 's' => $email ), admin_url( 'edit.php' ) );
				printf( ' <a class="ravok-repeated" href="%s" title="Outros cadastros com este e-mail">repetido: %d cadastros</a>', esc_url( $search ), (int) $same );
			}
			break;
		case 'ravok_phone':
			echo esc_html( $meta( 'clientes_ravok_phone' ) );
			break;
		case 'ravok_typed_shop':
			echo esc_html( ravok_player_name_parts( $meta( 'clientes_ravok_name' ) )[1] );
			break;
		case 'ravok_shopping':
			echo esc_html( ravok_destination_title( $meta( 'clientes_ravok_shopping' ) ) );
			break;
		case 'ravok_date':
			echo esc_html( get_the_date( 'd/m/Y H:i', $id ) );
			break;
	}
}

// A player's title is the name the game sent, shopping centre included: the list shows the
// name alone, the centre has its own column.
function ravok_player_list_title( string $title, int $id = 0 ): string {
	if ( ! is_admin() || RAVOK_PRIVATE_TYPE !== get_post_type( $id ) || 'edit' !== ( get_current_screen()->base ?? '' ) ) {
		return $title;
	}
	return ravok_player_name_parts( $title )[0];
}
add_filter( 'the_title', 'ravok_player_list_title', 10, 2 );

// Every player is private: the list does not say so on every row.
add_filter( 'display_post_states', static fn( array $states, WP_Post $post ) => RAVOK_PRIVATE_TYPE === $post->post_type ? array_diff_key( $states, array( 'private' => true ) ) : $states, 10, 2 );

// E-mails registered more than once (lower-cased): e-mail => players. A player registers once
// per device; the same e-mail again is shown, never refused.
function ravok_repeated_emails(): array {
	static $repeated = null;
	if ( null === $repeated ) {
		global $wpdb;
		$rows     = $wpdb->get_results(
			$wpdb->prepare(
				"SELECT LOWER(m.meta_value) AS email, COUNT(*) AS players FROM $wpdb->postmeta m JOIN $wpdb->posts p ON p.ID = m.post_id
				 WHERE p.post_type = %s AND p.post_status <> 'trash' AND m.meta_key = 'clientes_ravok_email' AND m.meta_value <> ''
				 GROUP BY LOWER(m.meta_value) HAVING COUNT(*) > 1",
				RAVOK_PRIVATE_TYPE
			)
		);
		$repeated = array_column( array_map( static fn( $row ) => array( mb_strtolower( $row->email ), (int) $row->players ), $rows ), 1, 0 );
	}
	return $repeated;
}

// The codes' filters above the list: by destination and by use.
function ravok_code_filters( string $type ): void {
	if ( 'passwordsravok' !== $type ) {
		return;
	}
	$chosen = isset( $_GET['ravok_destination'] ) ? sanitize_text_field( wp_unslash( $_GET['ravok_destination'] ) ) : '';
	echo '<select name="ravok_destination"><option value="">Todos os destinos</option>';
	foreach ( ravok_site_destinations() as $id => $destination ) {
		printf( '<option value="%s"%s>%s</option>', esc_attr( $id ), selected( $chosen, (string) $id, false ), esc_html( $destination['title'] ) );
	}
	echo '</select>';
	$use = isset( $_GET['ravok_used'] ) ? sanitize_key( wp_unslash( $_GET['ravok_used'] ) ) : '';
	echo '<select name="ravok_used">';
	foreach ( array( '' => 'Usados e não usados', 'yes' => 'Só os usados', 'no' => 'Só os não usados' ) as $value => $label ) {
		printf( '<option value="%s"%s>%s</option>', esc_attr( $value ), selected( $use, $value, false ), esc_html( $label ) );
	}
	echo '</select>';
}
add_action( 'restrict_manage_posts', 'ravok_code_filters' );

// The lists' filters, sorting and the players' search over their fields.
function ravok_admin_list_query( WP_Query $query ): void {
	if ( ! is_admin() || ! $query->is_main_query() || 'edit' !== ( get_current_screen()->base ?? '' ) ) {
		return;
	}
	$type = (string) $query->get( 'post_type' );
	$meta = array();
	if ( 'passwordsravok' === $type ) {
		if ( ! empty( $_GET['ravok_destination'] ) ) {
			$meta[] = array( 'key' => 'password_ravok_passwords_shopping', 'value' => sanitize_text_field( wp_unslash( $_GET['ravok_destination'] ) ) );
		}
		$use = isset( $_GET['ravok_used'] ) ? sanitize_key( wp_unslash( $_GET['ravok_used'] ) ) : '';
		if ( 'yes' === $use ) {
			$meta[] = array( 'key' => 'password_ravok_used_password', 'value' => 'on' );
		} elseif ( 'no' === $use ) {
			$meta[] = array(
				'relation' => 'OR',
				array( 'key' => 'password_ravok_used_password', 'value' => 'on', 'compare' => '!=' ),
				array( 'key' => 'password_ravok_used_password', 'compare' => 'NOT EXISTS' ),
			);
		}
	}
	// Records that never had the field set sort with the empty ones instead of dropping out.
	$column = (string) $query->get( 'orderby' );
	if ( isset( RAVOK_SORTED_COLUMNS[ $type ][ $column ] ) ) {
		$key          = RAVOK_SORTED_COLUMNS[ $type ][ $column ];
		$meta['sort'] = array(
			'relation'   => 'OR',
			'ravok_sort' => array( 'key' => $key, 'compare' => 'EXISTS', 'type' => in_array( $column, array( 'ravok_destination', 'ravok_shopping' ), true ) ? 'UNSIGNED' : 'CHAR' ),
			array( 'key' => $key, 'compare' => 'NOT EXISTS' ),
		);
		$query->set( 'orderby', array( 'ravok_sort' => 'desc' === strtolower( (string) $query->get( 'order' ) ) ? 'DESC' : 'ASC' ) );
	}
	if ( $meta ) {
		$query->set( 'meta_query', $meta );
	}
}
add_action( 'pre_get_posts', 'ravok_admin_list_query' );

// A search of the players, in wp-admin and in the operator's REST queries, looks at the name,
// e-mail, phone and shopping centre fields and the device, not only at the title.
function ravok_player_search( string $search, WP_Query $query ): string {
	$words = (string) $query->get( 's' );
	if ( '' === $search || '' === $words || RAVOK_PRIVATE_TYPE !== $query->get( 'post_type' ) ) {
		return $search;
	}
	global $wpdb;
	$like   = '%' . $wpdb->esc_like( $words ) . '%';
	$fields = "'" . implode( "','", array_keys( ravok_field_kinds( RAVOK_PRIVATE_TYPE ) ) ) . "'";
	return $wpdb->prepare(
		" AND ( {$wpdb->posts}.post_title LIKE %s OR EXISTS ( SELECT 1 FROM {$wpdb->postmeta} s WHERE s.post_id = {$wpdb->posts}.ID AND s.meta_key IN ($fields) AND s.meta_value LIKE %s ) )",
		$like,
		$like
	);
}
add_filter( 'posts_search', 'ravok_player_search', 10, 2 );

// Bulk marks of the codes' list; the form is where a code changes otherwise, so the list has
// no quick edit (which would change a record's title past the rules).
const RAVOK_BULK_MARKS = array(
	'ravok_mark_used'   => 'Marcar como usado',
	'ravok_mark_unused' => 'Marcar como não usado',
);

function ravok_code_bulk_mark( string $redirect, string $action, array $ids ): string {
	if ( ! isset( RAVOK_BULK_MARKS[ $action ] ) ) {
		return $redirect;
	}
	$done = 0;
	foreach ( $ids as $id ) {
		if ( 'passwordsravok' === get_post_type( (int) $id ) && current_user_can( 'edit_post', (int) $id ) ) {
			ravok_set_code_used( (int) $id, 'ravok_mark_used' === $action );
			++$done;
		}
	}
	return add_query_arg( array( 'ravok_marked' => $done, 'ravok_mark' => 'ravok_mark_used' === $action ? 'used' : 'unused' ), $redirect );
}
add_filter( 'handle_bulk_actions-edit-passwordsravok', 'ravok_code_bulk_mark', 10, 3 );

function ravok_code_bulk_notice(): void {
	if ( ! isset( $_GET['ravok_marked'] ) || 'edit-passwordsravok' !== ( get_current_screen()->id ?? '' ) ) {
		return;
	}
	$done = (int) $_GET['ravok_marked'];
	$what = 'used' === ( $_GET['ravok_mark'] ?? '' ) ? 'usado' : 'não usado';
	printf( '<div class="notice notice-success is-dismissible"><p>%s</p></div>', esc_html( 1 === $done ? "1 código marcado como $what." : "$done códigos marcados como $what." ) );
}
add_action( 'admin_notices', 'ravok_code_bulk_notice' );

function ravok_no_quick_edit( array $actions, WP_Post $post ): array {
	if ( ravok_is_record_type( $post->post_type ) ) {
		unset( $actions['inline hide-if-no-js'] );
	}
	return $actions;
}
add_filter( 'post_row_actions', 'ravok_no_quick_edit', 10, 2 );
foreach ( array_keys( ravok_record_types() ) as $ravok_type ) {
	add_filter( "bulk_actions-edit-{$ravok_type}", static fn( array $actions ) => array_diff_key( $actions, array( 'edit' => true ) ) + ( 'passwordsravok' === $ravok_type ? RAVOK_BULK_MARKS : array() ) );
}

function ravok_no_inline_save(): void {
	$id = isset( $_POST['post_ID'] ) ? (int) $_POST['post_ID'] : 0;
	if ( $id && ravok_is_record_type( (string) get_post_type( $id ) ) ) {
		wp_die( 'Edite este registro no seu formulário.', 403 );
	}
}
add_action( 'wp_ajax_inline-save', 'ravok_no_inline_save', 0 );

// The export link above the players' list, and the download behind it (operator only, with
// a nonce, so no other page can make a browser fetch the players).
const RAVOK_EXPORT_ACTION = 'ravok_export_players';

function ravok_export_link( array $views ): array {
	$url = wp_nonce_url( admin_url( 'admin-post.php?action=' . RAVOK_EXPORT_ACTION ), RAVOK_EXPORT_ACTION );
	$views['ravok_export'] = '<a href="' . esc_url( $url ) . '">Exportar CSV</a>';
	return $views;
}
add_filter( 'views_edit-' . RAVOK_PRIVATE_TYPE, 'ravok_export_link' );

function ravok_export_download(): void {
	if ( ! current_user_can( get_post_type_object( RAVOK_PRIVATE_TYPE )->cap->read_private_posts ) ) {
		wp_die( 'Sem permissão para exportar os jogadores.', 403 );
	}
	check_admin_referer( RAVOK_EXPORT_ACTION );
	nocache_headers();
	header( 'Content-Type: text/csv; charset=utf-8' );
	header( 'Content-Disposition: attachment; filename="jogadores-' . gmdate( 'Y-m-d' ) . '.csv"' );
	$out = fopen( 'php://output', 'wb' );
	ravok_write_players_csv( $out );
	fclose( $out );
	exit;
}
add_action( 'admin_post_' . RAVOK_EXPORT_ACTION, 'ravok_export_download' );
